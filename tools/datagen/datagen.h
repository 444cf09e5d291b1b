// datagen: writes valid fixed-record data files of the import kinds, for
// tests, benchmarks and the demo (not part of the product).
//
// Contract:
// - Record builds one record of a kind's layout (qvstore/import/layouts/layouts.h):
//   blank-filled, fixed bytes in place, fields set by name. Misuse (an unknown
//   name, a text wider than its field, a number that does not fit) throws
//   std::invalid_argument: a fixture that cannot be written as asked must not
//   be written differently.
// - DataFileWriter writes records (or text lines) to a file through a
//   temporary file and a rename at close().
// - make_season builds a consistent synthetic season from a seed; equal
//   options give equal bytes on every machine (the generator has its own
//   random source and never uses the standard distributions).
// - write_season writes a season's data files, one set for the season or one
//   folder per race day, with the member names of the data service.
// Texts are CP932 bytes.
#ifndef TOOLS_DATAGEN_DATAGEN_H
#define TOOLS_DATAGEN_DATAGEN_H

#include "qvstore/import/layouts/layouts.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::datagen {

namespace layout = qv::store::layout;

// ---- Records -----------------------------------------------------------------

// The race key block of a race-keyed record.
struct RaceKey {
    std::string place; // 2 digits, "00" to "99"
    int year = 0;      // year of the meeting
    int kai = 0;       // meeting number
    int kaisai = 0;    // day of the meeting
    int race = 0;      // race number
    int date = 0;      // yyyymmdd

    std::string race_code() const; // place + date + race, 12 characters
};

class Record;

// A view of one block of a record (a training block, a past run).
class BlockRef {
public:
    BlockRef &text(std::string_view name, std::string_view value);
    BlockRef &num(std::string_view name, long long value, char pad = '0');
    // Bytes as they stand into field f of the block (a field of its layout).
    BlockRef &assign(const layout::Field &f, std::string_view bytes);
    // The race key block at the start of the block (past runs carry one).
    BlockRef &key(const RaceKey &k);

private:
    friend class Record;
    BlockRef(Record &r, const layout::Block &b, int index) : rec_(r), block_(b), index_(index) {}
    Record &rec_;
    const layout::Block &block_;
    int index_;
};

class Record {
public:
    explicit Record(const layout::RecordLayout &l);
    explicit Record(int kind); // the layout of the kind; throws for a kind without one

    // A text field: left-aligned, blank-padded, at most the field's width.
    Record &text(std::string_view name, std::string_view value);
    // A digit field: right-aligned, padded with pad ('0' or ' ').
    Record &num(std::string_view name, long long value, char pad = '0');
    // Blanks over a field.
    Record &blank(std::string_view name);
    Record &key(const RaceKey &k);
    BlockRef block(std::string_view name, int index);
    // Raw bytes at an offset, for fixtures of broken records.
    Record &put(int offset, std::string_view bytes);
    // Bytes as they stand into a field of the layout (a field copied from
    // another record), the rest of the field padded.
    Record &assign(const layout::Field &f, std::string_view bytes);

    // A field's bytes as they stand.
    std::string_view field(std::string_view name) const;
    const std::string &bytes() const { return bytes_; }
    const layout::RecordLayout &layout() const { return *layout_; }

private:
    friend class BlockRef;
    qv::Record view() { return qv::Record(bytes_.data()); }
    // Fields in the record's terms (a block's fields shifted to its place).
    void put_text(const layout::Field &f, std::string_view value);
    void put_num(const layout::Field &f, long long value, char pad);
    // The race key block of the record, or of block `index` of b.
    void put_key(const layout::Block *b, int index, const RaceKey &k);
    const layout::RecordLayout *layout_;
    std::string bytes_;
};

// Writes one data file: records or lines, replaced through a temporary file.
class DataFileWriter {
public:
    explicit DataFileWriter(std::string path);
    ~DataFileWriter(); // an unclosed writer leaves no file behind
    DataFileWriter(const DataFileWriter &) = delete;
    DataFileWriter &operator=(const DataFileWriter &) = delete;

    void add(const Record &r);
    void add_bytes(std::string_view bytes);
    // A text line of a code-master file, ended by CR LF.
    void add_line(std::string_view line);
    // Renames the temporary file into place; throws std::runtime_error when
    // writing failed.
    void close();
    std::size_t records() const { return count_; }

private:
    std::string path_, temp_;
    std::FILE *file_ = nullptr;
    std::size_t count_ = 0;
};

