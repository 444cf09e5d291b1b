// The logic of the memo windows: the memo input of one record and the memo
// search, over the memo store of qvbase.
// Private to qvoption and its tests.
#ifndef QVOPTION_MEMO_H
#define QVOPTION_MEMO_H

#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <string>
#include <string_view>

namespace qv::option {

// Limits of a memo record, in CP932 bytes.
inline constexpr int kMemoKeyBytes = 20;
inline constexpr int kMemoTitleBytes = 128;
// The text field holds 1024 bytes with its terminator; the input takes at
// most 1023, line breaks counted as CR LF.
inline constexpr int kMemoTextBytes = 1023;

// The memo input of one record.
class MemoInput {
public:
    // Opening: the stored memo of the record, else a new one of the kind,
    // key (at most 20 bytes) and title (at most 128 bytes) with an empty text.
    MemoInput(char kind, std::string_view key, std::string_view title);

    const std::string &title() const { return title_; }
    // The text with LF line breaks, as the input shows it.
    std::string text() const;
    // True when the text (LF line breaks) fits the field.
    static bool fits(std::string_view text);
    // Takes the user's text (LF line breaks), cut to the field; enables OK.
    void set_text(std::string_view text);
    bool ok_enabled() const { return changed_; }

    // OK: stores the record (an empty text deletes the memo); set_memo's
    // result, which the dialog does not report. When the stored memo could
    // not be read, an empty text deletes nothing (-1).
    int save();

private:
    _tagMEMOREC record_{};
    bool unreadable_ = false;
    std::string title_;
    bool changed_ = false;
};

// The memo search: a result block of list entries and the state of the
// buttons.
class MemoSearch {
public:
    // "検索(&S)" with the text; all: "全検索(&A)", every memo.
    void search(std::string_view text, bool all);
    // A change of the search text.
    void text_changed() { show_enabled_ = false; }

    int rows() const;
    // The kind's name, the title without trailing blanks, the kind
    // character and the code for opening (its first 12 characters without
    // trailing blanks), of a row.
    std::string kind_name(int row) const;
    std::string title(int row) const;
    char kind(int row) const;
    std::string code(int row) const;

    bool show_enabled() const { return show_enabled_; }
    bool edit_enabled() const { return edit_enabled_; }

private:
    Block result_;
    bool show_enabled_ = false;
    bool edit_enabled_ = false;
};

// The name of a memo kind in the search list ("" for another character).
std::string_view memo_kind_name(char kind);

} // namespace qv::option

#endif
