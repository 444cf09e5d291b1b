// The logic of the bet entry dialog (private to qvdesk), apart from its
// widgets: the ticket types a race offers and their betting styles, the two
// rows of number buttons and their limits, the expansion of a choice into
// single tickets, storing them in the ticket book, and the day's ticket list
// with its texts. Texts are CP932; includes no Qt header.
#ifndef QVDESK_BET_INPUT_MODEL_H
#define QVDESK_BET_INPUT_MODEL_H

#include "qvmodel/totals/ZBetRec.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class ZBet;
class ZDayRace;
class ZRaceList;

namespace qv::desk::bet {

// Ticket type indexes 0 to 6 (the ticket's type code less 1).
enum TypeIndex { kTansho, kFukusho, kWakuren, kUmaren, kWide, kUmatan, kSanrenpuku, kTypeCount };
inline constexpr int kMaxButtons = 18;
inline constexpr int kStakeMin = 1, kStakeMax = 9999; // units of 100 yen

// The name of a type index ("単勝" .. "３連複"); "" out of range.
std::string_view type_name(int type);
// The type indexes a race of runners offers: all seven, without 馬連 and
// ワイド for 8 runners or fewer.
std::vector<int> offered_types(int runners);
// The betting styles of a type, in list order.
std::vector<std::string_view> style_names(int type);
// Whether a style takes partners on the second row: 限定流し (style 3),
// ２着限定流し (馬単 style 5) and 馬単 通常 (first row 1着, second row 2着).
bool uses_second_row(int type, int style);

// What a click or a choice makes the dialog say (its message box); none for
// a click that keeps within the limits.
enum class Message {
    none,
    no_frame_sale,   // "枠番の発売はありません。"
    need_horse,      // "馬番を指定してください。" (単勝, 複勝)
    bad_choice,      // "馬(枠)番を正しく指定してください。"
    check_failed,    // "正しいデータを入力してください。"
    add_failed,      // "登録に失敗しました。"
    delete_failed,   // "削除に失敗しました。"
    rollback_failed, // "ロールバックに失敗しました。"
    assumed_card,    // a race of an assumed card takes no ticket
    stake_range,     // the stake is not a number from 1 to 9999
};
std::string_view message_text(Message m);

// The two rows of number buttons and "ｿﾞﾛ目" for a type, a style and the
// runners of a race. The dialog mirrors the checks and visibility after
// every call; indexes run from 0 (button "1").
class NumberButtons {
public:
    // Every button unchecked; the first row shows the runners (at most 8
    // frames for 枠連), the second row the same while the style uses it.
    void setup(int type, int style, int runners);
    // The user toggled first-row button i; a toggle that breaks the style's
    // limit is undone. The message to show, if any.
    Message click_first(int i);
    // The user toggled "ｿﾞﾛ目".
    Message click_zorome();
    // The user toggled second-row button i.
    void click_second(int i);

    bool first_checked(int i) const { return in(i) && first_[i]; }
    bool second_checked(int i) const { return in(i) && second_[i]; }
    bool first_shown(int i) const { return in(i) && i < shown_; }
    bool second_shown(int i) const;
    bool zorome_checked() const { return zorome_; }
    bool zorome_shown() const { return type_ == kWakuren && style_ == 0; }
    // The labels of the rows ("軸" / "相手", or "１着" / "２着"), shown only
    // while the second row is used.
    bool labels_shown() const { return uses_second_row(type_, style_); }
    std::string_view first_label() const;
    std::string_view second_label() const;

    // The checked numbers (from 1), ascending.
    std::vector<int> first() const;
    std::vector<int> second() const;
    int type() const { return type_; }
    int style() const { return style_; }
    int runners() const { return runners_; }

private:
    static bool in(int i) { return i >= 0 && i < kMaxButtons; }
    int checked_first() const;
    // Unchecks the partners that stand for an axis.
    void drop_axis_partners();
    bool axis_hides_partner(int i) const;

    int type_ = 0, style_ = 0, runners_ = 0, shown_ = 0;
    std::array<bool, kMaxButtons> first_{}, second_{};
    bool zorome_ = false;
};

// The single tickets of a choice (amount not set, sequence 0): type, style,
// first-row numbers A and second-row numbers B (ascending), "ｿﾞﾛ目", the
// runners. Message::none with the tickets, or the reason nothing is added.
Message expand(int type, int style, const std::vector<int> &a, const std::vector<int> &b, bool zorome, int runners,
               std::vector<ZBetRec> &tickets);

// Whether tickets can be stored on the race: an assumed race card's race
// (year below 1000) takes none.
bool storable_race(ZRaceList &race);

// Stores the tickets with the stake, checking each: the first refusal ends
// the run, those added before it stay. Message::none, check_failed or
// add_failed; added counts the stored tickets.
Message add_tickets(ZBet &book, ZRaceList &race, std::vector<ZBetRec> tickets, int stake, int &added);

// One ticket of the day's list.
struct BetEntry {
    int seq = 0;
    ZBetRec bet;
    double yosou = 0, low = 0, high = 0; // calc_yosou's units (10 yen)
    int day = 0, place = 0, race = 0, index = 0;
    std::string place_name;
    int race_no = 0;
};

// The tickets of every race of the day, highest sequence number first, and
// the sum of their stakes (units of 100 yen). False when a race's tickets
// could not be read (the entries read so far stay).
bool collect_day(ZBet &book, ZDayRace &day, int day_index, std::vector<BetEntry> &entries, long long &stake_sum);

// The texts of the list columns 場所, Ｒ, 種別, 買い目, 金額, 予想配当.
std::array<std::string, 6> entry_texts(const BetEntry &e);
// The estimate column alone.
std::string estimate_text(int type, double yosou, double low, double high);
// The day's total: "%d円 " of the sum × 100.
std::string total_text(long long stake_sum);
// The row selected after a refill: -1 without rows; 0 when none was before;
// the last row when the earlier one is past the end; else the earlier one.
int selection_after_refill(int previous, int rows);
// The day combo's text of a date text: without its first six bytes (the
// year "yyyy年").
std::string day_text(const std::string &date_text);
// "%2dＲ" of a race number (the race combo), "%dＲ" (the list).
std::string race_combo_text(int race_no);
std::string year_text(int year); // "%d年"
// The stake edit's text read as the stake: 1 to 9999, else -1.
int parse_stake(std::string_view text);

// The dialog's other texts.
std::string_view caption();          // "収支入力"
std::string_view label(int control); // the static texts by control id
std::string_view column_title(int column);
std::string_view zorome_text(); // "ｿﾞﾛ目"

} // namespace qv::desk::bet

#endif
