// The check-data list without widgets (private to qvdesk): the dialog's own
// copy of the watch list with the entities' names, the condition and memo
// marks of the listed entries, the sort by kind or name, deletions marked
// in the copy and carried out only on OK. CP932 texts.
#ifndef QVDESK_CHECK_DATA_H
#define QVDESK_CHECK_DATA_H

#include "qvdesk/open_request.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::desk {

class CheckDataList {
public:
    // One entry of the copy: the watch-list entry's 25 bytes, then the
    // entity's name, zero-terminated (the sheet edits the entry in place).
    static constexpr int kItemSize = 75;
    static constexpr int kEntrySize = 25;
    struct Item {
        char bytes[kItemSize] = {};
        char *entry() { return bytes; }
        const char *entry() const { return bytes; }
        char kind() const { return bytes[1]; }
        bool deleted() const { return bytes[0] == '1'; }
        std::string code() const; // the code field, trailing blanks cut
        std::string_view name() const { return bytes + kEntrySize; }
    };
    // A listed entry: its item and its two marks.
    struct Row {
        int item = 0;
        bool conditions = false;
        bool memo = false;
    };

    // Reads the watch list and the names: false (nothing listed, only
    // Cancel) when the list is empty or cannot be read.
    bool load();
    const std::vector<Item> &items() const { return items_; }
    Item &item_of(int row) { return items_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].item)]; }
    const Item &item_of(int row) const
    {
        return items_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].item)];
    }
    // The listed entries in display order: those whose entity has a name.
    const std::vector<Row> &rows() const { return rows_; }

    // The marks as the list shows them.
    static bool has_conditions(const Item &item);
    static bool has_memo(const Item &item);
    // After the sheet's OK: the marks it reports.
    void set_marks(int row, bool conditions, bool memo);

    // A click on a column title: 0 by kind, 1 by name (each click turns the
    // direction, the first ascending); false for the other columns.
    bool sort(int column);
    // Marks the row's entry deleted and takes it off the list: the row to
    // select afterwards, -1 when the list is empty.
    int remove(int row);
    // OK: every entry marked deleted leaves the watch list and loses its
    // condition record (memos stay).
    void commit() const;
    // The open request of a row's entity (the code's first 7 or 5 bytes).
    OpenChild open_request(int row, std::string &code) const;

    // The memo letter of a watch kind: '0' horse, '2' jockey, '1' sire, '3'
    // stable; 0 for another kind.
    static char memo_letter(char kind);

    static std::string title(); // チェックデータ
    static std::string tab();   // 一覧
    struct Column {
        std::string title;
        int width; // 0: what the others leave
    };
    static std::vector<Column> columns();
    static std::string mark(bool on); // ○ or empty
    // 1076 表示, 1078 編集, 1077 削除, 1 OK, 2 ｷｬﾝｾﾙ.
    static std::string button(int id);

private:
    std::vector<Item> items_;
    std::vector<Row> rows_;
    int kind_order_ = 1;
    int name_order_ = 1;
};

} // namespace qv::desk

#endif
