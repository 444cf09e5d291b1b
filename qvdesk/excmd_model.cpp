// The extended command box's pages as control lists, their bind and enable
// rules and the reading back of the prediction and totals pages.
#include "qvdesk/excmd_model.h"

#include "qvmodel/objects/ZOdds.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace qv::desk {

namespace {

using K = BoxControlKind;

BoxControl button(int id, const char *caption, int command, bool to_window = false)
{
    BoxControl c;
    c.id = id;
    c.kind = K::button;
    c.caption = caption;
    c.command = command;
    c.to_window = to_window;
    return c;
}

BoxControl combo(int id, std::vector<const char *> texts = {})
{
    BoxControl c;
    c.id = id;
    c.kind = K::combo;
    for (std::size_t i = 0; i < texts.size(); ++i)
        c.items.push_back({texts[i], static_cast<int>(i)});
    c.selected = c.items.empty() ? -1 : 0;
    return c;
}

BoxControl check(int id, const char *caption)
{
    BoxControl c;
    c.id = id;
    c.kind = K::check;
    c.caption = caption;
    return c;
}

BoxControl edit(int id, const char *caption, const char *text)
{
    BoxControl c;
    c.id = id;
    c.kind = K::edit;
    c.caption = caption;
    c.text = text;
    return c;
}

const std::vector<const char *> kGoing = {"良", "稍重", "重", "不良"};
const std::vector<const char *> kOrder = {"馬番・枠番順", "人気順"};
const char *const kOddsKinds[5] = {"単複＋馬連", "単複＋枠連", "単複＋ワイド", "単複＋馬単", "単複＋３連複"};
const char *const kCondKinds[9] = {"全",     "距離",     "競馬場", "馬場",  "重馬場巧拙",
                                   "クラス", "同競走馬", "同騎手", "同厩舎"};

void show(BoxPage &page, int id, bool visible)
{
    if (BoxControl *c = page.control(id))
        c->visible = visible;
}

void enable(BoxPage &page, int id, bool enabled)
{
    if (BoxControl *c = page.control(id))
        c->enabled = enabled;
}

// Selects the last item whose data is value, else the first.
void select_data(BoxControl *c, int value)
{
    if (!c)
        return;
    c->selected = c->items.empty() ? -1 : 0;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].data == value)
            c->selected = static_cast<int>(i);
}

void select_index(BoxControl *c, int index)
{
    if (c)
        c->selected = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
}

// An int the way a dialog's data exchange takes it: blanks around an
// optional sign and digits; anything else fails.
std::optional<long> parse_int(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return v;
}

} // namespace

