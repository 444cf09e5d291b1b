// The detailed race card from hand-made runners, horse records and past
// runs: the columns a row gets, the race classes, corners, margins, weights
// and byte cuts of a past run, the layoff and region colours, the grey
// records, and the empty rows and refusals of bad input.
#include "qvdesk/detail_card.h"
#include "qvdesk/tests/page_walk.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/tests/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::desk::detail::build_detail_page;
using qv::desk::detail::corner_text;
using qv::desk::detail::race_class_text;
using qv::desk::detail::RaceInput;
using qv::desk::detail::RowInput;
using qv::test::page_lines;
using qv::test::Rec;
using rh = qv::base::rec::racerhrec;
using um = qv::base::rec::qvbumarec;

// This object is at namespace scope, so it is constructed before the first test body runs and
// stays in place while pages are built.
const qv::test::FixedPitchPages fixed_pitch;
// The page stores the addresses of its fonts in its user area, so both fonts have static storage
// and outlive the pages that point to them.
const qv::Font kNormal{"IPAGothic", -12};
const qv::Font kLarge{"IPAGothic", -15};
constexpr qv::ColorRef kFirst = qv::rgb(249, 41, 5);
constexpr qv::ColorRef kLayoff = qv::rgb(255, 255, 192);
constexpr qv::ColorRef kGrey = qv::rgb(204, 204, 204);

// A past run at a place and date with the fields a test sets.
Rec<rh> run(const char *code, std::initializer_list<std::pair<qv::Field, std::string_view>> fields = {})
{
    // The defaults describe a finished, winning run with plausible numbers, so a test names just
    // the fields it is about. The code carries the place in its first two digits, then year, month
    // and day: 05, 2002, 1103.
    Rec<rh> r{{rh::RACECD, code},     {rh::KAI, "2"},      {rh::KAISAI, "4"},   {rh::JYOKEN1, "00005"},
              {rh::SHIBADA, "1"},     {rh::UTISOTO, "1"},  {rh::COURSE, "1"},   {rh::KYORI, "1600"},
              {rh::TOSU, "16"},       {rh::CYAKJUN, "1"},  {rh::KTIME, "1334"}, {rh::BKISYU, "武豊"},
              {rh::BKISYCD, "00666"}, {rh::KINRYO, "570"}, {rh::BATAI, "480"},  {rh::ZOUGEN, "+4"},
              {rh::UMABAN, "5"},      {rh::NINKI, "2"},    {rh::TIMESA, "5"},   {rh::BM1OR2, "ライバル"}};
    // Overrides are written after the defaults, so for a field given in both the test's value
    // stands.
    for (const auto &[f, v] : fields)
        r.set(f, v);
    return r;
}

// The values map directly to the texts expected in the fixed columns: kinryo 570 prints as 57.0,
// mark 1 as ◎, blinker 1 as Ｂ and centre 1 as 栗東.
ZRaceHorse runner(int centre = 1)
{
    ZRaceHorse h(nullptr);
    h.waku = 3;
    h.umaban = 5;
    h.horsename = "テストホース";
    h.horsecode = "2019104";
    h.seirei = "牡3";
    h.centre = static_cast<unsigned char>(centre);
    h.jockeyshort = "武豊";
    h.jockeycode = "00666";
    h.kinryo = 570;
    h.stablename = "池江";
    h.stablecode = "01010";
    h.mark = 1;
    h.rating = "85";
    h.blinker = 1;
    return h;
}

// One race, one runner: the page of that row.
struct OneRow {
    std::string racecode = "052002120811"; // 東京, 2002-12-08
    ZRaceHorse horse = runner();
    Rec<um> record = qv::test::sample_horse();
    std::vector<Rec<rh>> runs;
    // The default cannot be -1, because that count is itself an input under test and must reach
    // the builder unchanged.
    int runcount = -2;           // -2: the number of runs
    // A null block and a block of zero records are different inputs. The first empties the row,
    // while the second keeps it, with the runner's name in place of the pedigree.
    bool no_horse_block = false; // the horse could not be read
    bool empty_horse_block = false;
    int runners = 1;

