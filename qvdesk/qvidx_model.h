// The index window without widgets (private to qvdesk): the race card and
// the index library's results of its runners (IndexRace), the reading of a
// result and its past races within their fields, the title, the header
// page as tables, the print text, and the cells, keys and clicks of the
// detail grid (詳細) and the two index grids (指数, 上昇度). Texts CP932.
#ifndef QVDESK_QVIDX_MODEL_H
#define QVDESK_QVIDX_MODEL_H

#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/header_page.h"
#include "qvdesk/yosou_model.h"
#include "ZbGrid/grid_model.h"
#include "qvutil/qvutil.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZDenma;
class ZHorseDB;
class ZRaceHorse;
class ZSeiseki;

namespace qv::desk::qvidx {

inline constexpr int kBlockSize = 96;   // one index definition
inline constexpr int kResultSize = 460; // one runner: the head and five past races
inline constexpr int kPastRaces = 5;
inline constexpr std::int32_t kNoRise = INT32_MIN;

// One past race of a result as the window shows it. Its texts are read
// within their fields, so an unterminated text never runs into the next.
struct PastRace {
    std::string date, venue, course, going, place_mark, place, weight, margin;
    int index = -1; // negative: none
    int second = 0; // the figure shown in brackets
    int rise = kNoRise;
};

// One runner's result: the head the window filled and the library's tail.
struct Runner {
    int waku = 0, umaban = 0, kinryo = 0;
    std::string horsecode, horsename, jockeycode, jockeyname;
    int overall = -1;
    int rise = kNoRise;
    int count = 0; // past races that follow, 0 to 5
    PastRace past[kPastRaces];
};
Runner read_result(const char *result);

// Writes bytes 0 to 67 of a result from a runner of the card; the texts are
// cut at a character boundary inside their fields. special: no bracket.
void write_head(char *result, const ZRaceHorse &runner, bool special);

// The index name at byte 4 of the parameter block, read within the block.
std::string index_name(const char *block);

// The three-line summary of a past race, each line ending in a line feed.
std::string summary(const PastRace &p);

// The back colour of a past-race cell and the bar colour by the index class:
// 130 and over, 100 to 129, 90 to 99, below 90.
unsigned long index_back(int index);
unsigned long index_bar(int index);

// The past races of a horse: get_uma2racei in the window, a stand-in in
// tests. Null fails the load.
using PastLookup = void *(*)(const char *horse_code);

// The race card and the results of its runners. Card kinds: 0 ordinary,
// 1 made by the user, 2 a special-registration race.
class IndexRace {
public:
    explicit IndexRace(ZHorseDB &db, PastLookup lookup = nullptr);
    ~IndexRace();
    IndexRace(const IndexRace &) = delete;
    IndexRace &operator=(const IndexRace &) = delete;

    // Reads the card and every runner's past races and computes the index
    // of each with the block; false (nothing kept) when the card is not
    // found, a runner's past races cannot be read or memory runs out.
    bool load(int kind, const std::string &race_code, const void *block);
    // Computes every runner again with another block on the past races read.
    void recalculate(const void *block);

    ZDenma *card() const { return card_.get(); }
    int kind() const { return kind_; }
    bool user_card() const { return kind_ == 1; }
    bool special() const { return kind_ == 2; }
    const std::string &key() const { return key_; }
    const char *block() const { return block_.data(); }
    int runners() const { return count_; }
    const Runner &runner(int i) const { return runners_[static_cast<std::size_t>(i)]; }
    const char *result(int i) const { return &results_[static_cast<std::size_t>(i) * kResultSize]; }
    // '1' when the card's course begins with 芝, else '0'.
    int surface() const;

private:
    void calculate();

    ZHorseDB &db_;
    PastLookup lookup_;
    std::unique_ptr<ZDenma> card_;
    int kind_ = 0;
    std::string key_;
    std::array<char, kBlockSize> block_{};
    std::vector<qv::Block> past_;
    std::vector<char> results_;
    std::vector<Runner> runners_;
    int count_ = 0;
};

// The window title: the race name of a user card; else the dated label and
// the race name, or the label alone.
std::string title(const IndexRace &r);

// The header page and the print text of the frame (an empty line last);
// the tab texts and the line naming the tab printed.
std::vector<HeaderTable> header_tables(const IndexRace &r);
std::vector<std::string> print_text(const IndexRace &r);
std::vector<std::string> tab_texts();
std::string tab_print_line(int tab);

// The places of the race result for the 着順 column: an ordinary card only.
yosou::Places places_of(ZSeiseki *result, const IndexRace &r);

// The detail grid: 12 columns (+1 着順 when the result is shown), 5 frozen,
// three lines a row.
int detail_columns(const yosou::Places &p);
long detail_width(int col);
void detail_cell(const IndexRace &r, const yosou::Places &p, int row_id, int col, ZbGridCellQuery &q);
GridClick detail_click(const yosou::Places &p, const ZbGridClickInfo &info);

// The index grids: mode 0 the indexes (指数), 1 the rises (上昇度);
// 11 columns, 5 frozen, one line a row.
inline constexpr int kIndexColumns = 11;
long index_width(int col);
void index_cell(const IndexRace &r, int mode, int row_id, int col, ZbGridCellQuery &q);
GridClick index_click(const ZbGridClickInfo &info);

// The window's extended menu 141: 成績, 再計算.
std::vector<DenmaMenuItem> menu_items();

} // namespace qv::desk::qvidx

#endif
