// What the search classes share (namespace qv::model): the result rows made
// from a result block, the race rows made when asked, the kept condition of
// the entity searches and the graded-race name lists. Not part of the
// library's interface.
// Private to qvmodel and its tests.
#ifndef QVMODEL_SEARCH_INTERNAL_H
#define QVMODEL_SEARCH_INTERNAL_H

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

struct _tagSCMD;

namespace qv::model {

// Results of the command builders (search_commands.h): 0 written; 1004 a
// match kind outside 1 to 4 or a text that holds "&", "=" or ":" (it would
// add items to the command); -1 a birthplace name that names no birthplace
// (no report).
enum { kCommandBadArgument = 1004, kCommandNoBirthplace = -1 };

// Reports a failure on the database object (empty text, line 0), when there
// is one.
void report(ZHorseDB *db, int code);

// addparam of every search: reset non-zero drops the kept condition; then a
// copy of the given one is kept, or the AND of both (a failed join keeps the
// kept one). The given block stays the caller's.
void add_condition(Block &kept, const _tagSCMD *given, int reset);

// The rows of a search over the records of its result block, in record order,
// each made from the database object and its record (and any further
// constructor arguments).
template <class Row, class Rec> class ResultSet {
public:
    explicit ResultSet(ZHorseDB *database) : db_(database) {}

    // Installs a block, which the set takes: the old rows and block go (and
    // the run rows); an empty block leaves nothing and gives 0. A found result
    // clears the database object's error. A row that cannot be made leaves no
    // rows and no block: 1003 and -1.
    template <class... Extra> int install(void *block, Extra... extra)
    {
        rows_.clear();
        if (block != block_.get()) // the set's own block stays as it is
            block_.reset(block);
        runs_.reset();
        int n = record_size_of(block) == static_cast<int>(sizeof(Rec)) ? block_.count() : 0;
        if (n == 0) {
            block_.reset();
            return 0;
        }
        if (db_)
            db_->clearerror();
        try {
            rows_.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                rows_.emplace_back(db_, reinterpret_cast<const Rec *>(block_.record(i)), extra...);
        } catch (const std::bad_alloc &) {
            std::vector<Row>().swap(rows_);
            block_.reset();
            report(db_, 1003);
            return -1;
        }
        return n;
    }

    Row *row(int i) const { return i >= 0 && i < count() ? const_cast<Row *>(rows_.data() + i) : nullptr; }
    int count() const { return static_cast<int>(rows_.size()); }
    void *block() const { return block_.get(); }
    // Deletes the rows; the block stays.
    void clear_rows() { rows_.clear(); }

    // The run rows of the result, fetched once per installed result; null
    // without a result, or when the fetch fails (1002, tried again next time).
    void *runs(void *(*fetch)(const void *))
    {
        if (!block_)
            return nullptr;
        if (!runs_) {
            runs_.reset(fetch(block_.get()));
            if (!runs_)
                report(db_, 1002);
        }
        return runs_.get();
    }

protected:
    ZHorseDB *db_;

private:
    std::vector<Row> rows_;
    Block block_;
    Block runs_;
};

// The lookups of one entity kind.
struct EntityLookups {
    void *(*immediate)(const char *command);
    _tagSCMD *(*convert)(const char *command);
    void *(*kept)(const _tagSCMD *condition);
    void *(*runs)(const void *records);
    unsigned other_kind; // of get_otherdata
};

// The common part of the horse, sire, jockey and stable searches: the result
// set, the kept condition and the kept command string.
template <class Row, class Rec> class EntitySearch : public ResultSet<Row, Rec> {
public:
    EntitySearch(ZHorseDB *database, const EntityLookups &lookups) : ResultSet<Row, Rec>(database), lookups_(lookups) {}

    // True, with 1001 when there is a database object, when there is none or
    // it is closed: exec and setparam stop there.
    bool closed() const
    {
        if (db_ && db_->isinit())
            return false;
        report(db_, 1001);
        return true;
    }
    // The end of exec and setparam, given what the command builder returned:
    // the command run (or kept), -1 with 1004 for a bad argument, -1 without
    // a report for a command that cannot find anything.
    int execute(bool kept, int built, const std::string &command)
    {
        if (built == kCommandNoBirthplace)
            return -1;
        if (built != 0) {
            report(db_, 1004);
            return -1;
        }
        return kept ? keep(command) : run(command);
    }
    // Runs a command at once: the row count, or -1 with 1002 (the previous
    // result stays).
    int run(const std::string &command) { return install_found(lookups_.immediate(command.c_str())); }
    // Keeps a command as the condition: 0, or -1 with 1002 (the previous
    // condition stays).
    int keep(const std::string &command)
    {
        _tagSCMD *c = lookups_.convert(command.c_str());
        if (!c) {
            report(db_, 1002);
            return -1;
        }
        kept_.reset(c);
        command_ = command;
        return 0;
    }
    // Runs the kept condition; -1 without one (no report) or with 1002.
    int search()
    {
        if (!kept_)
            return -1;
        return install_found(lookups_.kept(condition()));
    }
    // The kept condition over the runner results ("&UDS=1" appended): 0, or
    // -1 without a kept command string or when it cannot be converted.
    int remake(int flag)
    {
        if (flag == 0)
            return 0;
        if (command_.empty())
            return -1;
        std::string extended = command_ + "&UDS=1";
        _tagSCMD *c = lookups_.convert(extended.c_str());
        if (!c)
            return -1;
        kept_.reset(c);
        command_ = std::move(extended);
        return 0;
    }
    void add(const _tagSCMD *given, int reset) { add_condition(kept_, given, reset); }
    // setzoldata of the jockey and stable searches: -1 without a database
    // object, 1001 while it is closed (the block is not taken); then the rows
    // go, and a null block is 1002 with the result block kept.
    int take(void *block)
    {
        if (!db_)
            return -1;
        if (!db_->isinit()) {
            report(db_, 1001);
            return -1;
        }
        this->clear_rows();
        return install_found(block);
    }
    // The entities the run rows of another search name.
    int execcd(const void *rows) { return install_found(get_otherdata(rows, lookups_.other_kind)); }
    void *othercode() { return this->runs(lookups_.runs); }

    _tagSCMD *condition() const { return static_cast<_tagSCMD *>(kept_.get()); }
    const std::string &command() const { return command_; }

private:
    int install_found(void *block)
    {
        if (!block) {
            report(db_, 1002);
            return -1;
        }
        return this->install(block);
    }

    using ResultSet<Row, Rec>::db_;
    EntityLookups lookups_;
    Block kept_;
    std::string command_;
};

// The rows of a race search's result, kept as race codes in row order, each
// row made when it is first asked for: a result grid asks for the few rows it
// shows, and a result of ten years holds tens of thousands. A row comes from
// a held block of race records, or, for a result taken as codes, is read with
// the other rows of its page (a hundred rows, one statement) with only the
// columns a row reads. A made row stays where it is until it is deleted or the
// rows are replaced.
class RaceRows {
public:
    static constexpr int kPage = 100;

