// The Qt print device (platform/print_device.h): a QPrinter with the
// target's resolution, A4 sheet, margins, orientation, copies and pages,
// writing a PDF file unless the target names a printer, drawn on through the
// Qt canvas (platform/qt_canvas.h). ASCII only (Qt).
#ifndef PLATFORM_QT_PRINT_DEVICE_H
#define PLATFORM_QT_PRINT_DEVICE_H

#include "platform/print_device.h"
#include "platform/qt_canvas.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

namespace qv {

// Sets the target on a printer (also before a print dialog shows it).
void apply_print_target(const PrintTarget &target, QPrinter &printer);

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(const PrintTarget &target);
    ~QtPrintDevice() override;
    bool start_document(std::string_view name) override;
    bool start_page() override;
    bool end_page() override;
    void end_document() override;
    void abort() override;
    Canvas &canvas() override { return *canvas_; }
    QPrinter &printer() { return printer_; }

private:
    QPrinter printer_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    bool first_page_ = true;
    bool aborted_ = false;
};

class QtPrinter : public Printer {
public:
    std::unique_ptr<PrintDevice> open(const PrintTarget &target) override;
};

} // namespace qv

#endif
