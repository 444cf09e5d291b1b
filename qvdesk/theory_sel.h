// The theory choice without widgets (private to qvdesk): the stored
// theories as list entries, the content lines of one theory, the choice of
// OK and the dialog's texts. Texts CP932.
#ifndef QVDESK_THEORY_SEL_H
#define QVDESK_THEORY_SEL_H

#include <optional>
#include <string>
#include <vector>

class ZTheories;

namespace qv::desk::theorysel {

struct Entry {
    std::string name;
    int code = 0;
};
// The loaded theories in their order (the caller searched them).
std::vector<Entry> entries(ZTheories &theories);
// One line an item of theory index: its name in 24 bytes (cut at a
// character boundary, padded with blanks) and its weight "%3d"; none for an
// index outside the list.
std::vector<std::string> content_lines(ZTheories &theories, int index);
std::string content_line(const std::string &item_name, int weight);
// OK: the chosen code, or nothing (the dialog warns) without a selection.
std::optional<int> choose(const std::vector<Entry> &list, int selected);

std::string caption();        // ユーザ理論指定
std::string list_label();     // 設定済みの理論一覧(&T)
std::string content_label();  // 選択された理論の内容
std::string run_text();       // 実行
std::string close_text();     // 閉じる
std::string no_theory();      // no stored theory: the dialog ends with -1
std::string choose_warning(); // OK without a selection

} // namespace qv::desk::theorysel

#endif
