// The theory choice's entries, content lines and texts.
#include "qvdesk/theory_sel.h"

#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvutil/qvutil.h"

namespace qv::desk::theorysel {

// Turns loaded theories into list entries, turns one theory's items into fixed-width text lines,
// and maps a selected row back to a theory code. The caller loads the theories first; nothing here
// searches. The dialog shows the entries, passes the row to content_lines for the right-hand list,
// and on OK passes it to choose.
std::vector<Entry> entries(ZTheories &theories)
{
    std::vector<Entry> out;
    for (int i = 0; i < theories.gettheorycount(); ++i)
        if (ZTheory *t = theories.gettheory(i))
            out.push_back({t->getname(), t->getcode()});
    return out;
}

std::string content_line(const std::string &item_name, int weight)
{
    // A cut through a double-byte character would leave half of it.
    std::string name = qv::cp932_cut(item_name, 24);
    // Pads by bytes, so the weight starts at byte 24 whatever the name's length: a name cut to 23
    // bytes gets one blank, and a weight of 5 follows as "  5".
    name.resize(24, ' ');
    return name + qv::format("%3d", weight);
}

std::vector<std::string> content_lines(ZTheories &theories, int index)
{
    std::vector<std::string> out;
    ZTheory *t = index >= 0 && index < theories.gettheorycount() ? theories.gettheory(index) : nullptr;
    if (!t)
        return out;
    for (int i = 0; i < t->getitemcount(); ++i)
        out.push_back(content_line(ZTheories::getitemname_no(t->getitemno(i)), t->getitemvalue(i)));
    return out;
}

std::optional<int> choose(const std::vector<Entry> &list, int selected)
{
    // Qt reports row -1 when nothing is current, so the lower bound is an ordinary case.
    if (selected < 0 || selected >= static_cast<int>(list.size()))
        return std::nullopt;
    return list[static_cast<std::size_t>(selected)].code;
}

std::string caption() { return "ユーザ理論指定"; }
std::string list_label() { return "設定済みの理論一覧(&T)"; }
std::string content_label() { return "選択された理論の内容"; }
std::string run_text() { return "実行"; }
std::string close_text() { return "閉じる"; }
std::string no_theory()
{
    return "ﾕｰｻﾞ理論が設定されていないため、実行できません。\n理論を作成後、改めて実行してください。";
}
std::string choose_warning() { return "実行する理論を選択してください。"; }

} // namespace qv::desk::theorysel
