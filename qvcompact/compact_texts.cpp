// Every text of the database optimiser, in CP932: the question, the boxes,
// the processing window's caption and the elapsed time.
#include "qvcompact/compact_texts.h"

#include "qvutil/qvutil.h"

namespace qv::compact {

std::string_view CompactTexts::question_caption() { return "最適化"; }

std::string CompactTexts::question(long window, int message, std::string_view path)
{
    // A string_view need not end in a zero byte, so the path is printed by its length; that
    // precision argument must be an int, hence the cast.
    return qv::format("最適化を始めます。\n%d %ld %d %.*s", 0, window, message, static_cast<int>(path.size()),
                      path.data());
}

std::string_view CompactTexts::declined_caption() { return "終了"; }
std::string_view CompactTexts::declined() { return "終了します。"; }
std::string_view CompactTexts::result_caption() { return "処理終了"; }

std::string CompactTexts::result(bool done, long long elapsed_ms)
{
    // The temporary string from elapsed lives until the whole expression ends, so its pointer
    // stays valid during the formatting.
    return qv::format("%s\n処理時間【%s】", done ? "最適化が終了しました。" : "最適化は失敗しました。",
                      elapsed(elapsed_ms).c_str());
}

std::string_view CompactTexts::processing_caption() { return "最適化処理中です"; }

std::string CompactTexts::elapsed(long long ms)
{
    if (ms < 0)
        ms = 0;
    // Hours are not wrapped at 24, while the smaller units are remainders: 3723004 ms gives 1
    // hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 4 ms, shown as 1時02分03秒.004.
    long long hours = ms / 3600000;
    int minutes = static_cast<int>(ms / 60000 % 60), seconds = static_cast<int>(ms / 1000 % 60),
        millis = static_cast<int>(ms % 1000);
    if (hours > 0)
        return qv::format("%lld時%02d分%02d秒.%03d", hours, minutes, seconds, millis);
    return qv::format("%02d分%02d秒.%03d", minutes, seconds, millis);
}

} // namespace qv::compact
