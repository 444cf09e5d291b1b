// The default windows of a print job on Qt: the print and page setup dialogs
// over a QPrinter, the modeless progress window with its cancel button, the
// message box.
#include "qvpaper/qt_ui.h"

#include "qvpaper/paper_texts.h"
#include "qvpaper/print_settings.h"
#include "qvpaper/state.h"

#include "platform/qt_print_device.h"
#include "platform/qt_text.h"
#include "qvutil/qvutil.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>

namespace qv::paper {

namespace {

// The cast gives null both when no application object exists and when it is only a
// QCoreApplication, so either case takes the path without windows.
bool have_widgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

// The progress window of a program without widgets.
class NoProgressWindow : public ProgressWindow {
public:
    void set_text(std::string_view) override {}
    void pump() override
    {
        // A host may have no application object at all; then there are no events to handle.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    void close() override {}
};

} // namespace

// ---- Settings on a printer --------------------------------------------------------

std::string output_file_of(const PrintSettings &settings)
{
    if (!settings.output_file.empty())
        return settings.output_file;
    std::string folder = qv::native_path(qv::data_dir());
    // The error code form keeps a failed folder creation from throwing; the path is returned all
    // the same, and a folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (std::filesystem::path(folder) / qv::native_path(PaperTexts::default_pdf_name())).string();
}

void apply_settings(const PrintSettings &settings, QPrinter &printer)
{
    qv::PrintTarget target = print_target(settings);
    // The file name is filled in even when the settings name a printer, so the target handed on
    // carries a path in both cases.
    target.output_file = output_file_of(settings);
    qv::apply_print_target(target, printer);
}

namespace {

// The platform's Qt printer, writing the default PDF file of the data
// folder when the settings name none.
class PaperPrinter : public qv::QtPrinter {
public:
    std::unique_ptr<PrintDevice> open(const qv::PrintTarget &target) override
    {
        qv::PrintTarget t = target;
        // Only a target with neither printer nor file gets the default. Fresh PrintSettings have
        // an empty output file, which makes output_file_of build the path in the data folder.
        if (t.printer.empty() && t.output_file.empty()) {
            PrintSettings defaults;
            t.output_file = output_file_of(defaults);
        }
        return qv::QtPrinter::open(t);
    }
};

} // namespace

Printer &default_printer()
{
    static PaperPrinter printer;
    return printer;
}

void read_settings(const QPrinter &printer, PrintSettings &settings)
{
    // An empty printer name stands for PDF output, so the name is cleared here. In the other
    // branch the output file keeps its earlier value.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        settings.printer.clear();
        settings.output_file = printer.outputFileName().toStdString();
    } else {
        settings.printer = printer.printerName().toStdString();
    }
    settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    settings.copies = std::max(1, printer.copyCount());
    // The start is clamped first and then bounds the end, so from_page <= to_page holds whatever
    // was entered. With pages 1 to 2, a range of 2 to 5 becomes 2 to 2, and 3 to 1 also becomes 2
    // to 2. Any other choice selects the full range. Needs min_page <= max_page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        settings.from_page = std::clamp(printer.fromPage(), settings.min_page, settings.max_page);
        settings.to_page = std::clamp(printer.toPage(), settings.from_page, settings.max_page);
    } else {
        settings.from_page = settings.min_page;
        settings.to_page = settings.max_page;
    }
}

// ---- The progress window --------------------------------------------------------------