    // The blocks are made afresh at each call, so a test may change a member and build again from
    // the same OneRow.
    PageObject *build()
    {
        qv::Block record_block = empty_horse_block ? qv::Block::alloc(um::kSize, 0) : qv::Block::alloc(um::kSize, 1);
        if (!empty_horse_block)
            std::copy_n(record.data(), um::kSize, record_block.record(0));
        qv::Block past = qv::Block::alloc(rh::kSize, static_cast<int>(runs.size()));
        for (std::size_t i = 0; i < runs.size(); ++i)
            std::copy_n(runs[i].data(), rh::kSize, past.record(static_cast<int>(i)));
        // The callback captures the local blocks by reference and is valid just for the duration
        // of this call. It ignores the row index, so with more than one runner the rows all show
        // the same horse.
        return build_detail_page(
            RaceInput{racecode, runners},
            [&](int, RowInput &in) {
                in.runner = &horse;
                in.horse = no_horse_block ? nullptr : record_block.get();
                in.runs = past.get();
                in.runcount = runcount == -2 ? static_cast<int>(runs.size()) : runcount;
                in.odds = "12.3";
                return true;
            },
            &kLarge, &kNormal);
    }
};

// Owns the built page and deletes it on leaving the scope, also when a failed ASSERT returns from
// the test early. Pointers from cell() are borrowed and end with it.
struct Page {
    PageObject *page;
    ~Page() { DeletePageObject(page); }
    const DTLine &row(int r) const { return qv::test::dtable_of(page)->lines[static_cast<std::size_t>(r)]; }
    const PageObject *cell(int r, int c) const { return row(r).cells[static_cast<std::size_t>(c)].page.get(); }
    std::vector<std::string> lines(int r, int c) const { return page_lines(cell(r, c)); }
    // A newline follows each line, the last included, so an expected text ending in two newlines
    // means that the cell's last line is empty.
    std::string text(int r, int c) const
    {
        std::string s;
        for (const std::string &l : lines(r, c))
            s += l + "\n";
        return s;
    }
};

TEST(DetailCardClasses, RaceNameAndClassOfAPastRun)
{
    // Expected texts are 14 columns wide, counting a double-byte character as two. A named race
    // splits them into 10 for the name and 4 for the class: 有馬記念 takes 8, two blanks pad it, and "
    // 160" follows. Unknown or unreadable conditions give blanks of the same width, not an empty
    // string.
    struct Case {
        // A money condition prints a tenth of its code in four columns: 05000 gives " 500" and
        // 00150 gives "15.0". A leading minus selects table B by the absolute value, so -0013
        // looks up 13 there.
        const char *name, *toku7, *jyoken, *grade, *want;
    } cases[] = {
        {"training trial", "", "00093", " ", "調  教  試  験"},
        {"ability trial", "", "00094", " ", "能  力  試  験"},
        {"5000 as 500 man", "", "05000", " ", " 500   万   下"},
        {"150 as 15.0 man", "", "00150", " ", "15.0   万   下"},
        {"table A new horses", "", "00001", " ", "新          馬"},
        {"table A code not listed", "", "00010", " ", "              "},
        {"table B by the negated code", "", "-0013", " ", "未          出"},
        {"table B code not listed", "", "-0012", " ", "              "},
        {"table B beyond 60", "", "-0061", " ", "              "},
        {"both blank", "", "     ", " ", "              "},
        {"a condition that is no number", "", "0a0 5", " ", "              "},
        {"named race with its class", "有馬記念", "01600", " ", "有馬記念   160"},
        {"named open race, graded", "有馬記念", "00004", "0", "有馬記念  ＧⅠ"},
        {"named open race, ungraded", "有馬記念", "00004", " ", "有馬記念  ＯＰ"},
        {"named jump race grade", "中山大障害", "00004", "3", "中山大障害JG１"},
        {"named race, other class", "有馬記念", "00005", " ", "有馬記念      "},
        {"double-byte name cut at 10 bytes keeps whole characters", "ジャパンカップ", "00005", " ", "ジャパンカ    "},
        {"a name whose tenth byte is a lead byte", "Aジャパンカップ", "00005", " ", "Aジャパン     "},
    };
    for (const Case &c : cases) {
        Rec<rh> r{{rh::TOKU7, c.toku7}, {rh::GRADE, c.grade}};
        qv::Record(r.data()).assign(rh::JYOKEN1, c.jyoken);
        EXPECT_EQ(race_class_text(r.data()), c.want) << c.name;
    }
}

