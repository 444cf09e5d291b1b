// The default printer: a QPrinter with the settings' resolution, sheet and
// orientation, writing a PDF file unless the settings name a printer, drawn
// on through the canvas (platform/qt_canvas.h). ASCII only.
// Private to qvpaper and its tests.
#ifndef QVPAPER_QT_PRINTER_H
#define QVPAPER_QT_PRINTER_H

#include "qvpaper/qvpaper.h"

#include "platform/qt_canvas.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

namespace qv::paper {

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(const PrintSettings &settings);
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
    std::unique_ptr<PrintDevice> open(const PrintSettings &settings) override;
};

} // namespace qv::paper

#endif
