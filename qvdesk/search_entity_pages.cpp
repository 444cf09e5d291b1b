// The entity condition pages: horses, sires, jockeys and stables, their
// controls, keys, setparam arguments and condition lines.
#include "qvdesk/search_entity_pages.h"

#include "qvutil/qvutil.h"

namespace qv::desk::search {

namespace {

// The entity pages' name boxes share this builder. The page's own name has an empty caption and
// picker 0; the others carry a caption and a picker id, and the key is what text() reads back
// later.
Field name_field(int id, std::string key, std::string caption, int picker)
{
    Field f;
    f.kind = Field::Text;
    f.id = id;
    f.key = std::move(key);
    f.caption = std::move(caption);
    f.picker = picker;
    return f;
}

// These texts state the limits that rate() and period_numeric() set as min and max, so a changed
// limit needs its text changed too.
const std::string kRange100 = "0 ～ 100 までの整数を入力してください";
const std::string kRange9999 = "0 ～ 9999 までの整数を入力してください";

// A rate (％, 3 digits, 0 to 100) or a prize (万円, 6 digits, unchecked):
// box, edit and operator combo.
Numeric rate(int box, std::string caption, int bit, int edit_id, int op_id, int n)
{
    Numeric r;
    r.box = box;
    r.caption = std::move(caption);
    r.block = "rate";
    // Bits are numbered within a block: the horse page's rates use 0 to 2 of "rate" while its
    // prizes start again at 0 in "prize". Two conditions of one page must not share both block and
    // bit.
    r.bit = bit;
    // n only builds the keys, so n = 2 gives "rate2" and "ratemethod2". The edit comes first here,
    // while period_numeric() puts a period combo before it.
    r.fields = {edit(edit_id, "rate" + std::to_string(n), 3),
                combo(op_id, "ratemethod" + std::to_string(n), operator_items())};
    r.min = 0;
    r.max = 100;
    r.range_message = kRange100;
    r.unit = "％";
    r.line = Numeric::Rate;
    return r;
}

Numeric prize(int box, std::string caption, int bit, int edit_id, int op_id, int n)
{
    Numeric p;
    p.box = box;
    p.caption = std::move(caption);
    p.block = "prize";
    p.bit = bit;
    p.fields = {edit(edit_id, "prize" + std::to_string(n), 6),
                combo(op_id, "prizemethod" + std::to_string(n), operator_items())};
    p.unit = "万円";
    p.line = Numeric::Prize;
    return p;
}

// The jockey and stable win count and rates: period, edit, operator.
Numeric period_numeric(int box, std::string caption, int bit, int period_id, int edit_id, int op_id, std::string stem,
                       int digits, int max, std::string unit, Numeric::Line line)
{
    Numeric r;
    r.box = box;
    r.caption = std::move(caption);
    r.block = "rate";
    r.bit = bit;
    // Only the branch taken is evaluated, and that matters: substr(4) turns "rate1" into "1",
    // giving "ratetype1" and "ratemethod1", but on the three-letter "win" it would throw
    // std::out_of_range. A stem for a line other than Wins therefore needs "rate" in front of its
    // number.
    const bool wins = line == Numeric::Wins;
    const std::string type = wins ? "wintype" : "ratetype" + stem.substr(4);
    const std::string method = wins ? "winmethod" : "ratemethod" + stem.substr(4);
    // triple_of() reads these by index: 0 is the period, 1 the edit, 2 the operator. Reordering
    // them here would silently mix up what fill() hands on.
    r.fields = {combo(period_id, type, period_items()), edit(edit_id, stem, digits),
                combo(op_id, method, operator_items())};
    r.min = 0;
    r.max = max;
    // The text follows line, not max, so callers pass 9999 with Wins and 100 with the rates.
    r.range_message = wins ? kRange9999 : kRange100;
    r.unit = std::move(unit);
    r.line = line;
    return r;
}

} // namespace

// Adds the controls common to the entity pages but leaves load() to the concrete page's
// constructor. The page's own fields don't exist yet here, and a virtual call from a base
// constructor would not reach overrides such as valid().
EntityPage::EntityPage(ZHorseDB *db, int tab, std::string section, std::string file)
    : SearchPage(db, tab, std::move(section), std::move(file))
{
    Field name = name_field(1060, "name", "", 0);
    add_head(name);
    add_head(combo(1045, "method", match_items()));
}

std::string EntityPage::name() const { return text("name"); }
int EntityPage::match() const { return value("method") + 1; }

std::tuple<int, int, int> EntityPage::triple_of(int box) const
{
    // A condition that is off, or one built without a period (rate and prize have two fields),
    // gives three zeros. The period goes out as the raw combo value, while the operator goes
    // through operator_code().
    const Numeric &n = numeric(box);
    if (n.fields.size() < 3 || !numeric_on(n))
        return {0, 0, 0};
    return {value(n.fields[1].key), value(n.fields[0].key), operator_code(value(n.fields[2].key))};
}

// Both bits are needed: with the group's box (bit 0) off, a birth choice still held in bit 31 does
// not count.
bool EntityPage::birth_chosen() const { return bit("age", 0) && bit("age", 31); }

int EntityPage::age_value() const
{
    // With a birth choice the age argument says "no condition", and the year or date travels in
    // its own argument of setparam instead. fill() thus never passes age bands and a birth value
    // together.
    if (birth_chosen())
        return -1;
    return group_value(group_of("age"));
}

// ---- horse ----------------------------------------------------------------

CSearchHorsePg::CSearchHorsePg(ZHorseDB *db, const std::string &file) : EntityPage(db, 0, "Search\\Horse", file)
{
    // Ids run on without gaps: box 1091, items 1092 to 1094, next box 1095. An extra item would
    // run into the next group's box, so adding one means renumbering what follows.
    add_group(group(1091, "性　別", "sex", items(1092, {"牡", "牝", "セン"}), "性別を設定してください。"));
    add_group(
        group(1095, "所　属", "bel", items(1096, {"美浦北", "美浦南", "栗東", "その他"}), "所属を設定してください。"));
    // The second argument of bands() is the number of captions, 8 here, and must change with the
    // list.
    add_group(group(1100, "年　齢", "age",
                    items(1101, {"２歳", "３歳", "４歳", "５歳", "６歳", "７歳", "８歳", "９歳以上"}, bands(0, 8)),
                    "年齢を設定してください。"));
    add_group(group(1109, "毛　色", "col", items(1110, {"栗", "栃栗", "鹿", "黒鹿", "青鹿", "青", "芦", "その他"}),
                    "毛色を設定してください。"));
    // The codes are given one by one because captions and bits are in different order: "なし" stands
    // first but has the highest bit, 128, and the marks after it take 1 to 64.
    add_group(
        group(1118, "馬記号", "sym",
              items(1119, {"なし", "○抽", "○父", "○市", "○地", "○外", "□地", "□外"}, {128, 1, 2, 4, 8, 16, 32, 64}),
              "馬記号を設定してください。"));
    add_numeric(rate(1127, "勝率", 0, 1061, 1046, 1));
    add_numeric(rate(1128, "連対率", 1, 1062, 1047, 2));
    add_numeric(rate(1129, "複勝率", 2, 1063, 1048, 3));
    add_numeric(prize(1130, "本賞金", 0, 1064, 1049, 1));
    add_numeric(prize(1131, "獲得賞金", 1, 1065, 1050, 2));
    add_numeric(prize(1132, "障害本賞金", 2, 1066, 1051, 3));
    add_numeric(prize(1133, "障害獲得賞金", 3, 1067, 1052, 4));
    add_name(name_field(1068, "father", "父馬", 1076));
    add_name(name_field(1069, "mother", "母馬", 1077));
    add_name(name_field(1070, "stable", "厩舎", 1078));
    add_name(name_field(1071, "owner", "馬主", 1079));
    add_name(name_field(1072, "breed", "生産地", 1080));
    add_name(name_field(1073, "breeder", "生産者", 1081));
    // Comes last, once the groups, numerics and names it works on have been added.
    load();
}

int CSearchHorsePg::fill(SearchObjects &objects)
{
    // pair_of() gives two values for each two-field condition. They are unpacked first because
    // setparam takes the prizes before the rates, the reverse of the box order.
    auto [p1, c1] = pair_of(1130);
    auto [p2, c2] = pair_of(1131);
    auto [p3, c3] = pair_of(1132);
    auto [p4, c4] = pair_of(1133);
    auto [r1, d1] = pair_of(1127);
    auto [r2, d2] = pair_of(1128);
    auto [r3, d3] = pair_of(1129);
    // The arguments are matched by position and most are plain integers, so a swapped pair would
    // still compile and search on the wrong condition. The four zeros hold the places between
    // prizes and rates.
    return objects.horse()->setparam(
        name(), match(), group_value(group_of("sex")), group_value(group_of("age")), group_value(group_of("col")),
        group_value(group_of("bel")), group_value(group_of("sym")), p1, c1, p2, c2, p3, c3, p4, c4, 0, 0, 0, 0, r1, d1,
        r2, d2, r3, d3, text("father"), text("mother"), text("stable"), text("owner"), text("breed"), text("breeder"));
}

void CSearchHorsePg::GetConditionLines(std::vector<std::string> &lines) const
{
    // One fixed place per condition: 1 name, 5 groups, 7 numerics and 6 names make 19. assign()
    // also drops whatever the caller's vector held.
    lines.assign(19, std::string());
    lines[0] = name_line();
    lines[1] = group_line("sex");
    lines[2] = group_line("age");
    lines[3] = group_line("col");
    lines[4] = group_line("bel");
    lines[5] = group_line("sym");
    const int boxes[] = {1127, 1128, 1129, 1130, 1131, 1132, 1133};
    for (int i = 0; i < 7; ++i)
        lines[static_cast<std::size_t>(6 + i)] = numeric_line(boxes[i]);
    const char *keys[] = {"father", "mother", "stable", "owner", "breed", "breeder"};
    // Written without a test for empty text, so a blank name leaves a line of one space.
    for (int i = 0; i < 6; ++i)
        lines[static_cast<std::size_t>(13 + i)] = " " + text(keys[i]);
}

// ---- sire -----------------------------------------------------------------

CSearchSirePg::CSearchSirePg(ZHorseDB *db, const std::string &file) : EntityPage(db, 1, "Search\\Sire", file)
{
    // The bands start at 4 because ６歳 is the fifth age on the horse page, where ２歳 is 0; both
    // pages then count ages on one scale.
    Group age =
        group(1091, "年　齢", "age",
              items(1092, {"６歳", "７歳", "８歳", "９歳", "10歳", "11歳", "12歳", "13歳", "14歳以上"}, bands(4, 9)),
              "年齢を設定してください。");
    // The birth choice that birth_chosen() tests belongs to this group; its value is the separate
    // "year" field below.
    age.birth_caption = "生年";
    add_group(age);
    Field year;
    year.kind = Field::Year;
    year.id = 1185;
    year.key = "year";
    add_head(year);
    // today() is yyyymmdd, so 20240315 / 10000 gives 2024. It must be set before load().
    extra_defaults_["year"] = qv::today() / 10000;
    add_group(group(1101, "毛　色", "col", items(1102, {"栗", "栃栗", "鹿", "黒鹿", "青鹿", "青", "芦", "その他"}),
                    "毛色を設定してください。"));
    add_group(group(1110, "距離適性", "dist", items(1111, {"短", "中", "長"}), "距離適性を設定してください。"));
    add_group(group(1114, "ダート巧拙", "dirt", items(1115, {"◎", "○", "△"}), "ダート巧拙を設定してください。"));
    add_group(group(1118, "重馬場巧拙", "omo", items(1119, {"◎", "○", "△"}), "重馬場巧拙を設定してください。"));
    add_numeric(rate(1122, "本年度産駒勝率", 0, 1061, 1046, 1));
    add_numeric(rate(1123, "本年度産駒連対率", 1, 1062, 1047, 2));
    add_numeric(rate(1124, "本年度産駒複勝率", 2, 1063, 1048, 3));
    add_name(name_field(1064, "father", "父馬", 1076));
    add_name(name_field(1065, "mother", "母馬", 1077));
    add_name(name_field(1066, "breed", "産地", 1078));
    load();
}

// Only "year" is limited, to 1900 to 9999; other keys pass.
bool CSearchSirePg::valid(const std::string &key, int v) const { return key != "year" || (v >= 1900 && v <= 9999); }

int CSearchSirePg::fill(SearchObjects &objects)
{
    auto [r1, d1] = pair_of(1122);
    auto [r2, d2] = pair_of(1123);
    auto [r3, d3] = pair_of(1124);
    // Age and year exclude each other: with birth year 2010 chosen this passes -1 and 2010,
    // otherwise the age group's value and 0.
    return objects.sire()->setparam(name(), match(), age_value(), group_value(group_of("dist")),
                                    group_value(group_of("dirt")), group_value(group_of("omo")),
                                    group_value(group_of("col")), birth_chosen() ? value("year") : 0, r1, d1, r2, d2,
                                    r3, d3, text("father"), text("mother"), text("breed"));
}

void CSearchSirePg::GetConditionLines(std::vector<std::string> &lines) const
{
    lines.assign(12, std::string());
    lines[0] = name_line();
    // One line serves both forms of the age condition, for example " 2010年生" for a birth year.
    lines[1] = birth_chosen() ? qv::format(" %d年生", value("year")) : group_line("age");
    lines[2] = group_line("col");
    lines[3] = group_line("dist");
    lines[4] = group_line("dirt");
    lines[5] = group_line("omo");
    lines[6] = numeric_line(1122);
    lines[7] = numeric_line(1123);
    lines[8] = numeric_line(1124);
    lines[9] = " " + text("father");
    lines[10] = " " + text("mother");
    lines[11] = " " + text("breed");
}

// ---- jockey and stable ----------------------------------------------------

PersonPage::PersonPage(ZHorseDB *db, int tab, std::string section, const std::string &file)
    : EntityPage(db, tab, std::move(section), file)
{}

void PersonPage::add_person_controls(std::vector<std::string> age_bands, int band_from, int bel_box,
                                     std::vector<std::string> bel_items)
{
    // Counted before the vector is moved from below; taken inside that call, the size could be
    // read after the move.
    const int n = static_cast<int>(age_bands.size());
    Group age = group(1091, "年　齢", "age", items(1092, std::move(age_bands), bands(band_from, n)),
                      "年齢を設定してください。");
    age.birth_caption = "生年月日";
    add_group(age);
    Field day;
    day.kind = Field::Date;
    day.id = 1185;
    day.key = "birthday";
    add_head(day);
    // The whole date is the default here, where the sire page keeps the year alone. Like there, it
    // has to be in place before the concrete page calls load().
    extra_defaults_["birthday"] = qv::today();
    // The codes fit the horse page's four choices read as bits 1, 2, 4, 8: 美浦 is 美浦北 and 美浦南
    // together (1 + 2 = 3), then 4 and 8. They are fixed, so bel_items must have three entries.
    add_group(group(bel_box, "所　属", "bel", items(bel_box + 1, std::move(bel_items), {3, 4, 8}),
                    "所属を設定してください。"));
}

// Takes seven box ids in a row: wins, three rates, three prizes. Both pages pass 1110, and their
// fill() and GetConditionLines() name 1110 to 1116 directly, so a new first_box must be changed
// there as well.
void PersonPage::add_person_numerics(int first_box)
{
    add_numeric(period_numeric(first_box, "勝利数", 0, 1046, 1061, 1047, "win", 4, 9999, "勝", Numeric::Wins));
    // Wins already holds bit 0 of the "rate" block, so the rates start at bit 1 although their
    // keys start at "rate1".
    add_numeric(period_numeric(first_box + 1, "勝率", 1, 1048, 1062, 1049, "rate1", 3, 100, "％", Numeric::PeriodRate));
    add_numeric(
        period_numeric(first_box + 2, "連対率", 2, 1050, 1063, 1051, "rate2", 3, 100, "％", Numeric::PeriodRate));
    add_numeric(
        period_numeric(first_box + 3, "複勝率", 3, 1052, 1064, 1053, "rate3", 3, 100, "％", Numeric::PeriodRate));
    add_numeric(prize(first_box + 4, "平地本賞金", 0, 1065, 1054, 1));
    add_numeric(prize(first_box + 5, "障害本賞金", 1, 1066, 1055, 2));
    add_numeric(prize(first_box + 6, "本賞金", 2, 1067, 1056, 3));
}

// Rejects a birthday that is no valid date, which lets age_line() split it without further checks.
bool PersonPage::valid(const std::string &key, int v) const { return key != "birthday" || qv::valid_date(v); }

int PersonPage::birthday() const { return birth_chosen() ? value("birthday") : 0; }

std::string PersonPage::age_line() const
{
    if (!birth_chosen())
        return group_line("age");
    const int d = value("birthday");
    // Splits yyyymmdd by division: 19850307 gives 1985, then 198503 % 100 = 3, then 7. %2d pads
    // with a blank, so the line reads " 1985年 3月 7日生".
    return qv::format(" %d年%2d月%2d日生", d / 10000, d / 100 % 100, d % 100);
}

CSearchJockeyPg::CSearchJockeyPg(ZHorseDB *db, const std::string &file) : PersonPage(db, 2, "Search\\Jockey", file)
{
    // Six bands from 12 put ～３０歳 at 14, which is where the stable page's bands begin. The six
    // items end at id 1097, so the next box is 1098.
    add_person_controls({"～２０歳", "～２５歳", "～３０歳", "～３５歳", "～４０歳", "４１歳以上"}, 12, 1098,
                        {"美浦", "栗東", "招待"});
    add_group(
        group(1102, "騎乗資格", "sikaku", items(1103, {"平・障", "平地", "障害"}), "騎乗資格を設定してください。"));
    add_group(group(1106, "見習区分", "minarai", items(1107, {"１キロ減", "２キロ減", "３キロ減"}),
                    "見習区分を設定してください。"));
    add_person_numerics(1110);
    add_name(name_field(1068, "stable", "厩舎", 1076));
    load();
}

int CSearchJockeyPg::fill(SearchObjects &objects)
{
    // Wins and rates have a period and need triple_of(); the prizes have none and use pair_of().
    auto [w, wp, wc] = triple_of(1110);
    auto [r1, rp1, rc1] = triple_of(1111);
    auto [r2, rp2, rc2] = triple_of(1112);
    auto [r3, rp3, rc3] = triple_of(1113);
    auto [p1, c1] = pair_of(1114, 10);
    auto [p2, c2] = pair_of(1115, 10);
    auto [p3, c3] = pair_of(1116, 10);
    // Qualification and apprentice pass 0 when off.
    const int sikaku = bit("sikaku", 0) ? group_value(group_of("sikaku")) : 0;
    // The box bit is tested first because group_value() alone does not give 0 for a group that is
    // off; age_value() relies on it for -1.
    const int minarai = bit("minarai", 0) ? group_value(group_of("minarai")) : 0;
    return objects.jockey()->setparam(name(), match(), group_value(group_of("bel")), age_value(), w, wp, wc, birthday(),
                                      sikaku, minarai, p1, c1, p2, c2, p3, c3, r1, rp1, rc1, r2, rp2, rc2, r3, rp3, rc3,
                                      text("stable"));
}

void CSearchJockeyPg::GetConditionLines(std::vector<std::string> &lines) const
{
    lines.assign(13, std::string());
    lines[0] = name_line();
    lines[1] = age_line();
    lines[2] = group_line("bel");
    lines[3] = group_line("sikaku");
    lines[4] = group_line("minarai");
    for (int i = 0; i < 7; ++i)
        lines[static_cast<std::size_t>(5 + i)] = numeric_line(1110 + i);
    lines[12] = " " + text("stable");
}

CSearchStablePg::CSearchStablePg(ZHorseDB *db, const std::string &file) : PersonPage(db, 3, "Search\\Stable", file)
{
    // Nine bands take ids 1092 to 1100, which moves the 所属 box to 1101 from the jockey page's
    // 1098.
    add_person_controls(
        {"～３０歳", "～３５歳", "～４０歳", "～４５歳", "～５０歳", "～５５歳", "～６０歳", "～６５歳", "６６歳以上"},
        14, 1101, {"美浦", "栗東", "その他"});
    add_person_numerics(1110);
    load();
}

int CSearchStablePg::fill(SearchObjects &objects)
{
    auto [w, wp, wc] = triple_of(1110);
    auto [r1, rp1, rc1] = triple_of(1111);
    auto [r2, rp2, rc2] = triple_of(1112);
    auto [r3, rp3, rc3] = triple_of(1113);
    auto [p1, c1] = pair_of(1114, 10);
    auto [p2, c2] = pair_of(1115, 10);
    auto [p3, c3] = pair_of(1116, 10);
    // The same order as the jockey call, without qualification, apprentice and stable name. Each
    // triple stays value, period, operator.
    return objects.stable()->setparam(name(), match(), group_value(group_of("bel")), age_value(), w, wp, wc, birthday(),
                                      p1, c1, p2, c2, p3, c3, r1, rp1, rc1, r2, rp2, rc2, r3, rp3, rc3);
}

void CSearchStablePg::GetConditionLines(std::vector<std::string> &lines) const
{
    lines.assign(13, std::string());
    lines[0] = name_line();
    lines[1] = age_line();
    lines[2] = group_line("bel");
    for (int i = 0; i < 7; ++i)
        lines[static_cast<std::size_t>(3 + i)] = numeric_line(1110 + i);
}

} // namespace qv::desk::search
