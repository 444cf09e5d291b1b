// The race condition pages: dates, meetings and graded races, with the race
// conditions they share, their keys, setparam structures and condition lines.
#include "qvdesk/search_race_pages.h"

#include "qvdesk/search_entity_pages.h"
#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::desk::search {

namespace {

// Builds the three race pages on one set of shared controls and turns their values into a single
// setparam call. Each constructor adds its own head fields, calls add_race_controls and loads
// last; the base has by then fixed the year limits used for defaults and validity. At search time
// fill asks the page's info for its own part and kind, then adds the shared conditions, passing
// null for a block with nothing switched on. The condition lines follow the same split, with the
// head from the page and the rest from RacePage. The graded page also needs load_names before its
// check can succeed.
const std::vector<std::string> &courses()
{
    static const std::vector<std::string> list{"札幌", "函館", "福島", "新潟", "東京",
                                               "中山", "中京", "京都", "阪神", "小倉"};
    return list;
}

std::vector<std::string> numbered(const char *suffix, int n)
{
    static const char *digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::vector<std::string> out;
    // numbered("Ｒ", 12) runs from "１Ｒ" to "１２Ｒ". Entry 0 stands for 1, so readers of the index add
    // 1. Two digits are built at most, so n must stay below 100.
    for (int i = 1; i <= n; ++i)
        out.push_back(i < 10 ? std::string(digits[i]) + suffix : std::string(digits[i / 10]) + digits[i % 10] + suffix);
    return out;
}

std::vector<std::string> field_sizes()
{
    static const char *digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::vector<std::string> out;
    // Entry 0 is 5 runners and entry 13 is 18, which is why fill adds 5 to the index. Numbers
    // below 10 get a blank in front to keep the width.
    for (int n = 5; n <= 18; ++n)
        out.push_back(n < 10 ? std::string(" ") + digits[n] + "頭" : std::to_string(n) + "頭");
    return out;
}

Numeric range(int box, std::string caption, int bit, int from_id, std::string stem, int digits, int min, int max,
              int def_to, std::string section = {})
{
    Numeric n;
    n.box = box;
    n.caption = std::move(caption);
    n.block = "other";
    n.bit = bit;
    // The lower edit starts at min, while the upper one starts at def_to, which may lie below max.
    // The second control id is from_id + 1.
    Field from = edit(from_id, stem + "from", digits, min);
    Field to = edit(from_id + 1, stem + "to", digits, def_to);
    // Only the two amounts move to the given section. The on/off bit stays in the page's own
    // "other" key, so pages can share the amounts and still switch the condition separately.
    from.section = to.section = section;
    n.fields = {from, to};
    n.min = min;
    n.max = max;
    n.range_message = qv::format("%d ～ %d までの整数を入力してください", min, max);
    // The stem decides unit and line format: "dist" means metres, and every other stem is taken as
    // a payout in yen.
    n.unit = stem == "dist" ? "ｍ" : "円";
    n.line = stem == "dist" ? Numeric::Metres : Numeric::Yen;
    return n;
}

Numeric combo_numeric(int box, std::string caption, int bit, Field f)
{
    Numeric n;
    n.box = box;
    n.caption = std::move(caption);
    n.block = "other";
    n.bit = bit;
    // A single combo without limits, so check has no range to test; the index is bounded when it
    // is loaded.
    n.fields = {std::move(f)};
    n.line = Numeric::ComboText;
    return n;
}

Group race_group(int box, std::string caption, std::string key, std::vector<Item> list, int off)
{
    // Copied because caption is moved into the group below while the message still needs its text.
    std::string name = caption;
    // "年　齢" is asked as "年齢".
    for (const char *gap : {"　"}) {
        std::size_t at;
        while ((at = name.find(gap)) != std::string::npos)
            name.erase(at, std::string(gap).size());
    }
    Group g = group(box, std::move(caption), std::move(key), std::move(list), name + "を設定してください。");
    // Replaces the -1 that group sets.
    g.off = off;
    return g;
}

const int kPayoutBoxes[] = {1142, 1143, 1144, 1145, 1146, 1168, 1169};

} // namespace

RacePage::RacePage(ZHorseDB *db, int tab, std::string section, std::string file)
    : SearchPage(db, tab, std::move(section), std::move(file))
{
    // Must come before the derived constructors continue, since they build their date and year
    // defaults from these limits and valid compares against them.
    data_years(db, first_year_, last_year_);
}