TEST(DetailCardClasses, CornerPositions)
{
    // A leading 4 with a further digit marks the position as first and is stripped: 43 gives "(
    // 3)". Plain 40 stays a position of forty, and 31 and 32 are outcomes, not places.
    struct Case {
        const char *field, *want;
        bool first;
    } cases[] = {{"43", "( 3)", true},  {"31", "落馬", false}, {"32", "中止", false}, {" 5", "[ 5]", false},
                 {"40", "[40]", false}, {"  ", "    ", false}, {"00", "    ", false}, {"4x", "    ", false}};
    for (const Case &c : cases) {
        // The flag starts as the opposite of the expected value, so the function has to write it
        // in both directions. Leaving it untouched for an ordinary corner would fail here.
        bool first = !c.first;
        EXPECT_EQ(corner_text(c.field, &first), c.want) << c.field;
        EXPECT_EQ(first, c.first) << c.field;
    }
}

TEST(DetailCard, TwoPastRunsGiveColumnsZeroToSeven)
{
    OneRow r;
    // Six fixed columns come before the past runs, so two runs make 6 + 2 = 8.
    r.runs = {run("052002110311"), run("052002100611")};
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    EXPECT_EQ(p.row(0).columns, 8);
    // The user area holds the normal font in slot 0 and the large one in slot 1, the reverse of
    // the order in which build() passes them.
    EXPECT_EQ(GetPageObjectUserArea(p.page, 0), reinterpret_cast<std::intptr_t>(&kNormal));
    EXPECT_EQ(GetPageObjectUserArea(p.page, 1), reinterpret_cast<std::intptr_t>(&kLarge));

    OneRow five;
    // Seven runs are cut to five, giving 6 + 5 = 11 columns. They share one race code, so equal
    // runs are not merged.
    for (int i = 0; i < 7; ++i)
        five.runs.push_back(run("052002110311"));
    Page q{five.build()};
    EXPECT_EQ(q.row(0).columns, 11) << "at most five runs";
}

TEST(DetailCard, TheFixedColumns)
{
    // With no past runs the count is 0, which still gives the fixed columns, unlike a count of -1.
    OneRow r;
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    EXPECT_EQ(p.row(0).columns, 6);
    EXPECT_EQ(p.text(0, 0), "   85\n \n  ◎\n 12.3\n  Ｂ\n\n");
    EXPECT_EQ(p.cell(0, 1)->back, qv::rgb(255, 0, 0)) << "frame 3 on red";
    EXPECT_EQ(p.text(0, 1), " \n  3 \n\n");
    EXPECT_EQ(qv::test::colour_of(p.cell(0, 2), " 5 "), static_cast<long>(qv::rgb(255, 255, 255)));
    // Index 1 is passed over here; the runner's name and its colour are covered by the region
    // test.
    EXPECT_EQ(p.lines(0, 3)[0], " Rainbow Quest　牡3歳  ");
    EXPECT_EQ(p.lines(0, 3)[2], " ローラローラ ");
    EXPECT_EQ(p.lines(0, 3)[3], " Saint Cyrien ");
    EXPECT_EQ(p.lines(0, 4)[0], " 芝右： 0- 0- 0- 0 ");
    EXPECT_EQ(p.lines(0, 4)[1], " 芝左： 0- 0- 0- 0 ");
    EXPECT_EQ(p.text(0, 5), "   \n 武豊 \n 57.0 \n 池江 \n [栗東] \n\n");
}

TEST(DetailCard, RegionColourOfTheHorseName)
{
    // Home or away depends on the pairing of the runner's centre with the place digits of the race
    // code, 05 for 東京 and 00 for 京都. Centres 2 and 3 both stand for 美浦 in these cases.
    struct Case {
        const char *name, *racecode;
        int centre;
        qv::ColorRef want;
    } cases[] = {{"栗東 at 東京 is away", "052002120811", 1, qv::rgb(204, 51, 0)},
                 {"栗東 at 京都 is home", "002002120811", 1, qv::rgb(0, 51, 204)},
                 {"美浦 at 東京 is home", "052002120811", 2, qv::rgb(0, 51, 204)},
                 {"美浦 at 京都 is away", "002002120811", 3, qv::rgb(204, 51, 0)}};
    for (const Case &c : cases) {
        OneRow r;
        r.racecode = c.racecode;
        r.horse = runner(c.centre);
        Page p{r.build()};
        ASSERT_NE(p.page, nullptr) << c.name;
        // No colour converts to -1, so a name missing from the cell fails the comparison instead
        // of passing by chance.
        long colour = -1;
        // The name is searched for inside the text items, since the drawn text may carry padding
        // around it.
        for (const qv::page::TextItem *t : qv::test::text_items(p.cell(0, 3)))
            if (t->text.find("テストホース") != std::string::npos)
                colour = static_cast<long>(t->color);
        EXPECT_EQ(colour, static_cast<long>(c.want)) << c.name;
    }
}

