// NameList: the search object of each picker and name search, and the
// texts of their rows, built only when a cell is asked for. Compiled as
// CP932.
#include "qvdesk/name_lists.h"

#include "qvmodel/search/ZSearchEtcNames.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchJockey.h"
#include "qvmodel/search/ZSearchSire.h"
#include "qvmodel/search/ZSearchStable.h"
#include "qvutil/qvutil.h"

namespace qv::desk {

// Runs one name query for a NameList and hands out its rows as CP932 text on request. The
// constructor picks, by kind, the column layout and a Source that wraps one search class. run or
// search then executes the query and stores the row count, and cell, name and code check their row
// against that count before they ask the Source. Before a query has run the count is 0, so these
// three give an empty string. Row texts are not kept here: a repeated call reads the search
// object's row again.
std::string sex_age_text(int sex, int age)
{
    static const char *const sexes[] = {"牡", "牝", "ｾﾝ"};
    // The range test comes before the array is indexed: sex 1 with age 4 gives "牝4", while sex 3
    // gives an empty text instead of a read past the three entries.
    return sex >= 0 && sex <= 2 ? sexes[sex] + std::to_string(age) : "";
}

std::string person_age_text(int age) { return age == 0 ? "" : std::to_string(age); }

namespace {

// A person row (jockeys, stables): name, affiliation, age.
template <class Row> std::string person_cell(const Row &row, int column)
{
    // Fits a row type with these three getters, here ZStableList and ZJockeyList. The column
    // numbers follow the order that person sets in columns_of, so a column moved there must move
    // here too.
    switch (column) {
    case 0: return row.getname();
    case 1: return row.getshozokustring();
    case 2: return person_age_text(row.getage());
    }
    return "";
}

} // namespace

// One search object and the getters of its rows.
struct NameList::Source {
    // NameList deletes its Source through this base type, so the destructor must be virtual for
    // the search object inside to be released.
    virtual ~Source() = default;
    // match counts from 1, and NameList turns a result below 0 into no rows.
    virtual int run(const std::string &name, int match) = 0;
    virtual std::string cell(int row, int column) const = 0;
    virtual std::string name(int row) const = 0;
    virtual std::string code(int row) const = 0;
};

namespace {

struct SireSource : NameList::Source {
    explicit SireSource(ZHorseDB *db) : search(db) {}
    int run(const std::string &name, int match) override
    {
        return search.exec(name, match, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", "");
    }
    std::string cell(int row, int column) const override
    {
        const ZSireList *r = search.result(row);
        if (!r)
            return "";
        // The age is printed as it is, so 0 shows as "0", unlike person rows, where
        // person_age_text leaves it blank.
        return column == 0 ? r->getname() : column == 1 ? std::to_string(r->getage()) : "";
    }
    std::string name(int row) const override
    {
        const ZSireList *r = search.result(row);
        return r ? r->getname() : "";
    }
    std::string code(int row) const override
    {
        const ZSireList *r = search.result(row);
        return r ? r->getcode() : "";
    }
    ZSearchSire search;
};

// Serves both the stable picker and the stable name search; they differ only in the name and match
// passed to run.
struct StableSource : NameList::Source {
    explicit StableSource(ZHorseDB *db) : search(db) {}
    int run(const std::string &name, int match) override
    {
        return search.exec(name, match, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    std::string cell(int row, int column) const override
    {
        const ZStableList *r = search.result(row);
        return r ? person_cell(*r, column) : "";
    }
    std::string name(int row) const override
    {
        const ZStableList *r = search.result(row);
        return r ? r->getname() : "";
    }
    std::string code(int row) const override
    {
        const ZStableList *r = search.result(row);
        return r ? r->getcode() : "";
    }
    ZSearchStable search;
};

struct JockeySource : NameList::Source {
    explicit JockeySource(ZHorseDB *db) : search(db) {}
    int run(const std::string &name, int match) override
    {
        // The constants go by position and differ between the search classes: here a second pair
        // of -1 follows four zeros, which the stable search does not have.
        return search.exec(name, match, -1, -1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
    }
    std::string cell(int row, int column) const override
    {
        const ZJockeyList *r = search.result(row);
        return r ? person_cell(*r, column) : "";
    }
    std::string name(int row) const override
    {
        const ZJockeyList *r = search.result(row);
        return r ? r->getname() : "";
    }
    std::string code(int row) const override
    {
        const ZJockeyList *r = search.result(row);
        return r ? r->getcode() : "";
    }
    ZSearchJockey search;
};

struct HorseSource : NameList::Source {
    explicit HorseSource(ZHorseDB *db) : search(db) {}
    int run(const std::string &name, int match) override
    {
        return search.exec(name, match, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "",
                           "", "", "", "", "");
    }
    std::string cell(int row, int column) const override
    {
        const ZHorseList *r = search.result(row);
        if (!r)
            return "";
        // Sex and age share one cell, so a sex outside 0 to 2 blanks the age as well.
        return column == 0 ? r->getname() : column == 1 ? sex_age_text(r->getseibetu(), r->getage()) : "";
    }
    std::string name(int row) const override
    {
        const ZHorseList *r = search.result(row);
        return r ? r->getname() : "";
    }
    std::string code(int row) const override
    {
        const ZHorseList *r = search.result(row);
        return r ? r->getcode() : "";
    }
    ZSearchHorse search;
};

struct EtcSource : NameList::Source {
    EtcSource(ZHorseDB *db, int kind) : search(db), kind(kind) {}
    // Name and match are ignored: the kind number alone selects the list, so this Source suits the
    // pickers and not a typed search.
    int run(const std::string &, int) override { return search.exec(kind, nullptr); }
    ZEtcNamesList *row(int i) const { return search.result(i); }
    std::string cell(int i, int column) const override { return column == 0 ? name(i) : ""; }
    std::string name(int i) const override
    {
        const ZEtcNamesList *r = row(i);
        return r ? r->getname() : "";
    }
    // Owners, breeders and birthplaces come without a code.
    std::string code(int i) const override
    {
        const ZEtcNamesList *r = row(i);
        // iscode is asked before getcode, so a row without a code yields an empty code while its
        // name stays usable.
        return r && r->iscode() ? r->getcode() : "";
    }
    mutable ZSearchEtcNames search; // its result() is not const
    int kind;
};

struct KindTexts {
    const char *caption;
    // Must hold exactly one %d, since count_text passes a single int.
    const char *count; // the count format
    const char *section;
};

const KindTexts &texts_of(NameListKind kind)
{
    // Indexed by the enumerator's value, so the rows must stand in the order of NameListKind:
    // kSire is row 0 and kHorseSearch row 8. A kind inserted in the enum needs its row at the same
    // place, or the later kinds show the wrong texts.
    static const KindTexts texts[] = {
        {"種牡馬一覧", "%d頭 ", ""},
        {"厩舎一覧", "%d人 ", ""},
        {"母馬一覧", "%d頭 ", ""},
        {"父馬一覧", "%d頭 ", ""},
        {"母馬一覧", "%d頭 ", ""},
        {"馬主一覧", "%d件 ", ""},
        {"生産地一覧", "%d件 ", ""},
        {"生産者一覧", "%d件 ", ""},
        {"競走馬名検索", "%d頭 ", "Search\\Name\\Horse"},
        {"騎手名検索", "%d人 ", "Search\\Name\\Jockey"},
        {"厩舎名検索", "%d人 ", "Search\\Name\\Stable"},
    };
    return texts[static_cast<int>(kind)];
}

std::vector<NameColumn> columns_of(NameListKind kind)
{
    // The two fixed columns take 48 + 36 = 84 pixels; the name column's width of 0 is a mark that
    // first_width works it out.
    auto person = [](const char *title) {
        return std::vector<NameColumn>{{title, false, 0}, {"所属", true, 48}, {"年齢", true, 36}};
    };
    switch (kind) {
    case NameListKind::kSire: return {{"馬名", false, 0}, {"年齢", true, 40}};
    case NameListKind::kStable:
    case NameListKind::kStableSearch: return person("調教師名");
    case NameListKind::kJockeySearch: return person("騎手名");
    case NameListKind::kHorseSearch: return {{"馬名", false, 0}, {"性齢", true, 40}};
    case NameListKind::kOwner: return {{"馬主名", false, 0}};
    case NameListKind::kBirthplace: return {{"生産地名", false, 0}};
    case NameListKind::kBreeder: return {{"生産者名", false, 0}};
    // Reached by kDam, kSireSire and kSireDam, whose EtcSource fills a name column only.
    default: return {{"馬名", false, 0}};
    }
}

std::unique_ptr<NameList::Source> source_of(ZHorseDB *db, NameListKind kind)
{
    switch (kind) {
    case NameListKind::kSire: return std::make_unique<SireSource>(db);
    case NameListKind::kStable:
    case NameListKind::kStableSearch: return std::make_unique<StableSource>(db);
    case NameListKind::kJockeySearch: return std::make_unique<JockeySource>(db);
    case NameListKind::kHorseSearch: return std::make_unique<HorseSource>(db);
    case NameListKind::kDam: return std::make_unique<EtcSource>(db, 2);
    case NameListKind::kSireSire: return std::make_unique<EtcSource>(db, 3);
    case NameListKind::kSireDam: return std::make_unique<EtcSource>(db, 4);
    case NameListKind::kOwner: return std::make_unique<EtcSource>(db, 5);
    // Breeder is 6 and birthplace 7, the reverse of their enumerator values, so a NameListKind
    // cannot simply be cast to this number.
    case NameListKind::kBreeder: return std::make_unique<EtcSource>(db, 6);
    case NameListKind::kBirthplace: return std::make_unique<EtcSource>(db, 7);
    // Each present enumerator has a case above. run and search use source_ without a null test, so
    // a new kind needs its own case.
    default: return nullptr;
    }
}

} // namespace

NameList::NameList(ZHorseDB *database, NameListKind kind)
    : kind_(kind), source_(source_of(database, kind)), columns_(columns_of(kind))
{}

// Defined here because unique_ptr needs the complete Source to delete it, and the header only
// declares that type.
NameList::~NameList() = default;

// Relies on the enum's order: the name searches stand last, from kHorseSearch on. A picker added
// after them would count as a search.
bool NameList::is_search() const { return kind_ >= NameListKind::kHorseSearch; }

std::string NameList::caption() const { return texts_of(kind_).caption; }

std::string NameList::count_text() const { return qv::format(texts_of(kind_).count, count_); }

std::string NameList::profile_section(NameListKind kind) { return texts_of(kind).section; }

// Leaves room for the scroll bar whether or not it shows. A client width of 255 with a bar of 16
// gives a person list 255 - 16 - 48 - 36 = 155; a list too narrow gives 0, not a negative width.
int NameList::first_width(int client_width, int scroll_bar_width) const
{
    int rest = client_width - scroll_bar_width;
    for (std::size_t i = 1; i < columns_.size(); ++i)
        rest -= columns_[i].width;
    return rest > 0 ? rest : 0;
}

int NameList::run()
{
    // Match 1 is what search passes for method 0. The EtcSource kinds drop both arguments.
    const int n = source_->run("", 1);
    count_ = n > 0 ? n : 0;
    return count_;
}

int NameList::search(const std::string &name, int method)
{
    const int n = source_->run(name, method + 1);
    // Keeps the count from going negative, as the row checks and the count text both use it.
    count_ = n > 0 ? n : 0;
    return count_;
}

std::string NameList::cell(int row, int column) const
{
    // Row numbers end at count_ - 1, so the row equal to the count is already outside. Refused
    // calls are not counted in cells_made_.
    if (row < 0 || row >= count_ || column < 0 || column >= static_cast<int>(columns_.size()))
        return "";
    ++cells_made_;
    return source_->cell(row, column);
}

std::string NameList::name(int row) const { return row >= 0 && row < count_ ? source_->name(row) : ""; }

std::string NameList::code(int row) const { return row >= 0 && row < count_ ? source_->code(row) : ""; }

// The position is the method number given to search and stored in the profile, so reordering these
// texts would change what a remembered method means.
std::vector<std::string> NameList::methods() { return {"前方一致", "後方一致", "完全一致", "ﾜｲﾙﾄﾞｶｰﾄﾞ"}; }

std::string NamePickTexts::search_button() { return "検索"; }
std::string NamePickTexts::cancel() { return "ｷｬﾝｾﾙ"; }

} // namespace qv::desk
