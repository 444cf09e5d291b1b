// The name pickers and name searches without widgets (private to qvdesk):
// NameList holds the search object of one kind and gives its caption, count
// text, columns and, on demand, the text of one cell. The dialogs
// (name_pick_dlg.h) show it through an owner-data model that asks only for
// the cells on screen. CP932 texts.
#ifndef QVDESK_NAME_LISTS_H
#define QVDESK_NAME_LISTS_H

#include <memory>
#include <string>
#include <vector>

class ZHorseDB;

namespace qv::desk {

enum class NameListKind {
    // The pickers: the whole list of a kind, fetched once.
    kSire,
    kStable,
    kDam,
    kSireSire,
    kSireDam,
    kOwner,
    kBirthplace,
    kBreeder,
    // The name searches: by a typed name and match method.
    kHorseSearch,
    kJockeySearch,
    kStableSearch,
};

struct NameColumn {
    std::string title;
    bool centre = false;
    // Pixels; 0 for the first column, which takes what the others leave.
    int width = 0;
};

class NameList {
public:
    // Makes the kind's search object over the database (bad_alloc when it
    // cannot be made).
    NameList(ZHorseDB *database, NameListKind kind);
    ~NameList();
    NameList(const NameList &) = delete;
    NameList &operator=(const NameList &) = delete;

    NameListKind kind() const { return kind_; }
    bool is_search() const;
    std::string caption() const;
    // "%d頭 ", "%d人 " or "%d件 " of the current count.
    std::string count_text() const;
    const std::vector<NameColumn> &columns() const { return columns_; }
    // The first column's width in a list of that client width.
    int first_width(int client_width, int scroll_bar_width) const;

    // A picker's whole list: the row count (a failed query counts 0).
    int run();
    // A name search: the match method 0 prefix, 1 suffix, 2 exact, 3
    // wildcard, passed to the search as method + 1. The row count (a failed
    // query counts 0).
    int search(const std::string &name, int method);

    int count() const { return count_; }
    // A cell's text; "" outside the rows and columns.
    std::string cell(int row, int column) const;
    // The row's result name and code ("" for a row without a code).
    std::string name(int row) const;
    std::string code(int row) const;
    // Cells built so far (the owner-data list builds only those on screen).
    long cells_made() const { return cells_made_; }

    // The name searches' profile section ("Search\Name\Horse" ...); "" for a
    // picker.
    std::string profile_section() const { return profile_section(kind_); }
    static std::string profile_section(NameListKind kind);
    // The name searches' edit limit, in bytes.
    static constexpr int kNameBytes = 34;
    static std::vector<std::string> methods();

    // The search object of a kind (name_lists.cpp).
    struct Source;

private:
    NameListKind kind_;
    std::unique_ptr<Source> source_;
    std::vector<NameColumn> columns_;
    int count_ = 0;
    mutable long cells_made_ = 0;
};

// A horse's sex and age cell: "牡6", "牝6", "ｾﾝ6" for sexes 0, 1, 2; "" for
// another sex.
std::string sex_age_text(int sex, int age);
// A person's age cell: "" for 0 (no birthday).
std::string person_age_text(int age);

// The common texts of both dialog families.
struct NamePickTexts {
    static std::string search_button(); // 検索
    static std::string cancel();        // ｷｬﾝｾﾙ
};

} // namespace qv::desk

#endif
