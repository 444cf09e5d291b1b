// The texts of a page for tests (header only): the page drawn whole on a
// recording canvas through the page library's own DrawPage, its texts read
// back in drawing order (CP932).
#ifndef QVDESK_TESTS_PAGE_DUMP_H
#define QVDESK_TESTS_PAGE_DUMP_H

#include "platform/recording_canvas.h"
#include "qvpage/qvpage.h"

#include <string>
#include <vector>

namespace qv::test {

inline std::vector<std::string> page_texts(PageObject *page)
{
    qv::RecordingCanvas canvas;
    if (page)
        DrawPage(&canvas, 0, 0, GetPageWidth(page), GetPageHeight(page), 0, 0, page);
    return canvas.texts();
}

} // namespace qv::test

#endif
