// The Qt print device: a QPrinter (a PDF file unless a printer is named)
// drawn on through the Qt canvas. ASCII only (Qt).
#include "platform/qt_print_device.h"

#include "platform/qt_text.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace qv {

// Sends pages to a QPrinter, painted through a QtCanvas on one QPainter. The target is applied in
// the constructor, before the painter begins; start_document then opens the painter and creates
// the canvas, and each page goes through start_page and end_page. The canvas exists only from a
// successful start_document until end_document, and canvas() dereferences it, so it must not be
// called outside that span.
void apply_print_target(const PrintTarget &target, QPrinter &printer)
{
    printer.setResolution(target.resolution);
    if (target.printer.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(target.output_file));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QString::fromStdString(target.printer));
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(target.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setCopyCount(target.copies);
    printer.setCollateCopies(target.collate);
    // Pages 3 to 5 print as that range; 0 to 5 or 5 to 3 fails the test and prints everything.
    if (target.from_page > 0 && target.to_page >= target.from_page) {
        printer.setFromTo(target.from_page, target.to_page);
        printer.setPrintRange(QPrinter::PageRange);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
}

QtPrintDevice::QtPrintDevice(const PrintTarget &target) : printer_(QPrinter::HighResolution)
{
    apply_print_target(target, printer_);
}

QtPrintDevice::~QtPrintDevice() { end_document(); }

bool QtPrintDevice::start_document(std::string_view name)
{
    printer_.setDocName(to_qstring(name));
    printer_.setCreator(to_qstring(name));
    if (!painter_.begin(&printer_))
        return false;
    canvas_ = std::make_unique<QtCanvas>(painter_);
    return true;
}

bool QtPrintDevice::start_page()
{
    if (aborted_ || !painter_.isActive())
        return false;
    // Beginning the painter already opened page one, so calling newPage() here would put a blank
    // sheet in front.
    if (first_page_) {
        first_page_ = false; // the document opened its first page
        return true;
    }
    return printer_.newPage();
}

bool QtPrintDevice::end_page() { return !aborted_ && painter_.isActive(); }

void QtPrintDevice::end_document()
{
    // The canvas goes first: its destructor restores the painter's state, which needs the painter
    // still active.
    canvas_.reset();
    if (painter_.isActive())
        painter_.end();
}

void QtPrintDevice::abort()
{
    if (aborted_)
        return;
    // From here start_page and end_page return false; the painter stays open until end_document or
    // the destructor.
    aborted_ = true;
    printer_.abort();
}

std::unique_ptr<PrintDevice> QtPrinter::open(const PrintTarget &target)
{
    return std::make_unique<QtPrintDevice>(target);
}

} // namespace qv