// Writes the records to path in one go.
void write_records(const std::string &path, std::span<const Record> records);

// ---- The synthetic season ---------------------------------------------------

// A small deterministic random source (splitmix64), the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int uniform(int lo, int hi); // lo..hi inclusive
    double unit();               // [0, 1)
    bool chance(double p) { return unit() < p; }
    template <class T> const T &pick(const std::vector<T> &v) { return v[uniform(0, int(v.size()) - 1)]; }

private:
    std::uint64_t state_;
};

struct Sire {
    std::string code, name;           // 7, up to 34 bytes
    std::string sire_code, sire_name; // the sire's sire
    std::string dam_code, dam_name;   // the sire's dam
    int birth_year = 0;
    std::string coat; // KEIROCD
};

// A jockey or a trainer.
struct Person {
    std::string code, name, short_name, kana; // 5, 32, 8, 48 bytes
    std::string touzai;                       // "1" west (Ritto), "2" east (Miho)
    std::string affiliation;                  // KISYOZOK / KYSYOZOK, 2 digits
    int birth = 0;
};

struct Jockey : Person {
    std::string stable_code; // BKKYUSCD: the stable the jockey belongs to, or blanks
    std::string apprentice;  // MINARAI: " " or "1" to "3"
    double skill = 0;
};

struct Stable : Person {
    std::string centre; // RTMKMM
};

struct Horse {
    std::string code, name;     // 7, up to 30 bytes
    std::string sex;            // SEIBET: "0" colt, "1" filly, "2" gelding
    int birth = 0;              // yyyymmdd
    std::string coat;           // KEIROCD
    std::string mark;           // UMAKICD, 2 characters
    std::string breeding_place; // SANTICD, 3 digits
    int sire = 0;               // index into Season::sires
    std::string dam_code, dam_name, dam_sire_code, dam_sire_name, dam_dam_code, dam_dam_name;
    std::string owner, owner_short, breeder, breeder_short;
    int stable = 0; // index into Season::stables
    double ability = 0;
    bool retired = false; // left racing (make_seasons): runs no more, in no file
};

struct Runner {
    int horse = 0, jockey = 0;
    int waku = 0, umaban = 0;
    int age = 0;
    int weight_carried = 0; // tenths of a kilogram (550 = 55.0 kg)
    int body_weight = 0, body_change = 0;
    bool blinkers = false;
    int odds = 0; // final win odds in tenths
    int forecast_odds = 0;
    int popularity = 0; // 1 = favourite
    int finish = 0;     // 1..n
    int time = 0;       // tenths of a second
    int last3f = 0;     // tenths of a second
    int corners[4] = {};
    std::string margin;            // lengths (2) and a fraction code (1); blanks for the winner
    std::uint64_t detail_seed = 0; // training notes and other details
    int training_arrow = 0;        // the first note's arrow under a planted edge, else 0 (drawn)
};

// Payouts of a race in yen per 100; horse numbers as in the runners.
struct Payout {
    std::vector<int> numbers; // 1 (win, place), 2 (pairs) or 3 (trio) numbers
    int yen = 0;
    int popularity = 0;
};

struct Payouts {
    std::vector<Payout> win, place, bracket, quinella, wide, exacta, trio;
};

struct Race {
    int day = 0; // index into Season::days
    RaceKey key;
    std::string weekday;                         // YOUBI, 2 characters
    std::string name, short_name;                // TOKU15 (may be empty), TOKU7
    std::string standing;                        // IPNTOK: "0" ordinary .. "3" graded
    std::string grade;                           // GRADE: " " none, "0" G1 .. "2" G3
    std::string jump;                            // HIRSYO: "0" flat, "1" jump
    std::string surface;                         // SHIBADA: "0" dirt, "1" turf
    std::string direction, inner, course_letter; // USA, UTISOTO, COURSE
    int distance = 0;
    std::string age_limit, age_band, condition; // NSEIGEN, JYONS, JYOKEN1 (5)
    std::string weight_rule, weight_rule_text;  // BEBAHNCD, BEBAHN
    std::string post_time;                      // HASOU "hh:mm"
    int prize[5] = {};                          // 1st to 5th, in 10,000 yen
    int added_prize = 0;                        // in 10,000 yen
    int edition = 0;                            // JUKAIS for named races
    std::string weather, going, pace;           // TENKI, BABA, PACE
    std::vector<Runner> runners;
    Payouts payouts;
    int card_mkdate = 0, forecast_mkdate = 0, final_mkdate = 0, result_mkdate = 0;
};