BoxControl *BoxPage::control(int id)
{
    for (BoxControl &c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

const BoxControl *BoxPage::control(int id) const { return const_cast<BoxPage *>(this)->control(id); }

std::vector<std::string> BoxPage::visible_buttons() const
{
    std::vector<std::string> out;
    for (const BoxControl &c : controls)
        if (c.kind == K::button && c.visible)
            out.push_back(c.caption);
    return out;
}

int BoxPage::selected_data(int id) const
{
    const BoxControl *c = control(id);
    if (!c || c->selected < 0 || c->selected >= static_cast<int>(c->items.size()))
        return 0;
    return c->items[c->selected].data;
}

const std::vector<int> &box_dialogs()
{
    static const std::vector<int> dialogs = {183, 184, 186, 187, 188, 189, 190, 191, 192, 218, 223, 228};
    return dialogs;
}

int page_of_kind(int kind)
{
    switch (kind) {
    case 1: return 183;
    case 2:
    case 3:
    case 4: return 184;
    case 5:
    case 22: return 186;
    case 6: return 187;
    case 7: return 188;
    case 13:
    case 14:
    case 15:
    case 16: return 189;
    case 17: return 190;
    case 18: return 191;
    case 12: return 192;
    case 20: return 218;
    case 21: return 223;
    case 23: return 228;
    default: return 0;
    }
}

BoxPage make_page(int dialog)
{
    BoxPage p;
    p.dialog = dialog;
    auto &c = p.controls;
    switch (dialog) {
    case 183:
        c = {check(1091, "チェック馬"), button(1076, "戦歴表示項目", 32801), button(1077, "ﾁｪｯｸの編集", 32928, true)};
        break;
    case 184:
        c = {combo(1045), check(1091, "チェック種牡馬"), button(1076, "戦歴表示項目", 32801),
             button(1077, "ﾁｪｯｸの編集", 32930, true)};
        break;
    case 186:
        c = {button(1076, "成績", 32809),
             button(1077, "レース", 32810),
             button(1078, "新聞印刷", 32812),
             button(1079, "予想", 32811),
             button(1080, "ｴｰｼﾞｪﾝﾄ", 32815),
             button(1081, "取消・乗替", 32847),
             button(1082, "前のレース", 32850),
             button(1083, "次のレース", 32851),
             button(1084, "指数表示", 32853),
             button(1085, "出馬表集計", 32885),
             combo(1045, kGoing),
             combo(1046, {"着順＋頭数", "着順＋コース＋距離", "着順＋年月日＋開催", "着順＋タイム", "着順＋騎手",
                          "着順＋馬体重", "着順＋斤量", "着順＋ローテーション"}),
             combo(1047, {"全てのレースを表示", "芝レースのみ表示", "ダートレースのみ表示", "障害レースのみ表示"}),
             combo(1048, {"全てのレースを表示", "対戦馬のいるレースを表示"}),
             combo(1049),
             combo(1050, kOrder),
             combo(1051)};
        break;
    case 187:
        c = {button(1076, "出馬表", 32813),
             button(1077, "レース", 32814),
             button(1078, "予想", 32811),
             button(1079, "成績表示項目", 32802),
             button(1080, "前のレース", 32848),
             button(1081, "次のレース", 32849),
             combo(1045, {"単勝＋馬連", "単勝＋枠連"}),
             combo(1046, kOrder)};
        break;
    case 188:
        c = {combo(1045, {"芝", "ダート", "障害"}), edit(1060, "距離", "1000"), combo(1046, kGoing),
             button(1076, "再予想", 32799)};
        break;
    case 189: c = {button(1076, "絞込み検索", 32800)}; break;
    case 190:
        c = {button(1076, "レース集計", 32786), button(1077, "回収率計算", 32788), button(1078, "絞込み検索", 32800)};
        break;
    case 191:
        c = {button(1076, "戦歴集計", 32787), button(1077, "絞込み検索", 32800), button(1078, "戦歴表示項目", 32801)};
        break;
    case 192:
        c = {edit(1060, "最小データ数", "1"), button(1076, "適用", 0), button(1077, "戦歴表示項目", 32801)};
        break;
    case 218: c = {button(1076, "成績", 32809), button(1077, "再計算", 32856)}; break;
    case 223: c = {button(1076, "次を検索", 32855)}; break;
    case 228:
        c = {combo(1045),
             combo(1046, {kCondKinds[0], kCondKinds[1], kCondKinds[2], kCondKinds[3], kCondKinds[4], kCondKinds[5]}),
             combo(1047, {"同距離", "±200ｍ", "±400ｍ"}),
             combo(1048, {"同競馬場", "右回り", "左回り", "直線", "同競馬場芝同距離", "同競馬場ダ同距離",
                          "右回り芝同距離", "右回りダ同距離", "左回り芝同距離", "左回りダ同距離"}),
             combo(1049, {"同コース", "芝", "ダート", "障害", "芝同距離", "ダ同距離"}),
             combo(1050, {"稍重～不良", "稍重", "重", "不良"}),
             combo(1051, {"同クラス", "新馬・未勝利・未出走", "500万下", "1000万下", "1600万下", "オープン", "重賞",
                          "Ｇ３", "Ｇ２", "Ｇ１"})};
        break;
    default: break;
    }
    return p;
}

std::vector<BoxItem> period_box_items(int first_year, int last_year)
{
    std::vector<BoxItem> items = {{"過去１ヶ月", 1}, {"過去３ヶ月", 3}, {"過去６ヶ月", 6}, {"過去１年", 12}};
    if (first_year > 0 && first_year <= last_year)
        for (int y = last_year; y >= first_year; --y)
            items.push_back({std::to_string(y) + "年", y});
    return items;
}

PeriodChoice period_choice(const BoxPage &page, int combo)
{
    const BoxControl *c = page.control(combo);
    const int index = c ? c->selected : -1;
    return {index >= 0 && index < 4 ? 1 : 2, page.selected_data(combo)};
}

OddsFacts odds_facts(const ZOdds *odds)
{
    OddsFacts f;
    if (!odds)
        return f;
    f.present = true;
    f.umaren = odds->is_umaren();
    f.terminal = odds->ispatexist();
    f.wide = odds->ispattype(4);
    f.exacta = odds->ispattype(5);
    f.trio = odds->ispattype(6);
    return f;
}

void set_check(BoxPage &page, bool checked)
{
    if (BoxControl *c = page.control(1091))
        c->checked = checked;
    enable(page, 1077, checked);
}

void bind_horse(BoxPage &page, bool checked)
{
    set_check(page, checked);
    page.shown = true;
}

void bind_person(BoxPage &page, const PersonValues &v)
{
    BoxControl *period = page.control(1045);
    period->items = period_box_items(v.first_year, v.last_year);
    select_data(period, v.period);
    static const char *const captions[3] = {"チェック種牡馬", "チェック騎手", "チェック厩舎"};
    static const int commands[3] = {32930, 32929, 32931};
    const int i = std::clamp(v.kind - 2, 0, 2);
    page.control(1091)->caption = captions[i];
    page.control(1077)->command = commands[i];
    set_check(page, v.checked);
    page.shown = true;
}

void on_odds_choice(BoxPage &page)
{
    const BoxControl *order = page.control(1050);
    enable(page, 1051, page.selected_data(1049) == 4 && order && order->selected == 0);
}

void denma_tab_rule(BoxPage &page, const DenmaValues &v, const OddsFacts &odds)
{
    for (int id = 1046; id <= 1051; ++id)
        show(page, id, false);
    if (v.card_kind == 2)
        return;
    if (v.tab == 0) {
        show(page, 1046, true);
    } else if (v.tab == 1) {
        show(page, 1047, true);
        show(page, 1048, true);
    } else if (v.tab == 2 && odds.present) {
        for (int id = 1049; id <= 1051; ++id)
            show(page, id, true);
        enable(page, 1049, v.has_umaren || odds.terminal);
        if (odds.terminal)
            on_odds_choice(page);
    }
}

void bind_denma(BoxPage &page, const DenmaValues &v, const OddsFacts &odds)
{
    select_index(page.control(1045), v.going);
    for (int id : {1076, 1077, 1078, 1080, 1081, 1082, 1083})
        show(page, id, v.card_kind == 0);
    BoxControl *total = page.control(1085);
    total->caption = v.card_kind == 2 ? "想定出馬表" : "出馬表集計";
    total->command = v.card_kind == 2 ? 23882 : 32885;
    if (v.card_kind != 2) {
        select_index(page.control(1046), v.simple_kind);
        select_index(page.control(1047), v.vs_kind);
        select_index(page.control(1048), v.vs_filter);
        if (odds.present) {
            BoxControl *kinds = page.control(1049);
            kinds->items.clear();
            const bool held[5] = {odds.umaren, true, odds.wide, odds.exacta, odds.trio};
            for (int k = 0; k < 5; ++k)
                if (held[k])
                    kinds->items.push_back({kOddsKinds[k], k});
            select_data(kinds, v.odds_kind);
            select_index(page.control(1050), v.odds_order);
            BoxControl *axis = page.control(1051);
            axis->items.clear();
            for (int h = 1; h <= v.runners; ++h)
                axis->items.push_back({std::to_string(h), h - 1});
            select_index(axis, v.axis);
            // By the kind the combo shows: a trio the odds cannot give is
            // not what is selected.
            on_odds_choice(page);
        }
    }
    denma_tab_rule(page, v, odds);
    page.shown = true;
}

void bind_race(BoxPage &page, const RaceValues &v)
{
    select_index(page.control(1045), v.odds_kind);
    select_index(page.control(1046), v.odds_order);
    const bool on = v.tab == 2 && v.has_odds;
    show(page, 1045, on);
    show(page, 1046, on);
    enable(page, 1045, v.kind_enabled);
    page.shown = true;
}

void bind_yosou(BoxPage &page, const YosouValues &v)
{
    select_index(page.control(1045), v.surface);
    page.control(1060)->text = std::to_string(v.distance);
    select_index(page.control(1046), v.going);
    page.shown = true;
}

void bind_total(BoxPage &page, int minimum)
{
    page.control(1060)->text = std::to_string(minimum);
    page.shown = true;
}

void bind_plain(BoxPage &page) { page.shown = true; }

void bind_denma_total(BoxPage &page, const DenmaTotalValues &v)
{
    const int s = v.section;
    show(page, 1045, s != 0);
    show(page, 1046, s != 0);
    BoxControl *kinds = page.control(1046);
    kinds->items.resize(6);
    if (s == 2) {
        kinds->items.push_back({kCondKinds[6], 6});
        kinds->items.push_back({kCondKinds[8], 8});
    } else if (s == 3) {
        kinds->items.push_back({kCondKinds[7], 7});
    }
    if (s != 0) {
        BoxControl *period = page.control(1045);
        period->items = period_box_items(v.first_year, v.last_year);
        select_data(period, v.period);
        select_data(kinds, v.cond_kind);
    }
    for (int j = 0; j < 5; ++j) {
        select_index(page.control(1047 + j), v.cond[j]);
        enable(page, 1047 + j, s == 0 || v.cond_kind == j + 1);
    }
    page.shown = true;
}

std::optional<YosouValues> yosou_conditions(const BoxPage &page, std::string &message)
{
    message.clear();
    const std::optional<long> distance = parse_int(page.control(1060)->text);
    if (!distance)
        return std::nullopt;
    if (*distance < 1000 || *distance > 5000) {
        message = "1000 ～ 5000 の数字を入力してください";
        return std::nullopt;
    }
    return YosouValues{page.control(1045)->selected, static_cast<int>(*distance), page.control(1046)->selected};
}

std::optional<int> total_minimum(const BoxPage &page, std::string &message)
{
    message.clear();
    const std::optional<long> count = parse_int(page.control(1060)->text);
    if (!count || *count > 2147483647L)
        return std::nullopt;
    if (*count < 1) {
        message = "1 以上の数字を入力してください";
        return std::nullopt;
    }
    return static_cast<int>(*count);
}

std::string_view box_caption() { return "拡張コマンド"; }

std::string_view locked_message() { return "データの登録中です。\nデータ登録を終了してから再度実行してください。"; }

} // namespace qv::desk
