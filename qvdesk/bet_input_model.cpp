// The logic of the bet entry dialog: types, styles, the number buttons, the
// expansion of a choice into tickets, storing them and the day's list.
// Compiled as CP932: the literals below are the bytes the dialog shows.
#include "qvdesk/bet_input_model.h"

#include "qvmodel/objects/ZDayRace.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/totals/ZBet.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <climits>

namespace qv::desk::bet {

namespace {

// Style numbers are positions in the style_names list of the type, so the values tested here must
// move with those lists. 馬単 has six entries with its two limited styles at 3 and 5; the other
// types that have one keep it at 3.
bool is_limited(int type, int style)
{
    // 限定流し, １着限定流し and ２着限定流し: one or two axes on the first
    // row, their partners on the second.
    if (type == kUmatan)
        return style == 3 || style == 5;
    return type != kTansho && type != kFukusho && style == 3;
}

int frame_horses(int frame, int runners) { return qv::horses_in_bracket(frame, runners); }

// The record's type code is the index plus 1, so 馬単 (index 5) is stored as 6. The numbers are kept
// in the order given, which 馬単 needs because 2-5 and 5-2 are different bets; numbers a type does
// not use stay 0.
ZBetRec ticket(int type, int n1, int n2 = 0, int n3 = 0)
{
    ZBetRec r;
    r.type = type + 1;
    r.num1 = n1;
    r.num2 = n2;
    r.num3 = n3;
    return r;
}

// An unordered pair, smaller number first.
ZBetRec pair(int type, int x, int y) { return ticket(type, std::min(x, y), std::max(x, y)); }

// Sorting gives the same three horses one record whatever order they were picked in: axes 7 and 3
// with partner 5 become 3-5-7.
ZBetRec trio(int type, int x, int y, int z)
{
    int v[3] = {x, y, z};
    std::sort(v, v + 3);
    return ticket(type, v[0], v[1], v[2]);
}

bool contains(const std::vector<int> &v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

std::string_view type_name(int type)
{
    static constexpr std::string_view names[] = {"単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "３連複"};
    return type >= 0 && type < kTypeCount ? names[type] : std::string_view();
}

// Where two types are left out, a position in this list is no longer the type index: for 8 runners
// the result is 0, 1, 2, 5, 6, so position 3 is 馬単 (5). Callers must take the value, not the
// position.
std::vector<int> offered_types(int runners)
{
    std::vector<int> types;
    for (int t = 0; t < kTypeCount; ++t)
        if (runners > 8 || (t != kUmaren && t != kWide))
            types.push_back(t);
    return types;
}

// The position in each list is the style number that is_limited, NumberButtons and expand test
// for, so reordering or inserting an entry changes what a choice buys.
std::vector<std::string_view> style_names(int type)
{
    switch (type) {
    case kTansho:
    case kFukusho: return {"通常"};
    case kUmatan: return {"通常", "ボックス", "１着総流し", "１着限定流し", "２着総流し", "２着限定流し"};
    case kWakuren:
    case kUmaren:
    case kWide:
    case kSanrenpuku: return {"通常", "ボックス", "総流し", "限定流し"};
    default: return {};
    }
}

bool uses_second_row(int type, int style) { return is_limited(type, style) || (type == kUmatan && style == 0); }

std::string_view message_text(Message m)
{
    switch (m) {
    case Message::none: return "";
    case Message::no_frame_sale: return "枠番の発売はありません。";
    case Message::need_horse: return "馬番を指定してください。";
    case Message::bad_choice: return "馬(枠)番を正しく指定してください。";
    case Message::check_failed: return "正しいデータを入力してください。";
    case Message::add_failed: return "登録に失敗しました。";
    case Message::delete_failed: return "削除に失敗しました。";
    case Message::rollback_failed: return "ロールバックに失敗しました。";
    case Message::assumed_card: return "想定出馬表のレースには馬券を登録できません。";
    case Message::stake_range: return "1 から 9999 までの整数を入力してください。";
    }
    return "";
}

// ---- The number buttons ---------------------------------------------------------

void NumberButtons::setup(int type, int style, int runners)
{
    type_ = type;
    style_ = style;
    // The clamp keeps shown_ within the button arrays: 20 runners count as 18 and a negative
    // number as 0. It must come before the next line, which reads runners_.
    runners_ = std::clamp(runners, 0, kMaxButtons);
    shown_ = type == kWakuren ? std::min(runners_, 8) : runners_;
    // Checks of the previous type or style are dropped, as they may break the limits of the new
    // one.
    first_.fill(false);
    second_.fill(false);
    zorome_ = false;
}

int NumberButtons::checked_first() const { return static_cast<int>(std::count(first_.begin(), first_.end(), true)); }

// Takes a button index from 0, while frames count from 1, hence i + 1 below. The index is not
// tested here; second_shown does that before it calls.
bool NumberButtons::axis_hides_partner(int i) const
{
    if (!is_limited(type_, style_) || !first_[i])
        return false;
    // A frame of two or more horses may pair with itself.
    return type_ != kWakuren || frame_horses(i + 1, runners_) < 2;
}

bool NumberButtons::second_shown(int i) const
{
    return in(i) && i < shown_ && uses_second_row(type_, style_) && !axis_hides_partner(i);
}

// Called after a first-row click, since a new axis can hide a partner that is already checked.
// Left alone, that check would come back once the axis is released.
void NumberButtons::drop_axis_partners()
{
    for (int i = 0; i < kMaxButtons; ++i)
        if (!second_shown(i))
            second_[i] = false;
}

// The toggle is made first and counted with the others, then taken back if the count passes the
// limit of the type and style. Unchecking is not limited.
Message NumberButtons::click_first(int i)
{
    if (!first_shown(i))
        return Message::none;
    first_[i] = !first_[i];
    const bool checked = first_[i];
    const int k = checked_first();
    Message message = Message::none;
    int limit = kMaxButtons; // ボックス: any number
    switch (type_) {
    case kTansho:
    case kFukusho:
        // These two types act like radio buttons: checking a horse clears the others. Clicking the
        // checked horse clears it and leaves none, which expand answers with need_horse.
        if (checked)
            for (int j = 0; j < kMaxButtons; ++j)
                first_[j] = j == i;
        break;
    case kWakuren:
        // With ｿﾞﾛ目 on, only one frame may be checked, and it needs two horses. The message is for
        // the first frame only (k == 1), where limit 0 makes the test below undo the click; a
        // second frame is undone by limit 1 without a message.
        if (style_ == 0 && zorome_) {
            limit = 1;
            if (checked && k == 1 && frame_horses(i + 1, runners_) < 2) {
                message = Message::no_frame_sale;
                limit = 0;
            }
        } else if (style_ != 1) {
            // 通常 takes the two frames of the pair; both 流し styles take a single axis.
            limit = style_ == 0 ? 2 : 1;
        }
        break;
    case kUmaren:
    case kWide:
        if (style_ != 1)
            limit = style_ == 0 ? 2 : 1;
        break;
    case kUmatan:
        // 通常 also takes one horse here, the winner, because its second place is picked on the
        // second row.
        if (style_ != 1)
            limit = 1;
        break;
    case kSanrenpuku:
        // 通常 takes the three horses of the ticket, the 流し styles two axes.
        if (style_ != 1)
            limit = style_ == 0 ? 3 : 2;
        break;
    default: break;
    }
    // Example: a third horse in 馬連 通常 makes k 3 against a limit of 2, so the new check is removed
    // and the first two stay.
    if (checked && k > limit)
        first_[i] = false;
    drop_axis_partners();
    return message;
}

// Switching off is accepted at once. Switching on is taken back silently when two frames are
// checked, and with a message when the one frame has fewer than two horses. With no frame checked
// it stays on, and click_first tests the frame picked later.
Message NumberButtons::click_zorome()
{
    if (!zorome_shown())
        return Message::none;
    zorome_ = !zorome_;
    if (!zorome_)
        return Message::none;
    const std::vector<int> a = first();
    if (a.size() > 1) {
        zorome_ = false;
    } else if (a.size() == 1 && frame_horses(a.front(), runners_) < 2) {
        zorome_ = false;
        return Message::no_frame_sale;
    }
    return Message::none;
}

void NumberButtons::click_second(int i)
{
    if (!second_shown(i))
        return;
    second_[i] = !second_[i];
    // Only 馬単 通常 is held to one second place. Another click is refused rather than moving the
    // choice, so the old number must be unchecked first.
    const bool single = type_ == kUmatan && style_ == 0;
    if (single && second_[i] && std::count(second_.begin(), second_.end(), true) > 1)
        second_[i] = false;
}

std::string_view NumberButtons::first_label() const { return type_ == kUmatan && style_ == 0 ? "１着" : "軸"; }
std::string_view NumberButtons::second_label() const { return type_ == kUmatan && style_ == 0 ? "２着" : "相手"; }

// The index order of the loop makes the result ascending, which expand relies on for the order of
// its tickets.
std::vector<int> NumberButtons::first() const
{
    std::vector<int> v;
    for (int i = 0; i < kMaxButtons; ++i)
        if (first_checked(i) && first_shown(i))
            v.push_back(i + 1);
    return v;
}

std::vector<int> NumberButtons::second() const
{
    std::vector<int> v;
    for (int i = 0; i < kMaxButtons; ++i)
        if (second_checked(i) && second_shown(i))
            v.push_back(i + 1);
    return v;
}

// ---- The tickets of a choice ----------------------------------------------------

Message expand(int type, int style, const std::vector<int> &a, const std::vector<int> &b, bool zorome, int runners,
               std::vector<ZBetRec> &tickets)
{
    // Cleared before any test, so a refused choice leaves no tickets of an earlier one.
    tickets.clear();
    const std::size_t na = a.size();
    // Each pair once, n(n-1)/2 in all: 1, 4, 6 gives 1-4, 1-6 and 4-6. No number meets itself, so
    // a 枠連 box holds no ｿﾞﾛ目.
    auto pairs_of_a = [&] {
        for (std::size_t i = 0; i < na; ++i)
            for (std::size_t j = i + 1; j < na; ++j)
                tickets.push_back(pair(type, a[i], a[j]));
    };
    switch (type) {
    case kTansho:
    case kFukusho:
        if (na != 1)
            return Message::need_horse;
        tickets.push_back(ticket(type, a[0]));
        return Message::none;
    case kWakuren: {
        const int frames = std::min(runners, 8);
        // Pairs the axis x with frame f, skipping x with itself unless that frame has two horses
        // to fill both places.
        auto with = [&](int x, int f) {
            if (f != x || frame_horses(x, runners) >= 2)
                tickets.push_back(pair(type, x, f));
        };
        if (style == 0 && na == 2 && !zorome) {
            tickets.push_back(pair(type, a[0], a[1]));
        } else if (style == 0 && na == 1 && zorome) {
            if (frame_horses(a[0], runners) < 2)
                return Message::no_frame_sale;
            tickets.push_back(pair(type, a[0], a[0]));
        } else if (style == 1 && na >= 2) {
            pairs_of_a();
        } else if (style == 2 && na == 1) {
            // With 8 frames this gives 8 tickets when the axis frame has two or more horses, else
            // 7.
            for (int f = 1; f <= frames; ++f)
                with(a[0], f);
        } else if (style == 3 && na == 1 && !b.empty()) {
            for (int f : b)
                with(a[0], f);
        }
        break;
    }
    case kUmaren:
    case kWide:
        if (style == 0 && na == 2) {
            tickets.push_back(pair(type, a[0], a[1]));
        } else if (style == 1 && na >= 2) {
            pairs_of_a();
        } else if (style == 2 && na == 1) {
            for (int h = 1; h <= runners; ++h)
                if (h != a[0])
                    tickets.push_back(pair(type, a[0], h));
        } else if (style == 3 && na == 1 && !b.empty()) {
            for (int h : b)
                if (h != a[0])
                    tickets.push_back(pair(type, a[0], h));
        }
        break;
    case kUmatan:
        if (style == 0 && na == 1 && b.size() == 1) {
            tickets.push_back(ticket(type, a[0], b[0]));
        } else if (style == 1 && na >= 2) {
            // Both orders are separate tickets, so a box of n horses makes n(n-1): 2 and 5 give
            // 2-5 and 5-2.
            for (int x : a)
                for (int y : a)
                    if (x != y)
                        tickets.push_back(ticket(type, x, y));
        } else if ((style == 2 || style == 4) && na == 1) {
            // The axis is the winner in style 2 and the second horse in style 4. Ten runners give
            // 9 tickets either way.
            for (int h = 1; h <= runners; ++h)
                if (h != a[0])
                    tickets.push_back(style == 2 ? ticket(type, a[0], h) : ticket(type, h, a[0]));
        } else if ((style == 3 || style == 5) && na == 1 && !b.empty()) {
            for (int h : b)
                if (h != a[0])
                    tickets.push_back(style == 3 ? ticket(type, a[0], h) : ticket(type, h, a[0]));
        }
        break;
    case kSanrenpuku:
        // Both styles take every set of three: three horses make 1 ticket, four make 4.
        if ((style == 0 || style == 1) && na >= 3) {
            for (std::size_t i = 0; i < na; ++i)
                for (std::size_t j = i + 1; j < na; ++j)
                    for (std::size_t k = j + 1; k < na; ++k)
                        tickets.push_back(trio(type, a[i], a[j], a[k]));
        } else if (style == 2 && na == 2) {
            // Both axes are passed over, so 10 runners give 8 tickets.
            for (int h = 1; h <= runners; ++h)
                if (!contains(a, h))
                    tickets.push_back(trio(type, a[0], a[1], h));
        } else if (style == 3 && na == 2 && !b.empty()) {
            for (int h : b)
                if (!contains(a, h))
                    tickets.push_back(trio(type, a[0], a[1], h));
        }
        break;
    default: break;
    }
    // A choice that fits no branch, such as one horse in 馬連 通常, arrives here with no tickets, as
    // does a partner list holding nothing but the axis.
    return tickets.empty() ? Message::bad_choice : Message::none;
}

bool storable_race(ZRaceList &race)
{
    // The length and digit tests come before the year is cut out and converted. A year of 0999 is
    // refused, 1000 accepted.
    const std::string code = race.getcode();
    // The year of a race code: bytes 2 to 5.
    return code.size() == 12 && qv::all_digits(code) && qv::to_int(code.substr(2, 4)) >= 1000;
}

Message add_tickets(ZBet &book, ZRaceList &race, std::vector<ZBetRec> tickets, int stake, int &added)
{
    added = 0;
    if (!storable_race(race))
        return Message::assumed_card;
    // The vector was passed by value, so the sequence number and stake go into this function's own
    // tickets. If the second of three is refused, added is 1 and the third is not tried.
    for (ZBetRec &t : tickets) {
        t.seq = 0;
        t.amount = stake;
        if (book.check_record(&race, &t) < 0)
            return Message::check_failed;
        if (book.add_record(&race, &t) != 0)
            return Message::add_failed;
        ++added;
    }
    return Message::none;
}

// ---- The day's list -------------------------------------------------------------

bool collect_day(ZBet &book, ZDayRace &day, int day_index, std::vector<BetEntry> &entries, long long &stake_sum)
{
    entries.clear();
    stake_sum = 0;
    bool ok = true;
    // A failed search breaks the inner loop, and ok then ends this one too. The entries read until
    // then are still sorted and returned, with the stake sum matching them.
    for (int i = 0; i < day.getplacecount() && ok; ++i) {
        const std::string place = book.getplace(day_index, i);
        for (int j = 0; j < day.getracecount(i); ++j) {
            ZRaceList *race = day.list(i, j);
            if (!race)
                continue;
            const int n = book.search_record(race);
            if (n < 0) {
                ok = false;
                break;
            }
            // k counts within the search just made for this race. It is kept as e.index, because
            // the sort below changes the entry's place in the list.
            for (int k = 0; k < n; ++k) {
                BetEntry e;
                e.bet = *book.getrecord(k);
                e.seq = e.bet.seq;
                e.day = day_index;
                e.place = i;
                e.race = j;
                e.index = k;
                e.place_name = place;
                e.race_no = race->getno();
                // INT_MAX stands for no estimate: whatever calc_yosou leaves at it is shown as
                // dashes by estimate_text.
                int low = INT_MAX, high = INT_MAX;
                ZBetRec copy = e.bet;
                e.yosou = book.calc_yosou(race, &copy, &low, &high);
                e.low = low;
                e.high = high;
                stake_sum += e.bet.amount;
                entries.push_back(std::move(e));
            }
        }
    }
    // The stable sort keeps entries with equal sequence numbers in the order of place, race and
    // record.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BetEntry &x, const BetEntry &y) { return x.seq > y.seq; });
    return ok;
}

// The type here is the ticket's code from 1, not the index, hence the + 1 in the comparison below.
std::string estimate_text(int type, double yosou, double low, double high)
{
    if (yosou < 0 || yosou >= INT_MAX)
        return "------";
    if (type == kFukusho + 1 || type == kWide + 1) {
        if (low < 0 || low >= INT_MAX || high < 0 || high >= INT_MAX)
            return "------";
        // The estimates count 10 yen each: 12 and 34 read "120-   340", the upper one padded to
        // six places.
        return qv::format("%.0f-%6.0f", low * 10, high * 10);
    }
    return qv::format("%.0f", yosou * 10);
}

std::array<std::string, 6> entry_texts(const BetEntry &e)
{
    const ZBetRec &b = e.bet;
    std::string numbers;
    // Codes 1 and 2 bet on one number, 3 to 6 on two, and the last type on three. Two-place
    // padding lines the column up: 3 and 12 read " 3-12".
    if (b.type <= 2)
        numbers = qv::format("%2d", b.num1);
    else if (b.type <= 6)
        numbers = qv::format("%2d-%2d", b.num1, b.num2);
    else
        numbers = qv::format("%2d-%2d-%2d", b.num1, b.num2, b.num3);
    return {e.place_name,
            qv::format("%dＲ", e.race_no),
            std::string(type_name(b.type - 1)),
            numbers,
            qv::format("%lld", static_cast<long long>(b.amount) * 100),
            estimate_text(b.type, e.yosou, e.low, e.high)};
}

std::string total_text(long long stake_sum) { return qv::format("%lld円 ", stake_sum * 100); }

// Example: with the last of five rows (index 4) deleted, four remain and the selection moves to 3.
int selection_after_refill(int previous, int rows)
{
    if (rows <= 0)
        return -1;
    if (previous < 0)
        return 0;
    return previous >= rows ? rows - 1 : previous;
}

std::string day_text(const std::string &date_text) { return date_text.size() > 6 ? date_text.substr(6) : ""; }
std::string race_combo_text(int race_no) { return qv::format("%2dＲ", race_no); }
std::string year_text(int year) { return qv::format("%d年", year); }

// Outer spaces are dropped, then only digits pass: " 25 " gives 25, while "-5", "2.5" and "0" give
// -1.
int parse_stake(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!qv::all_digits(text, 4))
        return -1;
    const int v = qv::to_int(text);
    return v >= kStakeMin && v <= kStakeMax ? v : -1;
}

// ---- The dialog's texts ---------------------------------------------------------

std::string_view caption() { return "収支入力"; }
std::string_view zorome_text() { return "ｿﾞﾛ目"; }

std::string_view label(int control)
{
    switch (control) {
    case 1060: return "00円";
    case 1076: return "追加";
    case 1077: return "削除";
    case 1078: return "全削除";
    case 1: return "OK";
    case 2: return "閉じる";
    case 1041: return "種別";
    case 1038: return "方式";
    case 1045: return "年";
    case 1046: return "開催日";
    case 1047: return "場所";
    case 1048: return "レース";
    default: return "";
    }
}

// The titles must stay in the order in which entry_texts returns its six texts.
std::string_view column_title(int column)
{
    static constexpr std::string_view titles[] = {"場所", "Ｒ", "種別", "買い目", "金額", "予想配当"};
    return column >= 0 && column < 6 ? titles[column] : std::string_view();
}

} // namespace qv::desk::bet