    explicit RaceRows(ZHorseDB *database) : db_(database) {}

    // Rows read by code when asked: the race codes at the start of the
    // records, in their order, or by date and then code when sorted.
    void take_codes(const std::vector<const char *> &records, bool sorted);
    // Rows of the race records of a held block (the block is shared, so that
    // a search may hand its records out as well), in their order or sorted.
    void take_records(std::shared_ptr<const Block> races, bool sorted);
    void clear();

    int count() const { return static_cast<int>(codes_.size()); }
    // The 12-byte race code of row i (i in range).
    std::string_view code(int i) const { return {codes_[static_cast<std::size_t>(i)].data(), kCodeSize}; }
    // Row i, made now when it was not; null out of range, or when its page
    // cannot be read (1002; tried again next time) or made (1003). A race
    // gone from the database since the search gives a row of its code alone.
    ZRaceList *row(int i);
    void erase(int i);

private:
    static constexpr std::size_t kCodeSize = 12;
    using Code = std::array<char, kCodeSize>;

    void sort_rows();
    bool fill_page(int i);

    ZHorseDB *db_;
    std::vector<Code> codes_;
    std::vector<int> index_; // the record of each row in the held block
    std::vector<std::unique_ptr<ZRaceList>> rows_;
    std::shared_ptr<const Block> races_;
};

// The graded-race names of the race searches: the name block, loaded once,
// and a list per grade code '0' (Ｇ１), '1' (Ｇ２) and '2' (Ｇ３).
class GradedNames {
public:
    // execname of the race searches: -1 without a database object, 1001
    // closed, 1004 a grade outside 1 to 3, 1002 the names cannot be fetched;
    // 0 when there are none. The first load runs on_first_load (the search's
    // deletevector) before the lists are built; the lists are built from the
    // held block on every call, since a failed run may have emptied them.
    // The number of names of the grade.
    template <class F> int exec(ZHorseDB *db, int grade, F on_first_load)
    {
        if (!db)
            return -1;
        if (!db->isinit()) {
            report(db, 1001);
            return -1;
        }
        if (grade < 1 || grade > 3) {
            report(db, 1004);
            return -1;
        }
        int loaded = load();
        if (loaded < 0) {
            report(db, 1002);
            return -1;
        }
        if (!this->loaded())
            return 0;
        if (loaded == 1)
            on_first_load();
        rebuild();
        return select(grade);
    }

    // Loads the block when none is held: 1 loaded now (the lists are still
    // to be built), 0 held already or nothing to hold (the lookup gave no
    // names), -1 the lookup failed.
    int load();
    bool loaded() const { return static_cast<bool>(block_); }
    // Selects grade 1 to 3 (list 0 to 2); the number of names.
    int select(int grade);
    int selected() const { return selected_; }
    // -1 when no list is selected.
    int count() const;
    // Entry i of the selected list (33 bytes), or null.
    const char *entry(int i) const;
    // The name of entry i without trailing blanks; "" without an entry.
    std::string name(int i) const;
    // Empties the three lists; the block stays.
    void clear();
    // Builds the lists from the held block, each entry in block order under
    // its grade code (other codes left out).
    void rebuild();

private:
    Block block_;
    std::vector<const char *> lists_[3];
    int selected_ = -1;
};

} // namespace qv::model

#endif
