// The default printer: a QPrinter with the settings' resolution, sheet and
// orientation, writing a PDF file unless the settings name a printer, drawn on
// through the canvas (platform/qt_canvas.h).
#include "qvpaper/qt_printer.h"

#include "qvpaper/qt_ui.h"
#include "qvpaper/state.h"

#include "platform/qt_text.h"

namespace qv::paper {

QtPrintDevice::QtPrintDevice(const PrintSettings &settings) : printer_(QPrinter::HighResolution)
{
    apply_settings(settings, printer_);
}

QtPrintDevice::~QtPrintDevice() { end_document(); }

bool QtPrintDevice::start_document(std::string_view name)
{
    printer_.setDocName(qv::to_qstring(name));
    printer_.setCreator(qv::to_qstring(name));
    if (!painter_.begin(&printer_))
        return false;
    canvas_ = std::make_unique<QtCanvas>(painter_);
    return true;
}

bool QtPrintDevice::start_page()
{
    if (aborted_ || !painter_.isActive())
        return false;
    if (first_page_) {
        first_page_ = false; // the document opened its first page
        return true;
    }
    return printer_.newPage();
}

bool QtPrintDevice::end_page() { return !aborted_ && painter_.isActive(); }

void QtPrintDevice::end_document()
{
    canvas_.reset();
    if (painter_.isActive())
        painter_.end();
}

void QtPrintDevice::abort()
{
    if (aborted_)
        return;
    aborted_ = true;
    printer_.abort();
}

std::unique_ptr<PrintDevice> QtPrinter::open(const PrintSettings &settings)
{
    return std::make_unique<QtPrintDevice>(settings);
}

Printer &default_printer()
{
    static QtPrinter printer;
    return printer;
}

} // namespace qv::paper