TEST(DetailCard, LayoffBackgroundAtSixtyDays)
{
    // Runs go newest first. Each gap is counted back from the entry before, the first from the
    // race day itself, and colours the cell of the older run. The gap of 59 stays white and 60 is
    // coloured, so the limit is inclusive.
    OneRow r;
    r.racecode = "052002120811";
    // 69 days before the race, then 59 days before that run, then 60.
    r.runs = {run("052002093011"), run("052002080211"), run("052002060311")};
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    EXPECT_EQ(p.cell(0, 6)->back, kLayoff);
    EXPECT_EQ(p.cell(0, 7)->back, qv::rgb(255, 255, 255));
    EXPECT_EQ(p.cell(0, 8)->back, kLayoff);
}

TEST(DetailCard, RecordsGreyWhenMadeOnOrAfterTheRaceDay)
{
    // The race day itself already counts as too late; the day before, tested below, is the last
    // one drawn in black.
    for (const char *made : {"20021208", "20021209"}) {
        OneRow r;
        r.record.set(um::MKDATE, made);
        Page p{r.build()};
        EXPECT_EQ(qv::test::colour_of(p.cell(0, 4), "芝右： 0- 0- 0- 0"), static_cast<long>(kGrey)) << made;
    }
    OneRow before;
    before.record.set(um::MKDATE, "20021207");
    Page p{before.build()};
    EXPECT_EQ(qv::test::colour_of(p.cell(0, 4), "芝右： 0- 0- 0- 0"), 0) << "black before the race day";
}

TEST(DetailCard, APastRunInNewspaperStyle)
{
    OneRow r;
    r.runs = {run("052002110311", {{rh::TUKA1, "43"},
                                   {rh::TUKA2, "31"},
                                   {rh::TUKA3, "5"},
                                   {rh::TIMESA, "998"},
                                   {rh::PACE, "1"},
                                   {rh::UZENH3, "354"},
                                   {rh::UKOUH3, "0"},
                                   {rh::SPSISU, "88"},
                                   {rh::TKYAJIR, "4"},
                                   {rh::BABA, "1"},
                                   {rh::TENKI, "0"},
                                   {rh::BYOSO, "0"}})};
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    const std::vector<std::string> l = p.lines(0, 6);
    // Stops the test before the indexing below if lines are missing. The sixth line is counted but
    // its text is not compared.
    ASSERT_EQ(l.size(), 6u);
    // The comparison starts at the date, leaving the text in front of it unchecked. If the date is
    // missing, substr throws and the test fails as well.
    EXPECT_EQ(l[0].substr(l[0].find("11. 3 ")), "11. 3 オープン ,　牝  1/16 ");
    EXPECT_EQ(l[1], " 1600芝外Ｂ 1334 武豊     57.0  ◎ ");
    // The last half time 354 prints as 35.4, and the 0 in the other half becomes dashes. The
    // fourth corner is not set and leaves its four columns blank, which keeps the line width.
    EXPECT_EQ(l[2], " Ｍ 前35.4 後---- ( 3)落馬[ 5]     ") << "TIMESA 998 is a margin of 0.0";
    EXPECT_EQ(l[3], " 0.0ライバル         480(+4 ) 5G 2 ");
    EXPECT_EQ(l[4], " 88 良化 稍重 晴 ");
    // One colour serves two marks: the corner flagged as first, from 43, and the finishing place
    // of 1.
    EXPECT_EQ(qv::test::colour_of(p.cell(0, 6), "( 3)"), static_cast<long>(kFirst));
    EXPECT_EQ(qv::test::colour_of(p.cell(0, 6), "  1"), static_cast<long>(kFirst)) << "the winner's place";
}

