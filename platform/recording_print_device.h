// A print device that records (for tests and headless checks): each page a
// recording canvas (platform/recording_canvas.h) with the metrics of an A4
// sheet at the target's orientation and resolution, and every device call
// in order. Header-only.
#ifndef PLATFORM_RECORDING_PRINT_DEVICE_H
#define PLATFORM_RECORDING_PRINT_DEVICE_H

#include "platform/print_device.h"
#include "platform/recording_canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {

// What the devices of a recording printer drew and were asked.
struct PrintRecord {
    std::vector<std::unique_ptr<RecordingCanvas>> pages;
    std::vector<std::string> events; // "start_document <name>", "start_page", "end_page", "end_document", "abort"
    std::vector<PrintTarget> opened;
    int fail_end_page_at = 0; // the n-th end of a page fails (0 never)
    int ends = 0;
};

class RecordingPrintDevice : public PrintDevice {
public:
    RecordingPrintDevice(PrintRecord &record, DeviceCaps caps) : record_(record), caps_(caps), idle_(nullptr, caps) {}
    bool start_document(std::string_view name) override
    {
        record_.events.push_back("start_document " + std::string(name));
        return true;
    }
    bool start_page() override
    {
        record_.events.push_back("start_page");
        record_.pages.push_back(std::make_unique<RecordingCanvas>(nullptr, caps_));
        return true;
    }
    bool end_page() override
    {
        record_.events.push_back("end_page");
        return ++record_.ends != record_.fail_end_page_at;
    }
    void end_document() override { record_.events.push_back("end_document"); }
    void abort() override { record_.events.push_back("abort"); }
    Canvas &canvas() override { return record_.pages.empty() ? idle_ : *record_.pages.back(); }

private:
    PrintRecord &record_;
    DeviceCaps caps_;
    RecordingCanvas idle_;
};

class RecordingPrinter : public Printer {
public:
    PrintRecord recorded;
    std::unique_ptr<PrintDevice> open(const PrintTarget &target) override
    {
        recorded.opened.push_back(target);
        return std::make_unique<RecordingPrintDevice>(recorded, a4_caps(target.orientation, target.resolution));
    }
    // The texts of page i joined, for searching.
    std::string page_text(std::size_t i) const
    {
        std::string all;
        for (const std::string &t : recorded.pages.at(i)->texts())
            all += t;
        return all;
    }
};

} // namespace qv

#endif
