// CQvDeskApp: the start-up of the main program in its fixed order, the
// shared menus, fonts and images, help and the version dialog. ASCII only
// (Qt): texts come from DeskTexts and the command table.
#include "qvdesk/app.h"

#include "qvdesk/commands.h"
#include "qvdesk/desk_texts.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/resources.h"
#include "platform/placement.h"
#include "platform/qt_canvas.h"
#include "platform/qt_print_device.h"
#include "platform/qt_text.h"
#include "qvbase/qt/qt_services.h"
#include "qvbase/qvbase.h"
#include "qvpage/qvpage.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace qv::desk {

namespace {

// Brings the main program from its command line to a shown main window and keeps what the windows
// share: one database, the fonts, images, menus, printer and the tables of frame factories and
// commands. run_desk makes the object, InitInstance opens the database before it makes the menus
// and the main frame, and ExitInstance takes the frame down before the services and the database.
// Code elsewhere reaches the object through g_app. Registrations may come before the frame exists;
// a refresh at the end of the start-up makes up for them.
CQvDeskApp *g_app = nullptr;

// The terminal's folder of a program path: its drive and folder with the
// trailing separator ("" for an empty path).
std::string folder_of(const std::string &path)
{
    // Cuts behind the last separator of either kind: "C:\pat\a.exe" gives "C:\pat\", a bare
    // "a.exe" gives an empty string.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace

// The default boxes have no parent window because InitInstance can need them before the main frame
// exists. Any answer but Yes counts as No.
CQvDeskApp::CQvDeskApp()
    : profile_(qv::registry_file("Sorahane\\Fudo\\qvdesk")), error_box_([](std::string_view text) {
          QMessageBox::critical(nullptr, to_qstring(DeskTexts::caption()), to_qstring(text));
      }),
      question_box_([](std::string_view text) {
          return QMessageBox::question(nullptr, to_qstring(DeskTexts::caption()), to_qstring(text),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
      })
{
    g_app = this;
}

CQvDeskApp::~CQvDeskApp()
{
    // The frame goes first, while the shared menus still exist. The period submenus need no delete
    // of their own: addMenu made them children of the menus deleted here.
    ExitInstance();
    for (auto &[id, m] : extended_)
        delete m;
    // Clears the pointer only if it still names this object; a later object may have replaced it.
    if (g_app == this)
        g_app = nullptr;
}

CQvDeskApp *CQvDeskApp::instance() { return g_app; }

void CQvDeskApp::ExitInstance()
{
    // The property must come off while the widget still exists. The test lets this run twice, as
    // it does at a normal end: once from run_desk and again from the destructor.
    if (main_) {
        remove_prop(static_cast<QWidget *>(main_.get()), 0);
        main_.reset();
    }
    services_.reset();
    m_db.term();
}

void CQvDeskApp::register_kind(int kind, FrameFactory factory)
{
    // A second registration of the same kind replaces the first. Without a main frame there is
    // nothing to refresh yet.
    kinds_[kind] = std::move(factory);
    if (main_)
        main_->refresh_commands();
}

void CQvDeskApp::register_command(int id, CommandHandler handler)
{
    commands_[id] = std::move(handler);
    if (main_)
        main_->refresh_commands();
}

const FrameFactory *CQvDeskApp::factory(int kind) const
{
    // An entry holding an empty function counts as missing, so a caller never gets a function that
    // would throw when called. The pointer leads into the map and stays valid when other kinds are
    // added.
    auto it = kinds_.find(kind);
    return it == kinds_.end() || !it->second ? nullptr : &it->second;
}

const CommandHandler *CQvDeskApp::command(int id) const
{
    auto it = commands_.find(id);
    return it == commands_.end() || !it->second ? nullptr : &it->second;
}

QMenu *CQvDeskApp::extended_menu(int menu) const
{
    auto it = extended_.find(menu);
    return it == extended_.end() ? nullptr : it->second;
}

QMenu *CQvDeskApp::period_menu(int menu) const
{
    auto it = period_.find(menu);
    return it == period_.end() ? nullptr : it->second;
}

void CQvDeskApp::create_menus()
{
    for (int menu : child_menus()) {
        if (menu == 129)
            continue;
        // Made without a parent, so extended_ owns the menu and the destructor deletes it.
        auto *m = new QMenu(to_qstring(extended_menu_text()));
        m->setObjectName(QString("Menu%1").arg(menu));
        extended_[menu] = m;
        if (has_period_menu(menu)) {
            QMenu *period = m->addMenu(to_qstring(period_submenu_text(menu)));
            // The database's years are not needed for this item; AddPeriodMenu appends the items
            // that depend on them later.
            add_menu_command(*period, kCmdPeriodFirst, DeskTexts::last_month());
            period_[menu] = period;
        }
    }
}

void CQvDeskApp::AddPeriodMenu(int menu)
{
    // Nothing is cleared first, so a second call for the same menu would add its period items
    // again.
    QMenu *period = period_menu(menu);
    if (!period)
        return;
    // getyear writes nothing when the database is closed.
    int first = -1, last = -1;
    m_db.getyear(first, last);
    for (const MenuItem &item : period_items(first, last))
        add_menu_command(*period, item.id, item.text);
}

QAction *CQvDeskApp::add_menu_command(QMenu &menu, int id, std::string_view text)
{
    QAction *a = menu.addAction(to_qstring(text));
    a->setData(id);
    // The frame is looked up when the item is chosen, not when it is made: the menus are built
    // before the main frame and outlive it.
    QObject::connect(a, &QAction::triggered, [this, id] {
        if (main_)
            main_->run_command(id);
    });
    return a;
}

bool CQvDeskApp::InitInstance()
{
    // Stays 0 when a second start ends here, so that case is no error; the failures below set 1.
    exit_code_ = 0;
    // A second start brings the first one forward and ends.
    if (find_prev_wnd(0) != 0)
        return false;
    services_ = std::make_unique<QtServices>();
    qv::option::set_host_key("Sorahane\\Fudo\\qvdesk");

    // A root without a database: the first start's question, and the root
    // made on Yes (No ends below as before). A damaged or foreign database,
    // or a root that cannot be made, is shown and ends the program.
    if (qv::base::first_start(question_box_, error_box_) < 0) {
        exit_code_ = 1;
        services_.reset();
        return false;
    }
    // The database of the root's data folder (qv::data_dir() is CP932); its
    // failure is shown and ends the program before anything is written.
    if (!m_db.init(qv::data_dir() + "/")) {
        error_box_(m_db.geterrmessage());
        exit_code_ = 1;
        services_.reset();
        return false;
    }

    {
        // Passes the four stored m_SSYear values on, index for index, before any window is
        // registered.
        COptionProperty options;
        for (int i = 0; i < 4; ++i)
            set_search_min_year(i, options.m_SSYear[i]);
    }

    const char *gothic = "IPAGothic";
    const char *pgothic = "IPAPGothic";
    // The position in this table is the index callers give to font(), so reordering it changes the
    // windows; ShowAbout, for one, takes index 0.
    const struct {
        const char *face;
        int points;
        bool bold;
    } fonts[8] = {{gothic, 9, false}, {gothic, 11, false}, {pgothic, 9, false}, {pgothic, 12, false},
                  {pgothic, 9, true}, {pgothic, 23, true}, {gothic, 9, false},  {gothic, 8, false}};
    for (int i = 0; i < 8; ++i) {
        m_fonts[i] = QFont(fonts[i].face, fonts[i].points, fonts[i].bold ? QFont::Bold : QFont::Normal);
        m_fonts[i].setStyleHint(QFont::SansSerif);
    }
    // Pages measure their texts with the fonts the screen draws.
    static const qv::QtTextMeasurer screen_measurer;
    // Only the address is handed over, which is why the measurer is static and outlives this call.
    SetPageMeasurer(&screen_measurer);
    const RegisteredImages &images = registered_images();
    // The lengths come from the source arrays: marks may hold at most 5 entries and icons at most
    // 9, or the copies run past the members.
    std::copy(std::begin(images.marks), std::end(images.marks), m_bmpMark.begin());
    std::copy(std::begin(images.icons), std::end(images.icons), m_bmpIcon);

    // The menus must exist before AddPeriodMenu, which returns without adding when it finds no
    // submenu. Commands registered before main_ is set cause no refresh.
    create_menus();
    register_windows(*this);
    main_ = std::make_unique<CMainFrame>(*this);
    for (int menu : {131, 132, 133, 228})
        AddPeriodMenu(menu);

    switch (m_nStartShow) {
    case qv::kShowMaximized: main_->showMaximized(); break;
    case qv::kShowMinimized: main_->showMinimized(); break;
    default: main_->show(); break;
    }
    // The counterpart of the find_prev_wnd(0) test at the top; ExitInstance removes it.
    set_prop(static_cast<QWidget *>(main_.get()), 0);

    // The extended command box: a page that cannot be made fails the start.
    auto *box = new CExCmdBox(*main_);
    // The box is deleted before the frame it was built on. Services and database are left to
    // ExitInstance, which the destructor calls.
    if (!box->Create()) {
        delete box;
        main_.reset();
        exit_code_ = 1;
        return false;
    }
    main_->set_command_box(box);
    main_->set_active_listener([box](CQvFrame *frame) { box->SetActiveFrame(frame); });

    char install[1024] = {};
    get_profile_string("LOCATION", "INSTALL", "", install, sizeof install, profile_.c_str());
    // Written only when no value is stored, so a folder already in the profile is kept even if the
    // program now runs from another one.
    if (install[0] == '\0') {
        std::string dir = qv::utf8_to_cp932(QCoreApplication::applicationDirPath().toStdString()) + "/";
        write_profile_string("LOCATION", "INSTALL", dir.c_str(), profile_.c_str());
    }

    {
        COptionProperty options;
        if (!options.m_PatPath.empty())
            set_patpath(folder_of(options.m_PatPath).c_str());
    }
    // Catches up on the kinds and commands registered while main_ was still null.
    main_->refresh_commands();
    return true;
}

qv::Printer &CQvDeskApp::printer()
{
    static qv::QtPrinter qt_printer;
    // A printer that was put in is returned before the target is touched; the default PDF file is
    // filled in just for the Qt printer, when neither printer nor file is set.
    if (printer_)
        return *printer_;
    if (target_.printer.empty() && target_.output_file.empty())
        target_.output_file = (std::filesystem::path(qv::native_path(qv::data_dir())) / "qvdesk.pdf").string();
    return qt_printer;
}

bool CQvDeskApp::run_print_dialog(QWidget &owner)
{
    // A dialog that was put in replaces the Qt one entirely and works on the target itself.
    if (print_dialog_)
        return print_dialog_(owner, target_);
    // Called for its side effect: it fills in the default output file, so the dialog opens with a
    // complete target.
    printer();
    QPrinter qt(QPrinter::HighResolution);
    qv::apply_print_target(target_, qt);
    QPrintDialog dialog(&qt, &owner);
    // No selection and no page numbers: the whole text is printed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An empty printer name marks output to a file, so the name is cleared when the dialog chose
    // PDF.
    if (qt.outputFormat() == QPrinter::PdfFormat) {
        target_.printer.clear();
        target_.output_file = qt.outputFileName().toStdString();
    } else {
        target_.printer = qt.printerName().toStdString();
    }
    // The target counts orientation as 1 for portrait and 2 for landscape, and copies from 1 up.
    target_.orientation = qt.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    target_.copies = std::max(1, qt.copyCount());
    return true;
}

void CQvDeskApp::WinHelp()
{
    const std::filesystem::path help =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "qvhelp.html";
    // A missing help file opens nothing.
    if (std::filesystem::exists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help.string())));
}

void CQvDeskApp::ShowAbout(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName("CAboutDlg");
    dialog.setWindowTitle(to_qstring(DeskTexts::about_caption()));
    auto *layout = new QVBoxLayout(&dialog);
    auto *icon = new QLabel(&dialog);
    icon->setPixmap(frame_icon(0).pixmap(32, 32));
    layout->addWidget(icon);
    auto *product = new QLabel(to_qstring(DeskTexts::caption()), &dialog);
    product->setObjectName("product");
    layout->addWidget(product);
    auto *version = new QLabel(to_qstring(DeskTexts::version()), &dialog);
    version->setObjectName("version");
    layout->addWidget(version);
    auto *files = new QPlainTextEdit(to_qstring(get_use_file_version()), &dialog);
    files->setObjectName("edit1060");
    files->setReadOnly(true);
    files->setFont(m_fonts[0]);
    layout->addWidget(files);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(420, 320);
    dialog.exec();
}

int run_desk(int argc, char **argv)
{
    // Declared before app and so destroyed after it: the application object holds widgets and
    // fonts, which need a living QApplication.
    QApplication qt(argc, argv);
    CQvDeskApp app;
    if (!app.InitInstance())
        return app.exit_code();
    const int rc = QApplication::exec();
    // Closes the frame and the database before term_db_ex; the destructor's later call finds no
    // frame left.
    app.ExitInstance();
    term_db_ex();
    return rc;
}

} // namespace qv::desk
