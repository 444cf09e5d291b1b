// The logic of the import windows: the import dialog, the selection of an
// earlier installation's data (theories, memos, tickets, watch entries) and
// their registration, over the user-data services of qvbase.
// Private to qvoption and its tests.
#ifndef QVOPTION_IMPORT_H
#define QVOPTION_IMPORT_H

#include "qvutil/qvutil.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::option {

// The folder part of a path: up to and including its last separator ("\"
// or "/"); empty when it has none.
std::string folder_of(std::string_view path);

// The import dialog: the folder of the earlier installation and what is
// enabled.
class ImportStart {
public:
    explicit ImportStart(std::string pat_path) : pat_path_(std::move(pat_path)) {}

    const std::string &folder() const { return folder_; }
    // What the folder browser gave: a chosen folder replaces the text; an
    // empty one (cancelled) leaves it.
    void chosen(const std::string &folder)
    {
        if (!folder.empty())
            folder_ = folder;
    }
    bool imports_enabled() const { return !folder_.empty(); }
    bool pat_enabled() const { return !pat_path_.empty(); }
    std::string pat_folder() const { return folder_of(pat_path_); }

private:
    std::string pat_path_, folder_;
};

enum class ImportKind : int { Theories = 0, Memos = 1, Tickets = 2, Watch = 3 };

// The selection of one kind of an earlier installation's data.
class ImportSelection {
public:
    // folder: the earlier installation's folder ("\" is added when it ends
    // with no separator).
    ImportSelection(ImportKind kind, std::string folder);

    // Reads the entries: an empty text when the dialog opens, else the
    // message after which it closes.
    std::string open();
    const std::vector<std::string> &lines() const { return lines_; }

    void set_selected(int row, bool on);
    void select_all();
    void clear_selection();
    bool selected(int row) const { return selected_[static_cast<std::size_t>(row)]; }
    bool ok_enabled() const { return any_; }
    bool clear_enabled() const { return any_; }

    // Registers the selected entries in ascending order; the message to
    // show when it stopped (the theory limit), else an empty text. The
    // ticket file is written once after the tickets.
    std::string ok();

private:
    std::string data_folder() const { return folder_ + "data\\"; }
    void update();
    std::string register_theories(const std::vector<int> &rows);
    void register_memos(const std::vector<int> &rows);
    void register_tickets(const std::vector<int> &rows);
    void register_watch(const std::vector<int> &rows);
    const char *entry(int row) const;
    bool from_second_block(int row) const { return row >= blocks_[0].count(); }

    ImportKind kind_;
    std::string folder_;
    Block blocks_[2]; // the entries (memos: the older and the current folder)
    std::vector<std::string> lines_;
    std::vector<bool> selected_;
    bool any_ = false;
};

} // namespace qv::option

#endif
