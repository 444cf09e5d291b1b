// The optimiser's windows on Qt: the processing window (its caption only, at
// the bottom-right corner of the work area, topmost, with the wait cursor)
// and QtUi, the Ui of a run shown with Qt message boxes. Tests derive from
// QtUi to answer the boxes and keep the real processing window.
// ASCII only: every text comes from CompactTexts.
// Private to qvcompact and its tests.
#ifndef QVCOMPACT_PROCESSING_WINDOW_H
#define QVCOMPACT_PROCESSING_WINDOW_H

#include "qvcompact/compact_run.h"

#include <QWidget>

#include <memory>

namespace qv::compact {

class ProcessingWindow : public QWidget {
public:
    ProcessingWindow();
    // Moves the window, keeping its size, so that its right and bottom
    // edges lie on those of the primary screen's work area.
    void place();
};

class QtUi : public Ui {
public:
    ~QtUi() override;
    bool ask_yes_no(std::string_view caption, std::string_view text) override;
    void inform(std::string_view caption, std::string_view text) override;
    void open_processing() override;
    void close_processing() override;
    // Paints what waits, with the wait cursor meanwhile; user input waits.
    void drain() override;

    ProcessingWindow *processing() const { return window_.get(); }

private:
    std::unique_ptr<ProcessingWindow> window_;
};

} // namespace qv::compact

#endif