QtProgressWindow::QtProgressWindow(QWidget *owner, std::function<void()> cancel) : cancel_(std::move(cancel))
{
    // The owner, if given, deletes the dialog with itself; the QPointer then turns null, which is
    // what the other methods test.
    dialog_ = new QDialog(owner);
    dialog_->setModal(false);
    dialog_->setWindowTitle(qv::to_qstring(PaperTexts::progress_caption()));
    // 151 x 51 dialog units of a 9-point font.
    dialog_->setFixedSize(227, 83);
    auto *layout = new QVBoxLayout(dialog_);
    text_ = new QLabel(dialog_);
    text_->setObjectName(QStringLiteral("text"));
    layout->addWidget(text_);
    auto *button = new QPushButton(qv::to_qstring(PaperTexts::cancel_button()), dialog_);
    button->setObjectName(QStringLiteral("cancel"));
    button->setDefault(true);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    QObject::connect(button, &QPushButton::clicked, dialog_, [this] { cancelled(); });
    // Escape and the title bar's close button arrive as a rejection, not as a click, and must
    // cancel the job too.
    QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] { cancelled(); });
    dialog_->show();
}

QtProgressWindow::~QtProgressWindow() { close(); }

// Reached from the signals of the button and the dialog, usually while pump handles events. A null
// dialog_ means the window is already gone, so a second signal does nothing.
void QtProgressWindow::cancelled()
{
    if (!dialog_)
        return;
    std::function<void()> cancel = cancel_;
    if (cancel)
        cancel();
    QDialog *d = dialog_;
    dialog_ = nullptr;
    d->hide();
    // The dialog or its button is still emitting the signal that led here, so deletion waits for
    // the event loop; deleting at once would destroy the sender under its own call.
    d->deleteLater();
}

void QtProgressWindow::set_text(std::string_view cp932)
{
    // text_ is a child of the dialog and dangles once that is deleted, so dialog_ is tested before
    // the label is touched.
    if (dialog_)
        text_->setText(qv::to_qstring(cp932));
}

void QtProgressWindow::pump() { QCoreApplication::processEvents(); }

void QtProgressWindow::close()
{
    if (dialog_) {
        QDialog *d = dialog_;
        // Cleared before the deletion, so a repeated close, such as the destructor's after an
        // explicit one, finds nothing to delete.
        dialog_ = nullptr;
        delete d;
    }
}

// ---- The windows of a job ------------------------------------------------------------------

bool QtUi::print_dialog(QWidget *owner, PrintSettings &settings, bool setup)
{
    if (!have_widgets())
        return true; // no dialog can be shown: the kept settings stand
    // The dialogs work on this temporary printer; settings are written only after confirmation, so
    // cancelling leaves them as they were.
    QPrinter printer(QPrinter::HighResolution);
    apply_settings(settings, printer);
    int result;
    if (setup) {
        QPageSetupDialog dialog(&printer, owner);
        result = dialog.exec();
    } else {
        QPrintDialog dialog(&printer, owner);
        dialog.setMinMax(settings.min_page, settings.max_page);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange |
                                                           QAbstractPrintDialog::PrintShowPageSize |
                                                           QAbstractPrintDialog::PrintToFile;
        // Flag 0x10 is collation. It is only read here: read_settings does not write flags back.
        if (settings.flags & 0x10)
            options |= QAbstractPrintDialog::PrintCollateCopies;
        dialog.setOptions(options);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return false;
    read_settings(printer, settings);
    return true;
}

std::unique_ptr<ProgressWindow> QtUi::open_progress(QWidget *owner, std::function<void()> cancel)
{
    // The cancel function is dropped here, since there is no button to call it.
    if (!have_widgets())
        return std::make_unique<NoProgressWindow>();
    return std::make_unique<QtProgressWindow>(owner, std::move(cancel));
}

void QtUi::message(QWidget *owner, std::string_view text, std::string_view caption)
{
    if (!have_widgets()) {
        // The text is converted from CP932 to UTF-8 for the console and the caption is left out;
        // the call returns without waiting for an answer.
        std::fprintf(stderr, "%s\n", qv::cp932_to_utf8(text).c_str());
        return;
    }
    QMessageBox::information(owner, qv::to_qstring(caption), qv::to_qstring(text));
}

void QtUi::enable_owner(QWidget *owner, bool enable)
{
    // A job may be started without an owner window.
    if (owner)
        owner->setEnabled(enable);
}

Ui &default_ui()
{
    static QtUi ui;
    return ui;
}

} // namespace qv::paper