struct RaceDay {
    int date = 0;
    std::vector<int> races; // indices into Season::races, place by place
};

struct Comment {
    int race = 0, runner = 0;  // indices into Season::races and its runners
    std::string comment, memo; // up to 960 bytes each
    int mkdate = 0;
};

// Nominations for a graded race, announced two weeks before it.
struct SpecialRegistration {
    int race = 0;            // the race nominated for
    int announced_day = 0;   // index into Season::days
    std::vector<int> horses; // nominated horses, the race's runners first
};

struct SeasonOptions {
    std::uint64_t seed = 1;
    int year = 2025;
    int race_days = 96;       // Saturdays and Sundays from the first weekend
    int meetings_per_day = 3; // 1 to 3 courses a day
    int races_per_meeting = 12;
    int min_runners = 8, max_runners = 18;
    int jockeys = 140, stables = 200, sires = 60;
    int horses = 0; // 0: enough for about six runs a horse
    // Race days a horse rests after a run: from rest_min to rest_max (two
    // weekends by default; 6 to 14 spaces runs three to seven weeks apart,
    // and then a horse never runs before its rest is over: fields thin out
    // when too few horses are rested).
    int rest_min = 4, rest_max = 4;
    // A planted edge (0: none): each runner's first training note carries an
    // arrow of its own ("1" to "5", drawn apart from the season's random
    // stream), and a runner with the arrow "1" wins as if it were
    // (1 + training_edge) times as strong, which the market does not see. The
    // training-arrow item, which ranks the arrow "1" first, then carries real
    // information about the winner. Seasons without it are unchanged.
    double training_edge = 0;
};

struct Season {
    SeasonOptions options;
    std::vector<Sire> sires;
    std::vector<Jockey> jockeys;
    std::vector<Stable> stables;
    std::vector<Horse> horses;
    std::vector<RaceDay> days;
    std::vector<Race> races;
    std::vector<Comment> comments;
    std::vector<SpecialRegistration> specials;
    // The year before the season, run by the same rules over the same horses
    // (a year younger): their earlier careers. They reach the database as
    // past runs of the horse files and in the entities' totals only.
    std::vector<Race> history;
    std::vector<RaceDay> history_days;
    int horse_numbers = 0; // horse codes given out so far (1000001 on)

    std::size_t runner_count() const;
};

Season make_season(const SeasonOptions &options);
// Seasons one after another over one population, the first made by
// make_season: sires, jockeys and stables stay; every later season a crop of
// two-year-olds with new codes joins, and horses leave after two to five
// seasons (all at seven). Each later season's history is the season before
// it, so its horse files' past runs are that season's runs.
std::vector<Season> make_seasons(const SeasonOptions &first, int count);

// ---- Records of the season, by kind ------------------------------------------

Record race_card_record(const Season &s, const Race &r);                                 // kind 5
Record race_card_runner_record(const Season &s, const Race &r, const Runner &u);         // kind 12
Record odds_record(const Season &s, const Race &r, int kind);                            // kind 7 or 10
Record special_race_record(const Season &s, const SpecialRegistration &sp);              // kind 14
Record special_runner_record(const Season &s, const SpecialRegistration &sp, int index); // kind 15

// The odds texts of a race as the odds files carry them (TAN 90, WAKU 180,
// UMA01..UMA17), from the final (kind 10) or forecast (kind 7) win odds.
struct OddsTexts {
    std::string win, bracket;
    std::string pairs[17];
};
OddsTexts odds_texts(const Race &r, int kind);

// ---- Horses, sires, jockeys, stables, pedigrees, comments, code masters ------
// An entity file holds what is known before a day: a horse with its last five
// runs, a sire, jockey or stable with its totals over the runs of the season
// and its history before that day. The horse file serves kinds 0 and 9.

// One run: a race of the season or of its history, and a runner of it.
struct HorseRun {
    const Race *race = nullptr;
    const Runner *runner = nullptr;
};

