// ZSearchDetailRace: the detailed race search. Past races by a period of
// dates, a span of meetings at one place or a graded-race name, narrowed by
// distance, surface, course, age, class, payouts, pace, weather, going, field
// size and runner incidents; one ZRaceList row per race.
//
// Two ways to run it: execrace writes the conditions as a race search
// command and runs it at once (testing runner incidents itself and sorting
// the rows); setparam keeps them as a search condition that addparam can
// join with other searches' and search runs. The object also holds the
// graded-race name lists of the race-name condition and the twelve display
// texts of the last stored search.
//
// Bit sets of the condition records: each bit selects a value, several bits
// any of them; the value named "none" is no condition. Rows, blocks and
// arrays handed out stay the object's until the call that replaces them.
//
// The result holds the races' codes in row order; a row is made when it is
// first asked for (result), so that a result of ten years shows its first
// rows at once. execrace reads a row's columns with the other rows of its
// page of a hundred; the other ways make their rows from the race records
// their lookups return.
#ifndef QVMODEL_ZSEARCHDETAILRACE_H
#define QVMODEL_ZSEARCHDETAILRACE_H

#include "qvmodel/objects/ZRaceList.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
class GradedNames;
class RaceRows;
struct RaceConditions;
enum class Syntax;
} // namespace qv::model

// Place bits: 0x1 札幌 "08", 0x2 函館 "09", 0x4 福島 "06", 0x8 新潟 "07",
// 0x10 東京 "04", 0x20 中山 "05", 0x40 中京 "02", 0x80 京都 "00", 0x100 阪神
// "01", 0x200 小倉 "03"; 1023 all. Race selector: 0 every race, 1 to 12 that
// race, 100 the main race, 101 the last race.
union _tagZDetailRaceInfo {
    struct {
        int fromdate, todate; // yyyymmdd
        int place;            // place bits
        int race;             // race selector
    } date;                   // kind 0
    struct {
        int year;
        int place; // one place bit
        int fromkai, fromday, tokai, today;
        int race; // race selector
    } kaisai;     // kind 1
    struct {
        const char *name; // NUL-terminated
        int grade;        // 64 Ｇ３, 128 Ｇ２, 256 Ｇ１, other: none
    } racename;           // kind 2
};

struct _tagZDetailRaceDistEtc {
    int distfrom, distto; // metres; 0 none
    int surface;          // 1 芝, 2 ダ, 4 障; 7 none
    int course;           // 1 A, 2 B, 4 C, 8 D, 0x10 A1, 0x20 A2; 63 none
    int inout;            // 1 and 2: the inner/outer codes 0 and 1; -1 none
    int turn;             // 1, 2, 4: the turn codes 0, 1, 2; -1 none
};

struct _tagZDetailRaceAgeEtc {
    int age;       // 1 2歳, 2 3歳, 4 3歳以上, 8 4歳以上; 15 none
    int raceclass; // 1 新馬・未出走 .. 0x20 オープン, 0x40 Ｇ３, 0x80 Ｇ２, 0x100 Ｇ１; 511 none
};

// Payout ranges in yen (from, to) of 単勝, 複勝, 枠連, 馬連, ワイド, 馬単, ３連複; a
// pair with a 0 is no condition.
struct _tagZDetailRaceBetEtc {
    int pay[7][2];
};

struct _tagZDetailRacePaceEtc {
    int pace;    // 1 Ｈ, 2 Ｍ, 4 Ｓ; 7 none
    int weather; // 1 晴, 2 曇, 4 雨, 8 小雨, 0x10 雪, 0x20 風; 63 none
    int going;   // 1 良, 2 稍重, 4 重, 8 不良; 15 none
};

// Runner incidents: 0x1 a passing order of a wide position, 0x2 a horse
// number below its gate, 0x4 失格, 0x8 降着, 0x10 中止, 0x20 落馬, 0x100 取消,
// 0x200 除外; 0 or -1 none.

class ZSearchDetailRace {
public:
    explicit ZSearchDetailRace(ZHorseDB *database);
    virtual ~ZSearchDetailRace();
    ZSearchDetailRace(const ZSearchDetailRace &) = delete;
    ZSearchDetailRace &operator=(const ZSearchDetailRace &) = delete;

