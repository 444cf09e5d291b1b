// The print device of every program: a document of pages drawn on a canvas
// with the device's metrics, the printer that makes one for a print target,
// and the target itself (sheet orientation, resolution, copies, a printer
// name or a PDF file). Plain C++: the Qt printer is platform/qt_print_device.h
// (PDF by default), the recording one for tests platform/recording_print_device.h.
#ifndef PLATFORM_PRINT_DEVICE_H
#define PLATFORM_PRINT_DEVICE_H

#include "platform/canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace qv {

// Where and how a job prints. An A4 sheet with 5 mm margins.
struct PrintTarget {
    int orientation = 1;  // 1 portrait, 2 landscape
    int resolution = 600; // dots per inch
    int copies = 1;
    bool collate = false;
    int from_page = 0; // with to_page: the pages printed; 0 for all
    int to_page = 0;
    std::string printer;     // empty: a PDF file
    std::string output_file; // the PDF file (UTF-8 path)
};

// One print job's device: a document of pages drawn on a canvas with the
// device's metrics (dpi_x, dpi_y, width, height of the printable area).
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // false when the document cannot be started.
    virtual bool start_document(std::string_view name) = 0;
    virtual bool start_page() = 0;
    // false when the page cannot be ended (a device error, or the job was
    // aborted); the job then stops.
    virtual bool end_page() = 0;
    virtual void end_document() = 0;
    // Abandons the document (the cancel of an abort procedure).
    virtual void abort() = 0;
    // The canvas of the current page; its device_caps() are the device's.
    virtual Canvas &canvas() = 0;
};

// Makes the device of a job from its target; null when it cannot.
class Printer {
public:
    virtual ~Printer() = default;
    virtual std::unique_ptr<PrintDevice> open(const PrintTarget &target) = 0;
};

// The metrics of the printable area of an A4 sheet less 5 mm margins at
// that orientation and resolution, as the Qt printer has them.
inline DeviceCaps a4_caps(int orientation, int resolution = 600)
{
    DeviceCaps c;
    c.dpi_x = c.dpi_y = resolution;
    const int w = static_cast<int>(200 / 25.4 * resolution), h = static_cast<int>(287 / 25.4 * resolution);
    c.width = orientation == 2 ? h : w;
    c.height = orientation == 2 ? w : h;
    c.printer = true;
    return c;
}

} // namespace qv

#endif
