// Every text of the database optimiser, in CP932: the question, the boxes,
// the processing window's caption and the elapsed time. Compiled as CP932;
// includes no Qt header.
// Private to qvcompact and its tests.
#ifndef QVCOMPACT_COMPACT_TEXTS_H
#define QVCOMPACT_COMPACT_TEXTS_H

#include <string>
#include <string_view>

namespace qv::compact {

class CompactTexts {
public:
    // The question before a run: "最適化を始めます。" and, on its second
    // line, 0, the window, the message number and the path.
    static std::string_view question_caption();
    static std::string question(long window, int message, std::string_view path);
    // After "No".
    static std::string_view declined_caption();
    static std::string_view declined();
    // The result box.
    static std::string_view result_caption();
    static std::string result(bool done, long long elapsed_ms);
    // The processing window's caption (also what a watch looks for).
    static std::string_view processing_caption();
    // "%d時%02d分%02d秒.%03d" from one hour on, else "%02d分%02d秒.%03d".
    static std::string elapsed(long long ms);
};

} // namespace qv::compact

#endif