    // Loads the graded-race names once and selects grade 1 (Ｇ１) to 3; the
    // number of names, 0 when there are none, -1 on failure (1001, 1002,
    // 1004).
    virtual int execname(int grade);
    // Name i of the selected grade; "" when none is selected or out of range.
    virtual std::string getname(int i);
    // Runs the search at once; the records after info may be null. The number
    // of rows, 0 for none or a kind outside 0 to 2, -1 on failure. Reads only
    // the races' codes (and what the payout, class and age tests read).
    virtual int execrace(int kind, const _tagZDetailRaceInfo *info, const _tagZDetailRaceDistEtc *dist,
                         const _tagZDetailRaceAgeEtc *age, const _tagZDetailRaceBetEtc *bet,
                         const _tagZDetailRacePaceEtc *pace, int tosu, int incidents);
    // Keeps the search as a condition: 0, or -1 when it cannot be converted.
    virtual int setparam(int kind, const _tagZDetailRaceInfo *info, const _tagZDetailRaceDistEtc *dist,
                         const _tagZDetailRaceAgeEtc *age, const _tagZDetailRaceBetEtc *bet,
                         const _tagZDetailRacePaceEtc *pace, int tosu, int incidents);
    virtual _tagSCMD *getparam();
    // reset non-zero drops the kept condition first; then the given one is
    // copied, or joined to the kept one (a failed join keeps the kept one).
    virtual void addparam(_tagSCMD *condition, int reset);
    // Runs the kept condition: the number of rows (not sorted), 0, or -1.
    virtual int search();
    // The result rows of every runner of the rows' races; null without rows.
    virtual void *getothercode();
    // The race results of the last search (the argument has no effect).
    virtual _tagRACERMREC *getorgdata(int unused);
    // A block of the rows' race codes (12 bytes each); null without rows.
    virtual void *getorgdata();
    // The number of names of the selected grade; -1 when none is selected.
    virtual int getnamecount();
    // Rows for the races named by a block of result rows (the caller's).
    virtual int execracecds(void *resultrows);
    virtual int getracecount();
    // Row i, made when first asked for; null out of range, or when its races
    // cannot be read (1002) or the row made (1003).
    virtual ZRaceList *result(int i);
    virtual void delete_result(int i);
    // The rows' race codes one after another (12 bytes each); null without rows.
    virtual void *getcodelistptr();
    // The conditions of the last stored search as twelve display texts;
    // untouched when none is stored.
    virtual void getsearchstring(std::array<std::string, 12> &texts);
    virtual int get_list_cnt();
    // Rows for a block of race codes, which the object takes (not when it
    // fails with no database object or a closed one).
    virtual int setzoldata(_tagRACECODEREC *codes);

protected:
    virtual void deletevector();
    virtual void deleteracevector();

public:
    // "P=00&P=04" for place bits, in place-code order; "" for 1023 or none.
    virtual std::string setplace(int places);
    // The place code of one place bit; "" for any other value.
    virtual std::string getplacenum(int place);

    // The stored search, as the result totals read it: the kind (-1 none),
    // the first condition, and each further record or null when not given.
    int getkind() const { return kind_; }
    const _tagZDetailRaceInfo &getinfo() const { return info_; }
    const _tagZDetailRaceDistEtc *getdistetc() const { return has_dist_ ? &dist_ : nullptr; }
    const _tagZDetailRaceAgeEtc *getageetc() const { return has_age_ ? &age_ : nullptr; }
    const _tagZDetailRaceBetEtc *getbetetc() const { return has_bet_ ? &bet_ : nullptr; }
    const _tagZDetailRacePaceEtc *getpaceetc() const { return has_pace_ ? &pace_ : nullptr; }
    // The kept command string ("" before setparam).
    const std::string &getcommand() const { return command_; }

private:
    // The start of execrace and setparam: 1 with the command written and the
    // run rows dropped; else the result to return (0 for a kind outside 0 to
    // 2, the rows deleted; -1 with 1004 for a race name that is not plain).
    int begin(const qv::model::RaceConditions &c, qv::model::Syntax syntax, std::string &command);
    // A failure after the rows went: no rows, the name lists built again.
    int fail(int code);
    // Rows from a block of race results, held for them (sorted by date, then
    // race code); the number of rows, or -1 with 1003.
    int make_rows(std::shared_ptr<const qv::Block> races, bool sorted);
    void store(const qv::model::RaceConditions &c);
    // True when a runner of the race shows one of the incidents.
    bool keeps(qv::ConstRecord race, int incidents, bool *failed);
    qv::Block code_block() const;

    ZHorseDB *db;
    std::unique_ptr<qv::model::GradedNames> names_;
    std::unique_ptr<qv::model::RaceRows> rows_;
    std::unique_ptr<char[]> codelist_;
    qv::Block runrows_;
    qv::Block codes_;
    int kind_ = -1;
    _tagZDetailRaceInfo info_{};
    _tagZDetailRaceDistEtc dist_{};
    _tagZDetailRaceAgeEtc age_{};
    _tagZDetailRaceBetEtc bet_{};
    _tagZDetailRacePaceEtc pace_{};
    bool has_dist_ = false, has_age_ = false, has_bet_ = false, has_pace_ = false;
    std::string racename_;
    qv::Block kept_;
    std::string command_;
    std::shared_ptr<const qv::Block> races_;
};

#endif