TEST(DetailCard, BlankAndDamagedFieldsOfAPastRun)
{
    OneRow r;
    // Damaged values are replaced by stars, dashes or blanks of fixed width, so the columns after
    // them do not move. PACE is not set at all and shows as stars too.
    Rec<rh> bad = run("052002110311", {{rh::KTIME, "    "},
                                       {rh::KINRYO, "   "},
                                       {rh::BATAI, "4a0"},
                                       {rh::ZOUGEN, "x"},
                                       {rh::TUKA1, "ab"},
                                       {rh::CYAKJUN, "2"},
                                       {rh::BKISYU, "AＢＣＤ"},
                                       {rh::BM1OR2, "Xサクラバクシンオー"}});
    r.runs = {bad};
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    const std::vector<std::string> l = p.lines(0, 6);
    // AＢＣＤ takes 1 + 2 + 2 + 2 = 7 bytes, so a cut at 6 would split Ｄ. The whole character goes,
    // leaving 5 bytes, and padding fills the rest.
    EXPECT_EQ(l[1], " 1600芝外Ｂ **** AＢＣ    --.-  　 ") << "a jockey cut at 6 bytes keeps whole characters";
    EXPECT_EQ(l[2], " ** 前---- 後----                  ");
    // The X and seven double-byte characters remain, 15 bytes in all. In this second-place run the
    // margin, 5 printed as 0.5, follows the opponent's name, while the winning run above has it in
    // front.
    EXPECT_EQ(l[3], " Xサクラバクシン0.5           5G 2 ") << "the opponent cut at a character boundary";
}

TEST(DetailCard, EmptyRowsAndTheLayoutWithoutAHorseRecord)
{
    // A failed read of the runs empties the row but not the page, which is still returned.
    OneRow failed;
    failed.runcount = -1;
    Page a{failed.build()};
    ASSERT_NE(a.page, nullptr);
    EXPECT_EQ(a.row(0).columns, 0) << "a past-run count of -1 is an empty row";

    // The count claims five runs but the block holds one, so the row has 6 + 1 = 7 columns.
    OneRow overcounted;
    overcounted.runs = {run("052002110311")};
    overcounted.runcount = 5;
    Page d{overcounted.build()};
    ASSERT_NE(d.page, nullptr);
    EXPECT_EQ(d.row(0).columns, 7) << "a count above the block's runs reads only the runs it holds";

    OneRow unread;
    unread.no_horse_block = true;
    Page b{unread.build()};
    ASSERT_NE(b.page, nullptr);
    EXPECT_EQ(b.row(0).columns, 0) << "a horse that could not be read is an empty row";

    // Without a record the pedigree lines go and the runner's own name is all that column 3 shows.
    // The record lines appear as zeros, here without the trailing blank of the full layout, and
    // the past run is still drawn.
    OneRow none;
    none.empty_horse_block = true;
    none.runs = {run("052002110311")};
    Page c{none.build()};
    ASSERT_NE(c.page, nullptr);
    EXPECT_EQ(c.row(0).columns, 7);
    EXPECT_EQ(c.text(0, 3), " \n テストホース\n\n");
    EXPECT_EQ(c.lines(0, 4)[0], " 芝右： 0- 0- 0- 0");
    EXPECT_EQ(c.lines(0, 4)[3], " ダ左： 0- 0- 0- 0");
    EXPECT_EQ(c.lines(0, 4)[5], " 脚質： 0- 0- 0- 0");
}

TEST(DetailCard, MoreThanTwentyEightRunnersGiveNoPage)
{
    // 28 is the last accepted number and 29 the first refused. Refusal is a null page, so the
    // second build needs no Page to delete it.
    OneRow r;
    r.runners = 28;
    Page p{r.build()};
    ASSERT_NE(p.page, nullptr);
    EXPECT_EQ(qv::test::dtable_of(p.page)->rows, 28);
    r.runners = 29;
    EXPECT_EQ(r.build(), nullptr);
    // Both fonts are valid here, so the null first argument is what brings the refusal.
    EXPECT_EQ(MakeDetailCardPage(nullptr, &kLarge, &kNormal), nullptr);
}

} // namespace
