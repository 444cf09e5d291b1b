// The race-card window's command rules and the race pick's day texts.
#include "qvdesk/denma_rules.h"

#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>

namespace qv::desk {

// Turns plain values and a loaded card into decisions, command texts and display texts; no
// function here keeps state between calls. The small rules map a race code, runner count, pace or
// going to what a command needs. denma_print_header and denma_header_tables present the same card
// twice, as fixed-width text lines and as table cells, and both branch on card.kind, so a change
// to the card's header usually concerns both. The rest supplies the menu and the dialog texts.
std::optional<std::string> adjacent_race(const std::string &code, int step)
{
    if (code.size() != qv::RaceCode::kSize)
        return std::nullopt;
    // Only the race number changes; the rest of the code is kept, so the step stays within the
    // same meeting and day. Race 11 with step 1 gives 12, while race 12 with step 1 gives 13 and
    // is refused below.
    const int n = mui(code.c_str() + qv::RaceCode::RACE.off, qv::RaceCode::RACE.width) + step;
    if (n < 1 || n > 12)
        return std::nullopt;
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    std::string next = code;
    next.replace(qv::RaceCode::RACE.off, qv::RaceCode::RACE.width, b);
    return next;
}

// The limits are 32 and 99: 32 runners go ahead, 33 to 98 ask first, and 99 or more are refused.
// The refusal is tested first because such a count would also pass the test for asking.
PredictRule predict_rule(int runners)
{
    if (runners >= 99)
        return PredictRule::refuse;
    return runners > 32 ? PredictRule::ask : PredictRule::go;
}

// The kind follows the code as one digit; kinds 0 and 1 both give 0.
std::string predict_text(const std::string &code, int card_kind) { return code + (card_kind == 2 ? "2" : "0"); }

// Here the kind stands before the code, unlike in predict_text, and kind 1 keeps its own digit. A
// kind outside 0 to 2 is sent as 0, so the prefix is one digit for any input.
std::string index_text(const std::string &code, int card_kind)
{
    return std::string(1, static_cast<char>('0' + (card_kind >= 0 && card_kind <= 2 ? card_kind : 0))) + code;
}

// The letters compared are full-width; a half-width letter or an empty pace falls through to 3.
int pace_class(const std::string &pace)
{
    if (pace == "Ｈ")
        return 0;
    if (pace == "Ｍ")
        return 1;
    return pace == "Ｓ" ? 2 : 3;
}

// Packs the going into the low 16 bits and the pace into the next 16: going 1 and pace 2 give
// 0x20001. The masks keep a negative going from spilling into the pace, and the unsigned cast
// keeps the shift from overflowing an int.
long predict_param(int going, int pace)
{
    return static_cast<long>((static_cast<unsigned long>(pace & 0xFFFF) << 16) | (going & 0xFFFF));
}

// Month and day come as one number: 1225 splits into 12 and 25, and 105 into 1 and 5.
std::string day_text(int month_day)
{
    const int month = month_day / 100, day = month_day % 100;
    return ZUtil::getzennum(month) + "月" + ZUtil::getzennum(day) + "日";
}

namespace {

// The first snprintf only measures, the second writes into a buffer with one extra byte for the
// terminator, and resize then drops that byte. A failed measurement gives an empty string.
// Arguments pass through C varargs, so strings must come in as c_str().
template <class... A> std::string format(const char *f, A... a)
{
    const int n = std::snprintf(nullptr, 0, f, a...);
    std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(s.data(), s.size(), f, a...);
    s.resize(static_cast<std::size_t>(std::max(n, 0)));
    return s;
}

} // namespace

// Kind 0 gets the full header with pace, records and prizes. The other kinds stop after the going
// line, or before it when totals is set. A blank line closes the header on each path.
std::vector<std::string> denma_print_header(const ZDenma &card, int going, bool totals)
{
    std::vector<std::string> lines = {totals ? "出馬表集計" : "出馬表", " "};
    const int count = card.gethorsecount();
    const char *const sale = card.maeuri ? "前売りあり" : "";
    const std::string full =
        format("  %s %s %s %d頭", card.datetext.c_str(), card.conditions.c_str(), card.course.c_str(), count);
    if (card.kind == 0) {
        if (!card.racename.empty())
            lines.push_back(
                format("  %s %s 発走 %s %s", card.kaisai.c_str(), card.racename.c_str(), card.hasou.c_str(), sale));
        else
            lines.push_back(format("  %s 発走 %s %s", card.kaisai.c_str(), card.hasou.c_str(), sale));
        lines.push_back(full);
    } else if (card.kind == 1) {
        lines.push_back(format("  %s %s", card.kaisai.c_str(), card.racename.c_str()));
        lines.push_back(format("  %s %d頭", card.course.c_str(), count));
    } else {
        lines.push_back(card.racename.empty() ? format("  %s", card.kaisai.c_str())
                                              : format("  %s %s", card.kaisai.c_str(), card.racename.c_str()));
        lines.push_back(full);
    }
    lines.push_back("");
    if (totals && card.kind != 0)
        return lines;
    static const char *const kGoing[] = {"  馬場　: 良   ", "  馬場　: 稍重 ", "  馬場　: 重   ", "  馬場　: 不良 "};
    // With totals the going is left out, and a kind 0 line then holds only the pace and the
    // estimated times. A going outside 0 to 3 is printed as the last entry.
    std::string g = totals ? "" : kGoing[going >= 0 && going <= 3 ? going : 3];
    if (card.kind == 0)
        g += format("ペース:%s  推定タイム: 良 %s 重 %s", card.pace.c_str(), card.stimer.c_str(), card.stimeo.c_str());
    lines.push_back(g);
    lines.push_back("");
    if (card.kind != 0)
        return lines;
    // The first record prints its own label; the next two have theirs in the format strings and
    // add the place at the end.
    const ZTimeRecord &c = card.records[0];
    if (c.exist)
        lines.push_back(format("  %-14s: %-6s %-30s %-4s %-8s %s", c.label.c_str(), c.time.c_str(), c.horse.c_str(),
                               c.weight.c_str(), c.jockey.c_str(), c.date.c_str()));
    static const char *const kRecordLines[] = {"  ＪＲＡレコード: %-6s %-30s %-4s %-8s %-14s %s",
                                               "  レースレコード: %-6s %-30s %-4s %-8s %-14s %s"};
    for (int i = 1; i < 3; ++i) {
        const ZTimeRecord &r = card.records[i];
        if (r.exist)
            lines.push_back(format(kRecordLines[i - 1], r.time.c_str(), r.horse.c_str(), r.weight.c_str(),
                                   r.jockey.c_str(), r.date.c_str(), r.place.c_str()));
    }
    lines.push_back("");
    // The amounts share one width, at least 12 and wider when a prize text has more bytes, so they
    // line up on the right.
    std::size_t w = 12;
    for (const std::string &p : card.prizes)
        w = std::max(w, p.size());
    static const char *const kLabels[] = {"賞金  １着:", "２着:", "３着:", "４着:", "５着:"};
    for (int i = 0; i < 5 && !card.prizes[i].empty(); ++i) {
        // The format is built in two steps: with w = 12 the doubled percent sign leaves %12s in f,
        // which the next line fills with the amount. The label becomes part of that format, so it
        // must hold no percent sign.
        const std::string f = format("  %11s %%%ds", kLabels[i], static_cast<int>(w));
        lines.push_back(format(f.c_str(), card.prizes[i].c_str()));
    }
    lines.push_back("");
    return lines;
}

// The race table comes first for each kind and the pace table only for kind 0. Records and prizes
// depend on the card's data, not on its kind as in the print header.
std::vector<HeaderTable> denma_header_tables(const ZDenma &card)
{
    std::vector<HeaderTable> out;
    const std::string name = card.racename.empty() ? " " : card.racename;
    HeaderTable race{0, true, 2, {16, 36, 10, 10}, {}};
    if (card.kind == 0) {
        race.cells.push_back({0, 0, 0, card.kaisai});
        race.cells.push_back({0, 1, 1, name});
    } else if (card.kind == 2) {
        race.cells.push_back({0, 0, 0, card.kaisai});
        race.cells.push_back({0, 1, 2, name});
    } else {
        race.cells.push_back({0, 0, 2, card.racename});
    }
    race.cells.push_back({0, 2, 2, card.kind == 0 ? format("発走 %s", card.hasou.c_str()) : " "});
    race.cells.push_back({0, 3, 3, card.maeuri ? "前売りあり" : " "});
    race.cells.push_back({1, 0, 3,
                          card.kind == 1 ? format("%s %d頭", card.course.c_str(), card.tosu)
                                         : format("%s %s %s %d頭", card.datetext.c_str(), card.conditions.c_str(),
                                                  card.course.c_str(), card.tosu)});
    out.push_back(race);
    if (card.kind == 0)
        out.push_back({0,
                       true,
                       1,
                       {11, 8, 11, 8, 8},
                       {{0, 0, 0, "ペース", true},
                        {0, 1, 1, card.pace},
                        {0, 2, 2, "推定タイム", true},
                        {0, 3, 3, "良 " + card.stimer},
                        {0, 4, 4, "重 " + card.stimeo}}});
    static const char *const kLabels[] = {nullptr, "ＪＲＡレコード", "レースレコード"};
    HeaderTable records{0, true, 0, {11, 8, 30, 4, 8, 12, 4}, {}};
    for (int i = 0; i < 3; ++i) {
        const ZTimeRecord &r = card.records[i];
        if (!r.exist)
            continue;
        // The row is taken from the growing count, not from i, so a missing record leaves no gap:
        // with only records 0 and 2 present they fill rows 0 and 1.
        const int row = records.rows++;
        // Record 0 uses its own label, so the null first entry of kLabels is never turned into a
        // string.
        records.cells.push_back({row, 0, 0, i == 0 ? r.label : kLabels[i], true});
        const std::string texts[6] = {r.time, r.horse, r.weight, r.jockey, r.date, i == 0 ? " " : r.place};
        for (int c = 0; c < 6; ++c)
            records.cells.push_back({row, c + 1, c + 1, texts[c]});
    }
    // Without a record the prizes are left out too, even when the card has some.
    if (records.rows == 0)
        return out;
    out.push_back(records);
    int prizes = 0;
    // Counting stops at the first empty prize, so a later one after a gap is not shown; the count
    // is also the prize table's number of rows.
    while (prizes < 5 && !card.prizes[prizes].empty())
        ++prizes;
    if (prizes == 0)
        return out;
    out.push_back({1, true, 1, {11, 8, 30, 4, 8, 12, 5}, {}});
    static const char *const kPrize[] = {"賞金　１着 ", "２着 ", "３着 ", "４着 ", "５着 "};
    HeaderTable prize{1, false, prizes, {10, 12}, {}};
    for (int i = 0; i < prizes; ++i) {
        prize.cells.push_back({i, 0, 0, kPrize[i], true, 2});
        prize.cells.push_back({i, 1, 1, card.prizes[i], false, 2});
    }
    out.push_back(prize);
    return out;
}

// Id 0 with an empty text separates the groups. The going items stand in the order of the going
// values in denma_print_header, and the four race kinds in the order of fill_taisen_grid's kind 0
// to 3.
std::vector<DenmaMenuItem> denma_menu_items()
{
    return {{32809, "成績(&R)"},
            {32810, "レース(&W)..."},
            {32812, "新聞印刷(&P)"},
            {0, ""},
            {32811, "予想(&Y)..."},
            {32815, "ｴｰｼﾞｪﾝﾄ(&A)..."},
            {32847, "取消・乗替(&C)..."},
            {0, ""},
            {32850, "前のレース(&B)"},
            {32851, "次のレース(&N)"},
            {0, ""},
            {32853, "指数表示(&I)..."},
            {23882, "想定出馬表作成(&E)..."},
            {32885, "出馬表集計(&D)"},
            {0, ""},
            {32827, "良"},
            {32828, "稍重"},
            {32829, "重"},
            {32830, "不良"},
            {0, ""},
            {32831, "着順＋頭数"},
            {32832, "着順＋コース＋距離"},
            {32833, "着順＋年月日＋開催"},
            {32834, "着順＋タイム"},
            {32835, "着順＋騎手"},
            {32836, "着順＋馬体重"},
            {32837, "着順＋斤量"},
            {32838, "着順＋ローテーション"},
            {0, ""},
            {32839, "全レース"},
            {32840, "芝レース"},
            {32841, "ダートレース"},
            {32842, "障害レース"},
            {32843, "対戦馬のいないレースは表示しない"},
            {0, ""},
            {32820, "単複＋馬連"},
            {32821, "単複＋枠連"},
            {32822, "単複＋ワイド"},
            {32825, "番号順"},
            {32826, "人気順"}};
}

// The 99 in this text is the limit in predict_rule; the two have to change together.
std::string DenmaTexts::predict_refused() { return "出走99頭以上のレースは予想できません。"; }
std::string DenmaTexts::predict_ask() { return "多頭数の予想には実行に時間がかかる場合があります。\n続行しますか？"; }
std::string DenmaTexts::confirm() { return "確認"; }

std::string DialogTexts::scratch_title() { return "取消・乗替"; }
std::string DialogTexts::runners() { return "出走馬情報"; }
std::vector<std::string> DialogTexts::runner_columns() { return {"", "番", "馬名"}; }
std::string DialogTexts::changes() { return "変更情報"; }
std::string DialogTexts::scratch() { return "取消"; }
std::string DialogTexts::change() { return "乗替"; }
std::string DialogTexts::jockey() { return "騎手"; }
std::string DialogTexts::set() { return "設定"; }
std::string DialogTexts::cancel() { return "ｷｬﾝｾﾙ"; }
// The text tells the user that the input is still there, so whoever shows it must keep the
// dialog's entries after a failed save.
std::string DialogTexts::store_failed()
{
    return "取消・乗替の情報を保存できませんでした。\n入力した内容はそのまま残っています。";
}
std::string DialogTexts::jockey_title() { return "騎手選択"; }
std::vector<std::string> DialogTexts::jockey_columns() { return {"騎手名", "読み", "所属"}; }
std::string DialogTexts::region(char east_west)
{
    return east_west == '1' ? "関西" : east_west == '2' ? "関東" : "招待";
}
std::string DialogTexts::tokureg_title() { return "特別登録馬"; }
std::vector<std::string> DialogTexts::tokureg_columns() { return {"年月日", "開催", "R", "レース名", "頭数"}; }
std::string DialogTexts::show() { return "表示"; }

} // namespace qv::desk
