// The synthetic season: entities, the race calendar, races with runners,
// odds, results and payouts, comments and special registrations.
//
// Only +, -, *, / and comparisons decide anything here (no exp, log or pow),
// so that the same seed gives the same season on every machine.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

namespace qv::datagen {

// ---- Random source ---------------------------------------------------------------

std::uint64_t Rng::next()
{
    // SplitMix64: the state only steps by an odd constant and the mixing works on a copy, so each
    // seed, 0 included, gives a usable stream, and one call moves the state by exactly one step.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: uniform(1, 3) has a span of 3 and adds 0, 1 or 2 to 1. An empty or
// one-value range returns lo without a draw, so such a call does not move the stream.
int Rng::uniform(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result lies
// in [0, 1) and never reaches 1, which the weighted draw in run_race counts on.
double Rng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// Counts the races of the season itself; those of its history are not included.
std::size_t Season::runner_count() const
{
    std::size_t n = 0;
    for (const Race &r : races)
        n += r.runners.size();
    return n;
}

namespace {

// ---- Name material (CP932 once compiled) -----------------------------------------

const std::vector<std::string> kHorseHeads = {
    "サクラ", "ゴールド",   "シルバー",   "ダイヤ",   "スター",   "キング",   "ミラクル", "ブルー",
    "レッド", "ウインド",   "ハッピー",   "ノーブル", "グラン",   "ロイヤル", "アース",   "ムーン",
    "サニー", "クリスタル", "ホワイト",   "ブラック", "ミスター", "レディ",   "トーセン", "マイネ",
    "エアー", "シャイン",   "フェアリー", "コスモ",   "ヒカリ",   "アスカ"};
const std::vector<std::string> kHorseTails = {"ローズ",   "ホープ",   "ウイング", "ブレイブ", "ドリーム", "フラッシュ",
                                              "ストーム", "クイーン", "ライト",   "ソング",   "ハート",   "ジャック",
                                              "ボルト",   "スマイル", "ロード",   "アロー",   "ベル",     "リーフ",
                                              "ナイト",   "メロディ", "カイザー", "ルビー",   "パール",   "タイガー",
                                              "ファイア", "マーチ",   "エース",   "スカイ",   "レイン",   "ダンサー"};
const std::vector<std::string> kSyllables = {"ア", "イ", "カ", "キ", "サ", "シ", "タ", "ト", "ナ", "ノ",
                                             "ハ", "マ", "ミ", "ラ", "リ", "ル", "レ", "ロ", "ン", "ー"};

struct Reading {
    const char *kanji, *kana;
};
const std::vector<Reading> kSurnames = {
    {"佐藤", "サトウ"},   {"鈴木", "スズキ"},     {"高橋", "タカハシ"}, {"田中", "タナカ"},   {"伊藤", "イトウ"},
    {"渡辺", "ワタナベ"}, {"山本", "ヤマモト"},   {"中村", "ナカムラ"}, {"小林", "コバヤシ"}, {"加藤", "カトウ"},
    {"吉田", "ヨシダ"},   {"山田", "ヤマダ"},     {"佐々木", "ササキ"}, {"山口", "ヤマグチ"}, {"松本", "マツモト"},
    {"井上", "イノウエ"}, {"木村", "キムラ"},     {"林", "ハヤシ"},     {"斎藤", "サイトウ"}, {"清水", "シミズ"},
    {"山崎", "ヤマザキ"}, {"森", "モリ"},         {"池田", "イケダ"},   {"橋本", "ハシモト"}, {"阿部", "アベ"},
    {"石川", "イシカワ"}, {"前田", "マエダ"},     {"藤田", "フジタ"},   {"小川", "オガワ"},   {"岡田", "オカダ"},
    {"後藤", "ゴトウ"},   {"長谷川", "ハセガワ"}, {"村上", "ムラカミ"}, {"近藤", "コンドウ"}, {"石井", "イシイ"},
    {"坂本", "サカモト"}, {"遠藤", "エンドウ"},   {"青木", "アオキ"},   {"藤井", "フジイ"},   {"西村", "ニシムラ"}};
const std::vector<Reading> kGivenNames = {
    {"一郎", "イチロウ"}, {"健太", "ケンタ"},   {"翔太", "ショウタ"}, {"大輔", "ダイスケ"}, {"拓也", "タクヤ"},
    {"直樹", "ナオキ"},   {"雄一", "ユウイチ"}, {"誠", "マコト"},     {"亮", "リョウ"},     {"隆", "タカシ"},
    {"勇介", "ユウスケ"}, {"和也", "カズヤ"},   {"浩二", "コウジ"},   {"秀樹", "ヒデキ"},   {"達也", "タツヤ"},
    {"優", "ユウ"},       {"蓮", "レン"},       {"陽斗", "ハルト"},   {"悠真", "ユウマ"},   {"剛", "ツヨシ"}};
const std::vector<std::string> kOwnerWords = {"青空", "大地", "白樺", "北星", "若葉", "朝日", "紅葉", "銀河",
                                              "千歳", "富士", "桜花", "春風", "緑陽", "星野", "月光", "金剛"};
const std::vector<std::string> kOwnerTails = {"レーシング", "ホース", "商事", "興産", "ファーム"};
const std::vector<std::string> kBreederTails = {"牧場", "ファーム", "スタッド"};
const std::vector<std::string> kRaceWords = {"若葉",   "白梅", "紅梅", "水仙", "椿",   "早春", "弥生", "卯月",
                                             "青葉",   "新緑", "薫風", "初夏", "銀嶺", "霧島", "天城", "比叡",
                                             "浜名湖", "鳴門", "阿蘇", "十勝", "大雪", "朱雀", "白虎", "玄武"};
const std::vector<std::string> kGradedTails = {"記念", "カップ", "ステークス", "賞", "杯"};

const std::vector<std::string> kCommentParts1 = {"前走は出遅れが響いた。",     "休み明けを一度使われて上積みがある。",
                                                 "距離短縮は歓迎。",           "稽古の動きが目立つ。",
                                                 "輸送で馬体が減らなければ。", "ゲートに不安が残る。",
                                                 "先行力を生かしたい。",       "末脚は堅実。"};
const std::vector<std::string> kCommentParts2 = {"今回は好勝負。", "相手なりに走る。", "展開待ち。",
                                                 "ここは通過点。", "押さえまで。",     "一発があっても。"};
const std::vector<std::string> kMemoParts = {"調教師：状態は良い。", "騎手：乗りやすい馬。", "厩舎：仕上がり万全。",
                                             "調教助手：気配上昇。"};

// Horse-name heads and tails of at most 9 characters together.
std::string horse_name(Rng &rng, std::unordered_set<std::string> &used)
{
    // Attempts 0 to 4 try plain pairs, 5 to 8 add one syllable and later ones two, so the supply
    // grows as the plain names are used up. The limit of 18 bytes is 9 double-byte characters. The
    // set is shared by horses, sires and dams, so no two of them drawn through it get the same
    // name. The exception ends a search that would otherwise not stop.
    for (int attempt = 0;; ++attempt) {
        std::string name = rng.pick(kHorseHeads) + rng.pick(kHorseTails);
        if (attempt > 4)
            name += rng.pick(kSyllables);
        if (attempt > 8)
            name += rng.pick(kSyllables);
        if (name.size() <= 18 && used.insert(name).second)
            return name;
        if (attempt > 40)
            throw std::runtime_error("horse names exhausted");
    }
}

struct PersonName {
    std::string name, short_name, kana;
};

// Names are drawn without a check for repeats; two people may share one and are told apart by
// their codes.
PersonName person_name(Rng &rng)
{
    const Reading &s = rng.pick(kSurnames);
    const Reading &g = rng.pick(kGivenNames);
    PersonName p;
    p.name = std::string(s.kanji) + " " + g.kanji;
    std::string first_given(g.kanji, 2); // one double-byte character
    // The limit is 8 bytes: a surname of three characters takes 6 and leaves room for the first
    // character of the given name, so 佐々木 一郎 becomes 佐々木一. A longer surname would stand alone.
    p.short_name = std::string(s.kanji).size() + 2 <= 8 ? std::string(s.kanji) + first_given : s.kanji;
    p.kana = std::string(s.kana) + " " + g.kana;
    return p;
}

// The prefix digit keeps the code ranges apart: code(1, 1, 7) gives "1000001" and code(7, 1, 7)
// gives "7000001". The number must fit in width - 1 digits, or the code grows longer than width.
std::string code(int prefix_digit, int n, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%0*d", prefix_digit, width - 1, n);
    return buf;
}

std::string digits(int v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

// Goes through a running day number, so that month and year ends carry: 20260131 plus 1 gives
// 20260201.
int add_days(int yyyymmdd, int days) { return jd2ut(ut2jd(yyyymmdd) + days); }

// Weights of integer powers only: deterministic everywhere.
double pow4(double x)
{
    // The fourth power spreads small differences: a strength 10 % higher weighs about 1.46 times
    // as much.
    double y = x * x;
    return y * y;
}

// ---- Entities ---------------------------------------------------------------------

void make_person(Person &x, Rng &rng, std::string code_text, bool west, int birth_year)
{
    PersonName p = person_name(rng);
    x.code = std::move(code_text);
    x.name = p.name;
    x.short_name = p.short_name;
    x.kana = p.kana;
    // The two codes always go together: "1" with "04" for the west, "2" with "03" otherwise.
    x.touzai = west ? "1" : "2";
    x.affiliation = west ? "04" : "03";
    // Days stop at 28, so the date exists in every month.
    x.birth = birth_year * 10000 + rng.uniform(1, 12) * 100 + rng.uniform(1, 28);
}

Horse new_horse(const Season &s, Rng &rng, std::unordered_set<std::string> &names, int i, int age);

void make_entities(Season &s, Rng &rng, std::unordered_set<std::string> &names)
{
    // The order matters twice: jockeys pick a stable and horses pick sires and stables, which must
    // exist by then, and all of them draw from one stream, so moving a step changes the season
    // that a seed gives.
    const SeasonOptions &o = s.options;
    const std::vector<std::string> coats = {"01", "02", "03", "04", "05", "06"};
    for (int i = 0; i < o.sires; ++i) {
        Sire x;
        x.code = code(9, i + 1, 7);
        x.name = horse_name(rng, names);
        // Odd numbers for the sire's sire and even ones for his dam, so the two never share a
        // code: the first sire gets 8000001 and 8000002.
        x.sire_code = code(8, 2 * i + 1, 7);
        x.sire_name = horse_name(rng, names);
        x.dam_code = code(8, 2 * i + 2, 7);
        x.dam_name = horse_name(rng, names);
        x.birth_year = o.year - rng.uniform(6, 22);
        x.coat = rng.pick(coats);
        s.sires.push_back(std::move(x));
    }
    for (int i = 0; i < o.stables; ++i) {
        Stable x;
        // Numbers from 1001 for stables and from 1 for jockeys, so the codes stay apart as long as
        // there are at most 1000 jockeys. Even positions are in the west.
        make_person(x, rng, code(0, 1001 + i, 5), i % 2 == 0, o.year - rng.uniform(35, 69));
        x.centre = x.touzai == "1" ? "1" : (rng.chance(0.5) ? "2" : "3");
        s.stables.push_back(std::move(x));
    }
    for (int i = 0; i < o.jockeys; ++i) {
        Jockey x;
        make_person(x, rng, code(0, 1 + i, 5), i % 2 == 0, o.year - rng.uniform(18, 50));
        // Three jockeys in ten belong to a stable; the others carry five blanks, the width of a
        // stable code.
        x.stable_code = rng.chance(0.3) ? s.stables[rng.uniform(0, o.stables - 1)].code : "     ";
        x.apprentice = i % 9 == 8 ? std::to_string(rng.uniform(1, 3)) : " ";
        // The first fifth of the jockeys can reach a skill of 1.6, the others 1.3, which gives the
        // season a few leading riders.
        x.skill = 1.0 + rng.unit() * (i < o.jockeys / 5 ? 0.6 : 0.3);
        s.jockeys.push_back(std::move(x));
    }
    // Unless the options fix the number, enough horses for about six runs each, and at least 200.
    // With 8 days, 2 meetings, 12 races and 8 to 18 runners: 192 races * 26 / 2 = 2496 runs, / 6 =
    // 416 horses.
    int horses = o.horses > 0 ? o.horses
                              : std::max(200, o.race_days * o.meetings_per_day * o.races_per_meeting *
                                                  (o.min_runners + o.max_runners) / 2 / 6);
    for (int i = 0; i < horses; ++i)
        s.horses.push_back(new_horse(s, rng, names, i, -1));
    // The next free horse number; next_season counts on from it, so that codes are not given
    // twice.
    s.horse_numbers = horses;
}

// Horse number i (from 0): its code, name, family and connections; of the
// given age in the season's year, or (age < 0) of an age drawn 2 to 7.
Horse new_horse(const Season &s, Rng &rng, std::unordered_set<std::string> &names, int i, int age)
{
    const SeasonOptions &o = s.options;
    const std::vector<std::string> coats = {"01", "02", "03", "04", "05", "06"};
    const std::vector<std::string> marks = {"  ", "  ", "  ", "  ", "  ", "  ", "01", "02", "03"};
    {
        Horse h;
        h.code = code(1, i + 1, 7);
        h.name = horse_name(rng, names);
        if (age < 0) {
            // Ages 2 to 7 in the season's year, more of the young.
            int r = rng.uniform(0, 99);
            // The cut points give 22 % two-year-olds, then 30, 20, 14, 9 and 5 % for the ages 3 to
            // 7.
            age = r < 22 ? 2 : r < 52 ? 3 : r < 72 ? 4 : r < 86 ? 5 : r < 95 ? 6 : 7;
        }
        // Only the year decides the age anywhere here: age is always the season's year minus the
        // year of birth, whatever the day of the race.
        h.birth = (o.year - age) * 10000 + rng.uniform(2, 5) * 100 + rng.uniform(1, 28);
        int sx = rng.uniform(0, 9);
        // Five in ten get "0", four "1" and one "2". Code "1" carries 20 less in make_races.
        h.sex = sx < 5 ? "0" : sx < 9 ? "1" : "2";
        h.coat = rng.pick(coats);
        h.mark = rng.pick(marks);
        h.breeding_place = digits(rng.uniform(1, 20), 3);
        // An index into s.sires, while the dam's sire below is stored by code and name.
        h.sire = rng.uniform(0, o.sires - 1);
        h.dam_code = code(7, i + 1, 7);
        h.dam_name = horse_name(rng, names);
        const Sire &ds = s.sires[static_cast<std::size_t>(rng.uniform(0, o.sires - 1))];
        h.dam_sire_code = ds.code;
        h.dam_sire_name = ds.name;
        h.dam_dam_code = code(6, i + 1, 7);
        h.dam_dam_name = horse_name(rng, names);
        h.owner = rng.pick(kOwnerWords) + rng.pick(kOwnerTails);
        h.owner_short = qv::cp932_cut(h.owner, 20);
        h.breeder = rng.pick(kOwnerWords) + rng.pick(kBreederTails);
        h.breeder_short = qv::cp932_cut(h.breeder, 20);
        h.stable = rng.uniform(0, o.stables - 1);
        // From 1 up to 2. It is multiplied by the jockey's skill in run_race and does not change
        // during a season.
        h.ability = 1.0 + rng.unit();
        return h;
    }
}

// ---- Calendar ----------------------------------------------------------------------

// Courses of each block of eight race days; a day uses the first
// meetings_per_day of its block's row.
const std::array<std::array<const char *, 3>, 10> kBlocks = {{
    {"05", "00", "02"},
    {"04", "00", "03"},
    {"05", "01", "03"},
    {"04", "01", "02"},
    {"05", "00", "06"},
    {"04", "01", "07"},
    {"08", "09", "02"},
    {"07", "06", "03"},
    {"05", "01", "02"},
    {"04", "00", "07"},
}};

bool left_handed(const std::string &place) { return place == "02" || place == "04" || place == "07"; }

int first_saturday(int year)
{
    // Starts at 4 January and moves on at most six days, so the result lies between 4 and 10
    // January. With Julian day numbers, (day + 1) % 7 is 6 on a Saturday.
    int d = year * 10000 + 104; // the first weekend after the new-year days
    while ((ut2jd(d) + 1) % 7 != 6)
        d = add_days(d, 1);
    return d;
}

// ---- Races -------------------------------------------------------------------------

struct RaceClass {
    const char *condition; // JYOKEN1
    int prize;             // 1st prize in 10,000 yen
};

const RaceClass kDebut{"00701", 720}, kMaiden{"00703", 550}, kOne{"00005", 800}, kTwo{"00010", 1100},
    kThree{"00016", 1500}, kOpen{"00999", 2200};

void set_conditions(Season &s, Race &r, Rng &rng, int day_index, int meeting)
{
    const int n = r.key.race;
    // Race days alternate from a Saturday, so odd indexes are Sundays.
    const bool sunday = day_index % 2 == 1;
    // A share of the season's length, not a date: day 43 of 104, but already day 3 of 8. Before it
    // no race is open to two-year-olds, so a very short season still has some for them.
    const bool young_season = day_index >= s.options.race_days * 5 / 12; // from about June
    RaceClass cls = kOne;
    r.standing = "0";
    r.grade = " ";
    r.jump = "0";
    r.age_band = "5";  // 3歳以上
    r.age_limit = "3"; // サラ3歳以上
    if (n <= 2) {
        // Once the young season has begun, race 1 is for debuts and race 2 for maidens, both for
        // two-year-olds only; before that both are maiden races for three-year-olds.
        cls = young_season && n == 1 ? kDebut : kMaiden;
        r.age_band = young_season ? "0" : "1";
        r.age_limit = young_season ? "1" : "2";
    } else if (n == 4 && meeting == 0 && !sunday && s.options.races_per_meeting >= 8) {
        // The jump race takes the place of race 4 at the first meeting of a Saturday. This branch
        // must stand before the one for n <= 6, which would take race 4 as well.
        r.jump = "1";
        r.age_limit = "8"; // サラ障害3歳以上
        cls = kMaiden;
    } else if (n <= 6) {
        cls = n <= 4 ? kMaiden : kOne;
        r.age_band = n <= 4 ? "1" : "5";
        r.age_limit = n <= 4 ? "2" : "3";
    } else if (n <= 8) {
        cls = kOne;
    } else if (n <= 10) {
        cls = n == 9 ? kTwo : kThree;
        r.standing = "1";
    } else if (n == 11) {
        cls = kOpen;
        r.standing = "1";
        if (sunday && meeting == 0) {
            r.standing = "3";
            // One graded race each Sunday, in a cycle of six weekends: the first has grade "0",
            // the next two "1" and the last three "2". Day 1 gives 1 / 2 = 0, so the first Sunday
            // of a season has the top grade.
            int g = (day_index / 2) % 6;
            r.grade = g == 0 ? "0" : g <= 2 ? "1" : "2";
        } else if (meeting == 0) {
            r.standing = "2";
        }
    } else {
        cls = kTwo;
    }
    r.condition = cls.condition;
    // The grade replaces the prize of the class, so a graded race pays 15000, 6000 or 4000 instead
    // of the 2200 of an open race.
    int prize = cls.prize;
    if (r.grade == "0")
        prize = 15000;
    else if (r.grade == "1")
        prize = 6000;
    else if (r.grade == "2")
        prize = 4000;
    // Places 2 to 5 get 40, 25, 15 and 10 % of the first prize, rounded down: 550 gives 220, 137,
    // 82 and 55.
    r.prize[0] = prize;
    r.prize[1] = prize * 40 / 100;
    r.prize[2] = prize * 25 / 100;
    r.prize[3] = prize * 15 / 100;
    r.prize[4] = prize * 10 / 100;
    r.added_prize = r.standing == "3" ? prize / 10 : 0;

    if (r.jump == "1") {
        // Jump races run on surface "1" as well; the tests on the surface that follow treat them
        // like it, while run_race asks for the jump first.
        r.surface = "1";
        r.distance = rng.pick(std::vector<int>{2750, 2860, 3000, 3110, 3300});
        r.inner = "3";
    } else {
        r.surface = rng.chance(0.55) ? "1" : "0";
        r.distance = r.surface == "1" ? rng.pick(std::vector<int>{1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500})
                                      : rng.pick(std::vector<int>{1000, 1150, 1200, 1400, 1600, 1700, 1800, 2100});
        r.inner = r.surface == "1" && rng.chance(0.4) ? "1" : "0";
    }
    r.direction = left_handed(r.key.place) ? "1" : "0";
    r.course_letter = r.surface == "1" ? std::to_string(rng.uniform(0, 3)) : " ";
    // The draw is made only for races with a standing. A graded race makes it too, but the next
    // line gives it "00" whatever came out.
    bool handicap = r.standing != "0" && rng.chance(0.3);
    r.weight_rule = r.standing == "3" ? "00" : handicap ? "02" : r.age_band == "0" || r.age_band == "1" ? "01" : "03";
    r.weight_rule_text = r.weight_rule == "00"   ? "別定"
                         : r.weight_rule == "02" ? "ハンデ"
                         : r.weight_rule == "01" ? "馬齢"
                                                 : "定量";
    // Races without a standing keep an empty name. Words are drawn without a check for repeats, so
    // two races of a season may share a name.
    if (r.standing != "0") {
        std::string word = rng.pick(kRaceWords);
        if (r.standing == "3") {
            r.name = word + rng.pick(kGradedTails);
            r.short_name = qv::cp932_cut(r.name, 14);
            r.edition = rng.uniform(10, 70);
        } else {
            r.name = word + (r.standing == "2" ? "ステークス" : "特別");
            r.short_name = qv::cp932_cut(r.name, 14);
        }
    }
    const std::vector<std::string> weather = {"0", "0", "0", "1", "1", "2", "3"};
    const std::vector<std::string> going = {"0", "0", "0", "0", "1", "1", "2", "3"};
    r.weather = rng.pick(weather);
    // Weather "2" always comes with going "2" or "3"; the other kinds draw from a list in which
    // half of the entries are "0".
    r.going = r.weather == "2" ? (rng.chance(0.5) ? "2" : "3") : rng.pick(going);
    r.pace = std::to_string(rng.uniform(0, 2));
    // Races start 30 minutes apart from 10:05 and each further meeting runs 10 minutes later: race
    // 11 of the first meeting is 605 + 300 = 905 minutes, 15:05, and race 12 of the third 955,
    // 15:55.
    int minutes = 10 * 60 + 5 + (n - 1) * 30 + meeting * 10;
    char hasou[8];
    std::snprintf(hasou, sizeof hasou, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    r.post_time = hasou;
}

// Band "0" takes only two-year-olds and "1" only three-year-olds; every other band is open from
// three up.
bool age_fits(const Race &r, int age)
{
    if (r.age_band == "0")
        return age == 2;
    if (r.age_band == "1")
        return age == 3;
    return age >= 3;
}

// Brackets by the bracket rule: up to 8 runners one each; more runners share
// the 8 brackets, the last brackets taking one more.
std::vector<int> brackets(int n)
{
    // The result is indexed by the runner's position and never falls. Ten runners have base 1 and
    // extra 2, so brackets 7 and 8 hold two each; eighteen have base 2 and extra 2, which gives
    // six brackets of two and two of three.
    std::vector<int> b(static_cast<std::size_t>(n));
    if (n <= 8) {
        for (int i = 0; i < n; ++i)
            b[static_cast<std::size_t>(i)] = i + 1;
        return b;
    }
    int base = n / 8, extra = n % 8, at = 0;
    for (int w = 1; w <= 8; ++w) {
        int size = base + (w > 8 - extra ? 1 : 0);
        for (int k = 0; k < size; ++k)
            b[static_cast<std::size_t>(at++)] = w;
    }
    return b;
}

// Win probabilities of the market and of the race itself.
void run_race(Season &s, Race &r, Rng &rng)
{
    // Needs horse, jockey and detail_seed set in each runner, and fills in odds, popularity,
    // finish and times. The number of draws depends only on the number of runners, so what happens
    // in one race does not shift the races after it.
    const int n = static_cast<int>(r.runners.size());
    std::vector<double> market(static_cast<std::size_t>(n)), truth(static_cast<std::size_t>(n));
    double msum = 0, tsum = 0;
    for (int i = 0; i < n; ++i) {
        Runner &u = r.runners[static_cast<std::size_t>(i)];
        double strength =
            s.horses[static_cast<std::size_t>(u.horse)].ability * s.jockeys[static_cast<std::size_t>(u.jockey)].skill;
        // The market reads the runner's form of the day (its strength within
        // 10 %) and the race follows the market within 5 %, as a betting
        // market follows who wins: a favourite wins about a third of its
        // races and every runner's odds return about 80 %.
        market[static_cast<std::size_t>(i)] = pow4(strength * (0.9 + 0.2 * rng.unit()));
        // Built on the market weight and not on the strength: odds and results then differ by this
        // second factor alone.
        truth[static_cast<std::size_t>(i)] = market[static_cast<std::size_t>(i)] * pow4(0.95 + 0.1 * rng.unit());
        if (s.options.training_edge > 0) {
            // Drawn apart, so that the season's own stream stays as it is.
            Rng arrows(u.detail_seed ^ 0xA770ull);
            // One runner in five gets arrow 1. Its bonus goes into truth and not into market, so
            // the odds do not show it: training_edge is what a bettor who reads the arrow gains
            // over the market.
            u.training_arrow = arrows.uniform(1, 5);
            if (u.training_arrow == 1)
                truth[static_cast<std::size_t>(i)] *= 1 + s.options.training_edge;
        }
        msum += market[static_cast<std::size_t>(i)];
        tsum += truth[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < n; ++i) {
        Runner &u = r.runners[static_cast<std::size_t>(i)];
        double p = market[static_cast<std::size_t>(i)] / msum;
        // Odds are in tenths: p = 0.25 gives 32, that is 3.2 times the stake, and 3.2 * 0.25
        // returns 80 %. A strong favourite with p = 0.8 comes to 10 and is lifted to 11, the
        // lowest odds given.
        int odds = static_cast<int>(8.0 / p + 0.5); // 80 % returned, in tenths
        u.odds = std::clamp(odds, 11, 99999);
        // Starts from the odds before the limits and moves them by up to 20 % either way, then
        // applies the same limits.
        int forecast = static_cast<int>(odds * (0.8 + 0.4 * rng.unit()) + 0.5);
        u.forecast_odds = std::clamp(forecast, 11, 99999);
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so runners at equal odds are ranked by their position in the race and each
    // popularity from 1 to n is given once.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return r.runners[static_cast<std::size_t>(a)].odds < r.runners[static_cast<std::size_t>(b)].odds;
    });
    for (int k = 0; k < n; ++k)
        r.runners[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].popularity = k + 1;

    // Finishing order: draw the places one by one by the race's own weights.
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    std::vector<int> finish_order;
    double left = tsum;
    for (int place = 1; place <= n; ++place) {
        // A draw by weight. With weights 5, 3 and 2, left is 10; a draw of 0.6 gives x = 6, the
        // first runner leaves 1, the second takes it below 0 and is chosen. Left is then 7 for the
        // next place.
        double x = rng.unit() * left;
        int chosen = -1;
        for (int i = 0; i < n; ++i) {
            if (placed[static_cast<std::size_t>(i)])
                continue;
            // Set before the test, so when rounding leaves x at 0 or above to the end, the last
            // free runner is taken. A free runner exists for each place, so chosen is never -1
            // after the loop.
            chosen = i;
            x -= truth[static_cast<std::size_t>(i)];
            if (x < 0)
                break;
        }
        placed[static_cast<std::size_t>(chosen)] = true;
        left -= truth[static_cast<std::size_t>(chosen)];
        r.runners[static_cast<std::size_t>(chosen)].finish = place;
        finish_order.push_back(chosen);
    }

    // Times, margins, last three furlongs and corner positions.
    double speed = r.jump == "1" ? 14.0 : r.surface == "1" ? 16.6 : 16.0; // metres a second
    // The winner's time in tenths of a second: 1600 metres at 16.6 metres a second give 963, that
    // is 96.3 seconds, before the spread of 3 % either way.
    int time = static_cast<int>(r.distance * 10 / (speed * (0.97 + 0.06 * rng.unit())));
    for (int k = 0; k < n; ++k) {
        Runner &u = r.runners[static_cast<std::size_t>(finish_order[static_cast<std::size_t>(k)])];
        u.margin = "   ";
        if (k > 0) {
            // Lengths (2) and a fraction code (1): ハナ, クビ, 1 1/2, then whole lengths.
            int gap = rng.uniform(0, 6);
            // The gap counts tenths behind the runner just ahead, and time adds the gaps up, so
            // times never fall from one place to the next.
            time += gap;
            // The text always fills three characters. Gaps of 3 to 6 tenths are written as whole
            // lengths from 2 to 5: a gap of 3 gives " 2 ".
            char m[16];
            if (gap == 0)
                std::snprintf(m, sizeof m, "  0");
            else if (gap == 1)
                std::snprintf(m, sizeof m, "  2");
            else if (gap == 2)
                std::snprintf(m, sizeof m, " 13");
            else
                std::snprintf(m, sizeof m, "%2d ", gap - 1);
            u.margin = m;
        }
        u.time = time;
        u.last3f = rng.uniform(330, 400);
        // The positions stay within three of the finish and within the field. They are drawn
        // runner by runner, so two runners may share one at the same corner.
        for (int c = 0; c < 4; ++c)
            u.corners[c] = std::clamp(k + 1 + rng.uniform(-3, 3), 1, n);
    }
}

// Harville probabilities of the market: pair (unordered) and trio.
std::vector<double> market_probabilities(const Race &r, int kind)
{
    std::vector<double> p;
    double sum = 0;
    for (const Runner &u : r.runners) {
        // The inverse odds add up to more than the true chances because of the share held back, so
        // they are divided by their sum: odds of 20, 40 and 40 give 0.5, 0.25 and 0.25. That the
        // odds are in tenths cancels out.
        double q = 1.0 / (kind == 7 ? u.forecast_odds : u.odds);
        p.push_back(q);
        sum += q;
    }
    for (double &q : p)
        q /= sum;
    return p;
}

double pair_probability(const std::vector<double> &p, int a, int b)
{
    // Chance that a wins with b second, plus the reverse. For 0.5 and 0.25: 0.125 / 0.5 + 0.125 /
    // 0.75 = 0.25 + 0.167 = 0.417. Neither may be 1, which holds with two or more runners.
    double pa = p[static_cast<std::size_t>(a)], pb = p[static_cast<std::size_t>(b)];
    return pa * pb / (1 - pa) + pb * pa / (1 - pb);
}

double trio_probability(const std::vector<double> &p, int a, int b, int c)
{
    const int idx[3] = {a, b, c};
    static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // Adds up the six orders in which the three can fill the first three places. After each place
    // the chances of those left are scaled up by what remains, hence the divisors 1 - x and 1 - x
    // - y.
    double sum = 0;
    for (const auto &pm : perms) {
        double x = p[static_cast<std::size_t>(idx[pm[0]])];
        double y = p[static_cast<std::size_t>(idx[pm[1]])];
        double z = p[static_cast<std::size_t>(idx[pm[2]])];
        sum += x * (y / (1 - x)) * (z / (1 - x - y));
    }
    return sum;
}

// Rounds to the nearest 10 yen and never pays less than the stake of 100: 136.7 gives 140, and 84
// gives 100.
int round10(double yen) { return std::max(100, static_cast<int>(yen / 10 + 0.5) * 10); }

void make_payouts(Race &r)
{
    // Needs the finishes 1 to n, each given once, and at least two runners; run_race and the
    // smallest field in make_races see to both.
    const int n = static_cast<int>(r.runners.size());
    std::vector<int> by_place(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        by_place[static_cast<std::size_t>(r.runners[static_cast<std::size_t>(i)].finish - 1)] = i;
    const Runner &first = r.runners[static_cast<std::size_t>(by_place[0])];
    const Runner &second = r.runners[static_cast<std::size_t>(by_place[1])];
    Payouts &pay = r.payouts;
    // Payouts are for 100 yen, so odds in tenths times 10: 3.2 is stored as 32 and pays 320.
    pay.win.push_back({{first.umaban}, first.odds * 10, first.popularity});
    // Two places are paid up to seven runners and three from eight. Odds of 32 pay 100 + 220 / 6 =
    // 136.7, rounded to 140.
    int places = n <= 7 ? 2 : 3;
    for (int k = 0; k < places && k < n; ++k) {
        const Runner &u = r.runners[static_cast<std::size_t>(by_place[static_cast<std::size_t>(k)])];
        // A place pays a sixth of the win odds above even money: betting the
        // favourites to place returns 80 to 90 %.
        pay.place.push_back({{u.umaban}, round10(100 + (u.odds * 10 - 100) / 6.0), u.popularity});
    }
    std::vector<double> p = market_probabilities(r, 10);
    // Popularity of a pair: its rank among all pairs of the race.
    std::vector<double> pairs;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            pairs.push_back(pair_probability(p, a, b));
    auto pair_rank = [&](double q) {
        // One more than the number of pairs that are strictly likelier, so equal pairs share a
        // rank.
        return 1 + static_cast<int>(std::count_if(pairs.begin(), pairs.end(), [q](double x) { return x > q; }));
    };
    auto pair_entry = [&](int a, int b, double factor) {
        double q = pair_probability(p, a, b);
        int ua = r.runners[static_cast<std::size_t>(a)].umaban, ub = r.runners[static_cast<std::size_t>(b)].umaban;
        // The smaller number goes first, as these bets ignore the order. 77.5 / q returns 77.5 %
        // of the stakes: q = 0.417 gives 186, paid as 190. The factor scales this for the other
        // pair bets.
        return Payout{{std::min(ua, ub), std::max(ua, ub)}, round10(77.5 / q * factor), pair_rank(q)};
    };
    pay.quinella.push_back(pair_entry(by_place[0], by_place[1], 1.0));
    Payout ex = pair_entry(by_place[0], by_place[1], 1.9);
    // The exacta depends on the order, so the sorted numbers are replaced by first and second. The
    // rank stays that of the unordered pair.
    ex.numbers = {first.umaban, second.umaban};
    pay.exacta.push_back(ex);
    if (n >= 3) {
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                pay.wide.push_back(
                    pair_entry(by_place[static_cast<std::size_t>(a)], by_place[static_cast<std::size_t>(b)], 0.3));
        // With three runners the only trio has a probability of 1, which pays 72.5 and is lifted
        // to 100 by round10.
        double q = trio_probability(p, by_place[0], by_place[1], by_place[2]);
        int rank = 1;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                    rank += trio_probability(p, a, b, c) > q ? 1 : 0;
        std::vector<int> nums = {first.umaban, second.umaban, r.runners[static_cast<std::size_t>(by_place[2])].umaban};
        std::sort(nums.begin(), nums.end());
        pay.trio.push_back({nums, round10(72.5 / q), rank});
    }
    // Up to eight runners have a bracket each, where a bracket pair would be the same bet as the
    // quinella. With nine or more, q adds up each pair of runners whose brackets match, also when
    // both come from one bracket (wa equal to wb).
    if (n >= 9) {
        int wa = std::min(first.waku, second.waku), wb = std::max(first.waku, second.waku);
        double q = 0;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                int x = r.runners[static_cast<std::size_t>(a)].waku, y = r.runners[static_cast<std::size_t>(b)].waku;
                if (std::min(x, y) == wa && std::max(x, y) == wb)
                    q += pair_probability(p, a, b);
            }
        pay.bracket.push_back({{wa, wb}, round10(77.5 / q), 0});
    }
}

void make_races(Season &s, Rng &rng)
{
    const SeasonOptions &o = s.options;
    // Horse indexes by age in the season's year; retired horses are left out, so no race can draw
    // them. Ages below 2 have a bucket that no race reads, which is where next year's
    // two-year-olds go when make_history runs the year before.
    std::vector<std::vector<int>> by_age(8);
    for (std::size_t i = 0; i < s.horses.size(); ++i) {
        int age = o.year - s.horses[i].birth / 10000;
        if (!s.horses[i].retired)
            by_age[static_cast<std::size_t>(std::clamp(age, 0, 7))].push_back(static_cast<int>(i));
    }
    // Compared with d: a horse that ran on day 0 with a rest of 4 may run again from day 4.
    std::vector<int> rested_until(s.horses.size(), 0); // day index from which a horse may run again
    std::array<int, 100> kai_of{};                     // meetings held so far per course
    int date = first_saturday(o.year);
    for (int d = 0; d < o.race_days; ++d) {
        RaceDay day;
        day.date = date;
        // A block is eight race days, four weekends, at the same courses. After ten blocks, at day
        // 80, the rows start again from the first.
        int block = d / 8, in_block = d % 8;
        const auto &row = kBlocks[static_cast<std::size_t>(block) % kBlocks.size()];
        for (int m = 0; m < o.meetings_per_day; ++m) {
            std::string place = row[static_cast<std::size_t>(m)];
            int place_no = std::stoi(place);
            if (in_block == 0 || d == 0)
                ++kai_of[static_cast<std::size_t>(place_no)];
            for (int n = 1; n <= o.races_per_meeting; ++n) {
                Race r;
                r.day = d;
                // Course "05" heads rows 0 and 2, so at the first meeting of day 17 (block 2,
                // second day) the key has its meeting number 2 and day 2.
                r.key = {place, o.year, kai_of[static_cast<std::size_t>(place_no)], in_block + 1, n, date};
                r.weekday = d % 2 == 0 ? " 1" : " 2";
                set_conditions(s, r, rng, d, m);
                // Fields lean to the full side: about 14 runners from 8 to 18.
                int want =
                    (std::max(rng.uniform(o.min_runners, o.max_runners), rng.uniform(o.min_runners, o.max_runners)) +
                     rng.uniform(o.min_runners, o.max_runners) + 1) /
                    2;
                // Runners: eligible by age, rested since their last run.
                std::vector<int> pool;
                // Refilled for each race with the horses whose age fits, tired ones included; rest
                // is tested on each draw below.
                for (int age = 2; age <= 7; ++age)
                    if (age_fits(r, age))
                        pool.insert(pool.end(), by_age[static_cast<std::size_t>(age)].begin(),
                                    by_age[static_cast<std::size_t>(age)].end());
                std::vector<int> chosen;
                std::unordered_set<int> taken, jockeys;
                // Spaced runs (rest_min < rest_max) never give up the rest; the
                // default two weekends take a tired horse when the pool runs dry.
                const bool spaced = o.rest_min < o.rest_max;
                // The limit on tries ends the search when the pool cannot fill the field. For 14
                // runners it is 420 tries, and without spacing tired horses are taken after try
                // 280.
                for (int tries = 0; static_cast<int>(chosen.size()) < want && tries < want * 30 && !pool.empty();
                     ++tries) {
                    int h = pool[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(pool.size()) - 1))];
                    bool rested = rested_until[static_cast<std::size_t>(h)] <= d || (!spaced && tries > want * 20);
                    if (rested && taken.insert(h).second)
                        chosen.push_back(h);
                }
                // The smallest field is 2, as make_payouts needs a second. A race not held leaves
                // a gap in the race numbers of the meeting, and its few horses are not marked as
                // having run.
                if (static_cast<int>(chosen.size()) < std::min(o.min_runners, 2))
                    continue; // too few horses for a race: the race is not held
                std::vector<int> wk = brackets(static_cast<int>(chosen.size()));
                for (std::size_t k = 0; k < chosen.size(); ++k) {
                    Runner u;
                    u.horse = chosen[k];
                    const Horse &h = s.horses[static_cast<std::size_t>(u.horse)];
                    // Draws again until a jockey is free in this race. The second condition ends
                    // the loop once every jockey rides; make_season asks for at least max_runners
                    // jockeys, so each runner gets one of its own.
                    do
                        u.jockey = rng.uniform(0, o.jockeys - 1);
                    while (!jockeys.insert(u.jockey).second && static_cast<int>(jockeys.size()) < o.jockeys);
                    u.umaban = static_cast<int>(k) + 1;
                    u.waku = wk[k];
                    u.age = o.year - h.birth / 10000;
                    u.weight_carried = (u.age == 2 ? 550 : 570) - (h.sex == "1" ? 20 : 0) + 10 * rng.uniform(-2, 1);
                    u.body_weight = rng.uniform(210, 270) * 2;
                    u.body_change = 2 * rng.uniform(-6, 6);
                    u.blinkers = rng.chance(0.1);
                    // A seed for each runner, so that details can be drawn from a source of their
                    // own without moving the season's stream; run_race does this for the training
                    // arrow.
                    u.detail_seed = rng.next();
                    // Two weekends off, or as the options space the runs.
                    rested_until[static_cast<std::size_t>(u.horse)] =
                        d + (o.rest_min == o.rest_max ? o.rest_min : rng.uniform(o.rest_min, o.rest_max));
                    r.runners.push_back(u);
                }
                // The payouts read finish and odds, so the race must be run first.
                run_race(s, r, rng);
                make_payouts(r);
                r.card_mkdate = add_days(date, -2);
                r.forecast_mkdate = add_days(date, -1);
                r.final_mkdate = date;
                r.result_mkdate = date;
                // The day refers to its races by index in s.races, so the index is taken just
                // before the race is added.
                day.races.push_back(static_cast<int>(s.races.size()));
                s.races.push_back(std::move(r));
            }
        }
        s.days.push_back(std::move(day));
        // One day on from a Saturday to the Sunday, six from there to the next Saturday.
        date = add_days(date, d % 2 == 0 ? 1 : 6);
    }
}

// ---- Comments and special registrations ------------------------------------------------

void make_comments(Season &s, Rng &rng)
{
    for (std::size_t ri = 0; ri < s.races.size(); ++ri) {
        const Race &r = s.races[ri];
        int count = rng.uniform(1, 3);
        for (int k = 0; k < count; ++k) {
            Comment c;
            c.race = static_cast<int>(ri);
            // A position in the race's runners, counted from 0, not a horse number. Two comments
            // may name the same runner.
            c.runner = rng.uniform(0, static_cast<int>(r.runners.size()) - 1);
            c.comment = rng.pick(kCommentParts1) + rng.pick(kCommentParts2);
            c.memo = rng.chance(0.5) ? rng.pick(kMemoParts) : "";
            c.mkdate = r.forecast_mkdate;
            s.comments.push_back(std::move(c));
        }
    }
}

void make_specials(Season &s, Rng &rng)
{
    for (std::size_t ri = 0; ri < s.races.size(); ++ri) {
        const Race &r = s.races[ri];
        // Only graded races have one, and only from day 4 on, since the announcement day would
        // fall before the season.
        if (r.standing != "3" || r.day < 4)
            continue;
        SpecialRegistration sp;
        sp.race = static_cast<int>(ri);
        sp.announced_day = r.day - 4; // two weekends before
        // Filled with the actual runners first, so each of them was registered and an added horse
        // is never a second entry of one.
        std::unordered_set<int> in;
        for (const Runner &u : r.runners)
            if (in.insert(u.horse).second)
                sp.horses.push_back(u.horse);
        // Up to ten more horses that then did not run. Fifty tries bound the search, so fewer may
        // be added when many draws are unfit, retired or already in.
        int extra = rng.uniform(0, 10);
        for (int tries = 0; extra > 0 && tries < 50; ++tries) {
            int h = rng.uniform(0, static_cast<int>(s.horses.size()) - 1);
            int age = s.options.year - s.horses[static_cast<std::size_t>(h)].birth / 10000;
            if (age_fits(r, age) && !s.horses[static_cast<std::size_t>(h)].retired && in.insert(h).second) {
                sp.horses.push_back(h);
                --extra;
            }
        }
        s.specials.push_back(std::move(sp));
    }
}

// The year before the season: the same rules over the same horses, a year
// younger, with jockeys and all. Drawn from a random source of its own, so
// that the season itself stays as it is.
void make_history(Season &s)
{
    Season h;
    h.options = s.options;
    h.options.year = s.options.year - 1;
    // Lent to h and taken back below, which saves a copy. make_races reads only options, horses
    // and jockeys and leaves the order of the horses alone, so the indexes in the history still
    // point to the same horses in s.
    h.horses = std::move(s.horses);
    h.jockeys = std::move(s.jockeys);
    Rng rng(s.options.seed ^ 0x486973746f7279ull);
    make_races(h, rng);
    s.horses = std::move(h.horses);
    s.jockeys = std::move(h.jockeys);
    // Races and days move together: the days hold indexes into this list of races, not into
    // s.races.
    s.history = std::move(h.races);
    s.history_days = std::move(h.days);
}

} // namespace

// The season after prev over the same population: a year older, the horses
// of seven and a share of the older ones retired (kept, so that the runs of
// the history still name them), a crop of two-year-olds with codes of their
// own; its history is prev's season.
Season next_season(const Season &prev)
{
    Season s;
    s.options = prev.options;
    s.options.year = prev.options.year + 1;
    // Derived from the previous seed, so a chain of seasons follows entirely from the first one.
    s.options.seed = prev.options.seed * 0x9E3779B97F4A7C15ull + 0x5EA5011ull;
    Rng rng(s.options.seed);
    s.sires = prev.sires;
    s.jockeys = prev.jockeys;
    s.stables = prev.stables;
    // Copied in the same order, with the new horses only appended: the runners of prev's races
    // name horses by index, and these must hold for the history.
    s.horses = prev.horses;
    std::unordered_set<std::string> names;
    int running = 0;
    for (Horse &h : s.horses) {
        // Before the test for retirement, so that a new horse does not take the name of a retired
        // one either.
        names.insert(h.name);
        if (h.retired)
            continue;
        int age = s.options.year - h.birth / 10000;
        // Careers of two to five seasons: most leave at five or six, all at seven.
        double leave = age >= 7 ? 1.0 : age == 6 ? 0.6 : age == 5 ? 0.4 : age == 4 ? 0.2 : age == 3 ? 0.08 : 0.0;
        h.retired = rng.chance(leave);
        running += h.retired ? 0 : 1;
    }
    for (const Sire &x : prev.sires)
        names.insert({x.name, x.sire_name, x.dam_name});
    int target = 0;
    for (const Horse &h : prev.horses)
        target += h.retired ? 0 : 1;
    // Fills up to the number that ran last year, but brings in at least a fifth of it: with 600
    // before and 430 left the crop is 170; with 520 left it is 120 and the population grows to
    // 640.
    const int crop = std::max(target / 5, target - running);
    s.horse_numbers = prev.horse_numbers;
    for (int k = 0; k < crop; ++k)
        s.horses.push_back(new_horse(s, rng, names, s.horse_numbers++, 2));
    s.history = prev.races;
    s.history_days = prev.days;
    make_races(s, rng);
    make_comments(s, rng);
    make_specials(s, rng);
    return s;
}

Season make_season(const SeasonOptions &options)
{
    SeasonOptions o = options;
    // 104 days are 52 weekends. The other limits protect the code as well: a row of kBlocks has
    // three courses, payouts need two runners, each runner of a race needs a jockey of its own,
    // and stables and sires are drawn by index from lists that must not be empty.
    if (o.race_days < 0 || o.race_days > 104)
        throw std::invalid_argument("race_days: 0 to 104 race days a year");
    if (o.meetings_per_day < 1 || o.meetings_per_day > 3)
        throw std::invalid_argument("meetings_per_day: 1 to 3");
    if (o.races_per_meeting < 1 || o.races_per_meeting > 12)
        throw std::invalid_argument("races_per_meeting: 1 to 12");
    if (o.min_runners < 2 || o.max_runners > 18 || o.min_runners > o.max_runners)
        throw std::invalid_argument("runners: 2 to 18 a race");
    if (o.jockeys < o.max_runners || o.stables < 1 || o.sires < 1)
        throw std::invalid_argument("too few jockeys, stables or sires");
    Season s;
    s.options = o;
    Rng rng(o.seed);
    std::unordered_set<std::string> names;
    // Comments and registrations refer to races by index, so the races come first. These steps
    // share one stream and their order is part of what a seed gives; make_history has a source of
    // its own and leaves the rest unchanged.
    make_entities(s, rng, names);
    make_races(s, rng);
    make_comments(s, rng);
    make_specials(s, rng);
    make_history(s);
    return s;
}

std::vector<Season> make_seasons(const SeasonOptions &first, int count)
{
    std::vector<Season> seasons;
    // A count of 0 or less gives an empty list and does not check the options. Otherwise each
    // season is made from the one before it, so they cannot be made out of order.
    if (count <= 0)
        return seasons;
    seasons.push_back(make_season(first));
    while (static_cast<int>(seasons.size()) < count)
        seasons.push_back(next_season(seasons.back()));
    return seasons;
}

} // namespace qv::datagen