void RacePage::add_race_controls(bool places, bool class_age, bool race_number, int uma_to)
{
    // 1023 is the OR of the ten course codes 1 to 512, so a group that is off gives the same value
    // as one with every course ticked. The off values 511, 15, 7 and 63 below follow the same rule
    // and must change when items are added.
    if (places)
        add_group(race_group(1091, "競馬場", "place", items(1092, courses()), 1023));
    if (class_age) {
        add_group(race_group(1102, "クラス", "class",
                             items(1103, {"新馬・未出走", "未勝利", "500万下", "1000万下", "1600万下", "オープン",
                                          "Ｇ３", "Ｇ２", "Ｇ１"}),
                             511));
        add_group(race_group(1112, "年　齢", "age", items(1113, {"２歳", "３歳", "３歳以上", "４歳以上"}), 15));
    }
    add_group(race_group(1117, "馬　場", "baba", items(1118, {"芝", "ダート", "障害"}), 7));
    add_group(race_group(1121, "ペース", "pace", items(1122, {"Ｈ", "Ｍ", "Ｓ"}), 7));
    // Off is -1 here, not the OR of the three items, which would be 7.
    add_group(race_group(1125, "周　回", "lrs", items(1126, {"右回り", "左回り", "直線"}), -1));
    add_group(race_group(1129, "天　気", "weather", items(1130, {"晴れ", "曇り", "雨", "小雨", "雪", "風"}), 63));
    add_group(race_group(1136, "内　外", "inout", items(1137, {"内", "外"}), -1));
    add_group(race_group(1147, "馬場状態", "cond", items(1148, {"良", "稍重", "重", "不良"}), 15));
    // The codes are given by hand because they skip 64 and 128. Off is 0, so no incident is set.
    add_group(race_group(1152, "展　開", "tenkai",
                         items(1153, {"不利", "外枠発走", "失格", "降着", "競走中止", "落馬", "取消", "除外"},
                               {1, 2, 4, 8, 16, 32, 256, 512}),
                         0));
    add_group(race_group(1161, "コース", "course", items(1162, {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ａ１", "Ａ２"}), 63));
    // The bit numbers are fixed per condition: without the race number bit 0 stays unused and the
    // others keep theirs.
    if (race_number)
        add_numeric(combo_numeric(1139, "レース", 0, combo(1050, "race", numbered("Ｒ", 12))));
    // The default index 13 is the last entry, 18 runners.
    add_numeric(combo_numeric(1140, "出走頭数", 1, combo(1051, "tosu", field_sizes(), 13)));
    add_numeric(range(1141, "距　離", 2, 1060, "dist", 4, 1000, 5000, 5000));
    add_numeric(range(1142, "単勝", 3, 1062, "tan", 6, 100, 999999, 999999));
    add_numeric(range(1143, "複勝", 4, 1064, "fuku", 6, 100, 999999, 999999));
    add_numeric(range(1144, "枠連", 5, 1066, "waku", 6, 100, 999999, 999999));
    // uma_to sets only the starting upper value of this condition and the next; the permitted
    // maximum is 9999999 on each page.
    add_numeric(range(1145, "馬連", 6, 1068, "uma", 7, 100, 9999999, uma_to));
    add_numeric(range(1146, "ワイド", 7, 1070, "wide", 7, 100, 9999999, uma_to));
    // Shared by the three pages.
    add_numeric(range(1168, "馬単", 8, 1072, "umatan", 7, 100, 9999999, 9999999, "Search\\Detail\\Date"));
    add_numeric(range(1169, "３連複", 9, 1074, "srenfuku", 7, 100, 9999999, 9999999, "Search\\Detail\\Date"));
}

bool RacePage::valid(const std::string &key, int v) const
{
    // The limits are whole years written as yyyymmdd: years 2001 to 2003 allow 20010101 to
    // 20031231. A saved date outside the data thus falls back to the default.
    if (key == "datefrom" || key == "dateto")
        return qv::valid_date(v) && v >= first_year_ * 10000 + 101 && v <= last_year_ * 10000 + 1231;
    if (key == "year")
        return v >= first_year_ && v <= last_year_;
    return true;
}

std::string RacePage::combo_text(const std::string &key) const
{
    // No value means that this is another field, so the search goes on; an empty string means that
    // the field was found but its index is outside the list.
    auto from = [&](const Field &f) -> std::optional<std::string> {
        if (f.key != key || f.kind != Field::Combo)
            return std::nullopt;
        const int i = value(key);
        return i >= 0 && i < static_cast<int>(f.items.size()) ? f.items[static_cast<std::size_t>(i)] : std::string();
    };
    for (const Field &f : head())
        if (auto t = from(f))
            return *t;
    for (const Numeric &n : numerics())
        for (const Field &f : n.fields)
            if (auto t = from(f))
                return *t;
    return {};
}

int RacePage::fill(SearchObjects &objects)
{
    auto on = [&](const char *key) { return bit(key, 0); };
    // Puts the smaller value first, so 2400 to 1600 is searched as 1600 to 2400; the stored values
    // stay as typed. Both fields are read before the box is tested, so the condition must be
    // registered, as add_race_controls does for each one used here.
    auto ordered = [&](const Numeric &n, int *out) {
        const int a = value(n.fields[0].key), b = value(n.fields[1].key);
        out[0] = numeric_on(n) ? std::min(a, b) : 0;
        out[1] = numeric_on(n) ? std::max(a, b) : 0;
    };
    _tagZDetailRaceInfo information{};
    // The page fills the member for its own kind and returns that kind, 0 dates, 1 meetings or 2
    // graded races, which goes to setparam with the structure.
    const int kind = info(information);

    _tagZDetailRaceDistEtc dist{};
    int distance[2];
    ordered(numeric(1141), distance);
    dist.distfrom = distance[0];
    dist.distto = distance[1];
    dist.surface = group_value(group_of("baba"));
    dist.course = group_value(group_of("course"));
    dist.inout = group_value(group_of("inout"));
    dist.turn = group_value(group_of("lrs"));
    // One box that is on is enough to pass the block. The other conditions in it then carry their
    // off values, such as 0 and 0 for the distance or 7 for the surface.
    const bool has_dist = numeric_on(numeric(1141)) || on("baba") || on("course") || on("inout") || on("lrs");

    _tagZDetailRaceAgeEtc age{};
    // The graded page registers neither group, so its age block stays null.
    const bool has_age = tab() != 6 && (on("age") || on("class"));
    if (has_age) {
        age.age = group_value(group_of("age"));
        age.raceclass = group_value(group_of("class"));
    }

    _tagZDetailRaceBetEtc bet{};
    bool has_bet = false;
    for (int i = 0; i < 7; ++i) {
        const Numeric &n = numeric(kPayoutBoxes[i]);
        ordered(n, bet.pay[i]);
        has_bet = has_bet || numeric_on(n);
    }

    _tagZDetailRacePaceEtc pace{};
    pace.pace = group_value(group_of("pace"));
    pace.weather = group_value(group_of("weather"));
    pace.going = group_value(group_of("cond"));
    const bool has_pace = on("pace") || on("weather") || on("cond");

    // The combo index plus 5 is the number of runners: index 13 gives 18. 0 means the condition is
    // off.
    const int tosu = numeric_on(numeric(1140)) ? value("tosu") + 5 : 0;
    const int incidents = group_value(group_of("tenkai"));
    // objects.race() is dereferenced unchecked: RunSearch has made the object with ensure before
    // it calls fill.
    return objects.race()->setparam(kind, &information, has_dist ? &dist : nullptr, has_age ? &age : nullptr,
                                    has_bet ? &bet : nullptr, has_pace ? &pace : nullptr, tosu, incidents);
}

void RacePage::GetConditionLines(std::vector<std::string> &lines) const
{
    // There are 22 fixed positions: 0 to 4 for the page's head, 5 to 14 for shared conditions and
    // 15 to 21 for payouts. A condition that is off leaves its line empty instead of moving the
    // later ones up.
    lines.assign(22, std::string());
    head_lines(lines);
    lines[5] = group_line("baba");
    lines[6] = group_line("lrs");
    lines[7] = group_line("inout");
    lines[8] = group_line("course");
    lines[9] = numeric_line(1141);
    lines[10] = numeric_line(1140);
    lines[11] = group_line("cond");
    lines[12] = group_line("pace");
    lines[13] = group_line("weather");
    lines[14] = group_line("tenkai");
    for (int i = 0; i < 7; ++i)
        lines[static_cast<std::size_t>(15 + i)] = numeric_line(kPayoutBoxes[i]);
}

// ---- dates ----------------------------------------------------------------

CSearchDatePg::CSearchDatePg(ZHorseDB *db, const std::string &file) : RacePage(db, 4, "Search\\Detail\\Date", file)
{
    Field from, to;
    from.kind = to.kind = Field::Date;
    from.id = 1185;
    to.id = 1186;
    from.key = "datefrom";
    to.key = "dateto";
    add_head(from);
    add_head(to);
    // Set before load, which falls back to these when a saved date is missing or not valid.
    // Together they span all the years of the data.
    extra_defaults_["datefrom"] = first_year_ * 10000 + 101;
    extra_defaults_["dateto"] = last_year_ * 10000 + 1231;
    add_race_controls(true, true, true, 9999999);
    // Last, because load reads only what is registered by then.
    load();
}

int CSearchDatePg::info(_tagZDetailRaceInfo &out)
{
    const int a = value("datefrom"), b = value("dateto");
    // The two dates may be entered in either order; the search gets the earlier one first.
    out.date.fromdate = std::min(a, b);
    out.date.todate = std::max(a, b);
    out.date.place = group_value(group_of("place"));
    // The index starts at 0 and the race number at 1, which leaves 0 free for a condition that is
    // off.
    out.date.race = numeric_on(numeric(1139)) ? value("race") + 1 : 0;
    return 0;
}

void CSearchDatePg::head_lines(std::vector<std::string> &lines) const
{
    // Splits yyyymmdd: 20240305 / 100 % 100 is 3 and 20240305 % 100 is 5, giving 2024年03月05日. The
    // line shows the dates as entered, without the ordering done in info.
    auto date = [](int d) { return qv::format("%04d年%02d月%02d日", d / 10000, d / 100 % 100, d % 100); };
    lines[0] = qv::format(" %s ～ %s", date(value("datefrom")).c_str(), date(value("dateto")).c_str());
    lines[1] = group_line("place");
    lines[2] = group_line("class");
    lines[3] = group_line("age");
    lines[4] = numeric_line(1139);
}

// ---- meetings -------------------------------------------------------------

CSearchKaisaiPg::CSearchKaisaiPg(ZHorseDB *db, const std::string &file)
    : RacePage(db, 5, "Search\\Detail\\Kaisai", file)
{
    Field year;
    year.kind = Field::Year;
    year.id = 1185;
    year.key = "year";
    add_head(year);
    extra_defaults_["year"] = last_year_;
    add_head(combo(1045, "place", courses()));
    add_head(combo(1046, "kaifrom", numbered("回", 9)));
    add_head(combo(1047, "nichifrom", numbered("日目", 8)));
    // Defaults 8 and 7 are the last entries, 9 and 8, so with the from combos at their first entry
    // the page starts with the widest span.
    add_head(combo(1048, "kaito", numbered("回", 9), 8));
    add_head(combo(1049, "nichito", numbered("日目", 8), 7));
    // With places false no group claims the key "place", which on this page holds a combo index
    // and not item bits.
    add_race_controls(false, true, true, 999999);
    load();
}

int CSearchKaisaiPg::info(_tagZDetailRaceInfo &out)
{
    int kai_from = value("kaifrom") + 1, day_from = value("nichifrom") + 1;
    int kai_to = value("kaito") + 1, day_to = value("nichito") + 1;
    // Meeting and day are ordered as a pair, the meeting first: meeting 3 day 2 to meeting 1 day 5
    // becomes meeting 1 day 5 to meeting 3 day 2. Ordering the days on their own would give a
    // different span.
    if (kai_from > kai_to) {
        std::swap(kai_from, kai_to);
        std::swap(day_from, day_to);
    } else if (kai_from == kai_to && day_from > day_to) {
        std::swap(day_from, day_to);
    }
    out.kaisai.year = value("year");
    // Turns the combo index into the code the date page's course group uses: index 4, 東京, gives
    // 16.
    out.kaisai.place = 1 << value("place");
    out.kaisai.fromkai = kai_from;
    out.kaisai.fromday = day_from;
    out.kaisai.tokai = kai_to;
    out.kaisai.today = day_to;
    out.kaisai.race = numeric_on(numeric(1139)) ? value("race") + 1 : 0;
    return 1;
}

void CSearchKaisaiPg::head_lines(std::vector<std::string> &lines) const
{
    lines[0] =
        qv::format(" %d年 %s %s%s ～ %s%s", value("year"), combo_text("place").c_str(), combo_text("kaifrom").c_str(),
                   combo_text("nichifrom").c_str(), combo_text("kaito").c_str(), combo_text("nichito").c_str());
    lines[1] = group_line("class");
    lines[2] = group_line("age");
    lines[3] = numeric_line(1139);
}

// ---- graded races ---------------------------------------------------------

CSearchGradePg::CSearchGradePg(ZHorseDB *db, const std::string &file) : RacePage(db, 6, "Search\\Detail\\Grade", file)
{
    Field grade;
    grade.kind = Field::Radio;
    grade.id = 1180;
    grade.key = "grade";
    // The three items also bound the saved value: load accepts 0 to 2 for a radio field.
    grade.items = {"ＧⅠ", "ＧⅡ", "ＧⅢ"};
    add_head(grade);
    Field race = combo(1045, "racename", {});
    // Neither read nor written, because the index means something only for the name list loaded at
    // the time.
    race.stored = false;
    add_head(race);
    add_race_controls(false, false, false, 9999999);
    load();
    set_value("racename", 0);
}

bool CSearchGradePg::load_names()
{
    // On failure the lists keep what they held before.
    if (!objects().ensure(4, db()))
        return false;
    ZSearchDetailRace *search = objects().race();
    for (int g = 0; g < 3; ++g) {
        names_[static_cast<std::size_t>(g)].clear();
        // getname takes only an index, so the names are copied out before execname runs for the
        // next grade. A count of 0 or less leaves the list empty.
        const int n = search->execname(g + 1);
        for (int i = 0; i < n; ++i)
            names_[static_cast<std::size_t>(g)].push_back(search->getname(i));
    }
    return true;
}

std::optional<Refusal> CSearchGradePg::extra_check() const
{
    const int i = value("racename");
    // Also refuses when load_names has not filled the lists, or when the index is beyond the list
    // of a newly chosen grade.
    if (i < 0 || i >= static_cast<int>(names(value("grade")).size()))
        return Refusal{no_grade_names(), 1045};
    return std::nullopt;
}

int CSearchGradePg::info(_tagZDetailRaceInfo &out)
{
    const auto &list = names(value("grade"));
    const int i = value("racename");
    // Kept in a member because the structure takes only a pointer to the text, which must stay
    // valid after info returns, until fill has called setparam.
    racename_ = i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
    out.racename.name = racename_.c_str();
    // The same codes as Ｇ１, Ｇ２ and Ｇ３ in the class group of the other race pages, but listed from
    // the highest grade down, to match the radio order.
    static const int bits[] = {256, 128, 64};
    out.racename.grade = bits[value("grade") % 3];
    return 2;
}

void CSearchGradePg::head_lines(std::vector<std::string> &lines) const
{
    static const char *grades[] = {" ＧⅠ", " ＧⅡ", " ＧⅢ"};
    lines[0] = grades[value("grade") % 3];
    const auto &list = names(value("grade"));
    const int i = value("racename");
    // Without a matching name only the blank remains, so the line is not quite empty.
    lines[1] = " " + (i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string());
}

// ---- the seven pages ------------------------------------------------------

std::unique_ptr<SearchPage> make_page(int tab, ZHorseDB *db, const std::string &file)
{
    // Each case must agree with the tab the race constructors hand to their base, since page_kind
    // and fill decide by it. Tabs 4 to 6 share result kind 4, and any other tab gives null.
    switch (tab) {
    case 0: return std::make_unique<CSearchHorsePg>(db, file);
    case 1: return std::make_unique<CSearchSirePg>(db, file);
    case 2: return std::make_unique<CSearchJockeyPg>(db, file);
    case 3: return std::make_unique<CSearchStablePg>(db, file);
    case 4: return std::make_unique<CSearchDatePg>(db, file);
    case 5: return std::make_unique<CSearchKaisaiPg>(db, file);
    case 6: return std::make_unique<CSearchGradePg>(db, file);
    default: return nullptr;
    }
}

} // namespace qv::desk::search