// Every entity's totals over the runs before a date (season_entities.cpp).
struct Totals;
// The totals over the runs before `before` (yyyymmdd; 0: every run).
std::shared_ptr<const Totals> totals_before(const Season &s, int before);
// The horse's runs before that date, latest first.
const std::vector<HorseRun> &runs_of_horse(const Totals &t, int horse);

Record horse_record(const Season &s, const Totals &t, int horse, int mkdate);   // kinds 0 and 9
Record sire_record(const Season &s, const Totals &t, int sire, int mkdate);     // kind 1
Record jockey_record(const Season &s, const Totals &t, int jockey, int mkdate); // kind 2
Record stable_record(const Season &s, const Totals &t, int stable, int mkdate); // kind 3
Record pedigree_record(const Season &s, int horse, int mkdate);                 // kind 6
Record comment_record(const Season &s, const Comment &c);                       // kind 13
// The lines of a code-master file (kinds 16 to 22), without their line ends.
std::vector<std::string> code_master_lines(int kind);

// The sire and dam codes of an ancestor the season has no entity for (the
// parents of the sires' parents and of the dams' dams), and the name and
// birth year of any ancestor code: the same for a code wherever it stands.
std::pair<std::string, std::string> ancestor_parents(const std::string &code);
std::string ancestor_name(const std::string &code);

struct SeasonSlice;
class DataFileWriter;
// The writers of these kinds (rows of kind_writers()). A race day's files
// hold its runners' horses, pedigrees, sires, dam sires, jockeys and stables
// and its comments; the season's files every entity. The season's horse file
// holds a horse with an earlier career twice: as it stood before the season,
// then at its end. The code masters go with the season or its first day.
void write_horses(const SeasonSlice &slice, DataFileWriter &out);
void write_sires(const SeasonSlice &slice, DataFileWriter &out);
void write_jockeys(const SeasonSlice &slice, DataFileWriter &out);
void write_stables(const SeasonSlice &slice, DataFileWriter &out);
void write_pedigrees(const SeasonSlice &slice, DataFileWriter &out);
void write_comments(const SeasonSlice &slice, DataFileWriter &out);
template <int Kind> void write_code_master(const SeasonSlice &slice, DataFileWriter &out);

// Results: the race fields a result shares with its race card are the card's.
Record race_result_record(const Season &s, const Race &r);                    // kind 4
Record runner_result_record(const Season &s, const Race &r, const Runner &u); // kind 8
Record course_record_record(const Season &s, const Race &r);                  // kind 99

// ---- Season files ---------------------------------------------------------------

// What one data file of a slice of the season holds.
struct SeasonSlice {
    const Season &season;
    std::span<const int> races; // indices into Season::races
    int day = -1;               // the race day of a per-day slice, -1 for the season
};

// One kind's file: its member name and the function writing a slice.
struct KindWriter {
    int kind;
    const char *member;
    void (*write)(const SeasonSlice &slice, DataFileWriter &out);
};

// The kinds this library writes; add a kind with one row and one function.
std::span<const KindWriter> kind_writers();
const KindWriter *kind_writer(int kind);

// Writers of the result kinds (season_records_result.cpp).
void write_race_results(const SeasonSlice &slice, DataFileWriter &out);   // kind 4
void write_runner_results(const SeasonSlice &slice, DataFileWriter &out); // kind 8
void write_course_records(const SeasonSlice &slice, DataFileWriter &out); // kind 99

struct SeasonFileOptions {
    bool per_day = false;   // one folder per race day (yyyymmdd) instead of one set
    std::vector<int> kinds; // empty: every kind of kind_writers()
};

// Writes the files; returns the paths written.
std::vector<std::string> write_season(const Season &s, const std::string &folder,
                                      const SeasonFileOptions &options = {});

// ---- The real race data --------------------------------------------------------------

// The folder of the real race days (QV_REALDATA_DIR/jra-2026), and its day
// folders in date order; none when the real data is absent (tests then skip).
std::filesystem::path real_data_folder();
std::vector<std::filesystem::path> real_race_days();

// ---- Layout documentation ---------------------------------------------------------

// The Markdown tables of every layout of qvstore/import/layouts/layouts.h, as
// docs/records.md carries them.
std::string layouts_markdown();

} // namespace qv::datagen

#endif
