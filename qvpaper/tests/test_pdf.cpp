// Real PDFs through the default printer (a QPrinter writing a PDF file):
// races of a generated season and the real race days, in both layouts; the
// text pdftotext reads back holds the race names, two pages per race, the
// vertical layout on landscape sheets.
#include "qvpaper/tests/paper_fixture.h"

#include "qvpaper/race_texts.h"

#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_app.h"
#include "tools/datagen/datagen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace paper_test;
namespace dg = qv::datagen;
namespace rec = qv::base::rec;
using qv::test::pdf_pages;

// Prints races to real PDF files through the library's exported functions and checks them with
// command line tools. The fixture brings up Qt and the database and installs a scripted window
// set, whose output_file names the PDF and has to be set before a print call. A test registers its
// data files, picks race codes, prints them in both layouts and then compares page count, sheet
// shape and race names. The expected names are computed from the same database, so nothing about a
// race is written into the tests.
std::string pdf_text(const std::string &file) { return qv::test::pdf_text(file, "-layout"); }

// Compares the two numbers pdfinfo gives for the page size, so 595 x 842 is portrait. A missing
// line or unreadable numbers also give false, the same answer as portrait.
bool pdf_landscape(const std::string &file)
{
    std::string info = qv::test::command_output("pdfinfo " + qv::test::shell_word(file) + " 2>/dev/null").text;
    std::size_t at = info.find("Page size:");
    if (at == std::string::npos)
        return false;
    double w = 0, h = 0;
    // The offset of 10 steps over the words "Page size:"; the scan skips the blanks that follow.
    std::sscanf(info.c_str() + at + 10, "%lf x %lf", &w, &h);
    return w > h;
}

// The name a race's pages carry in their header line.
std::string race_name_of(const std::string &code)
{
    // The record list reads from this block, so the name is built while the block is alive. A race
    // without a card gives an empty name, which expect_names treats as a failure.
    qv::Block card(get_denma2code(code.c_str()));
    qv::Records<const rec::racedrec> cards(card);
    return cards.empty() ? std::string() : qv::paper::race_name(cards[0]);
}

// The scripted windows are a member and the library receives a pointer to them, so tests steer a
// print call by setting fields of ui.
class PdfTest : public Database {
protected:
    ScriptedUi ui;
    void SetUp() override
    {
        // QPrinter needs a Qt application object, so this has to come before any printing.
        qv::test::ensure_qt_app();
        Database::SetUp();
        qv::paper::set_ui(&ui);
    }
    // Registers every data file of a folder, in the order of the kinds.
    void register_folder(const fs::path &folder)
    {
        // Not every folder holds a file of every kind, so missing ones are passed over. A failing
        // ASSERT leaves this helper only; the calling test goes on.
        for (const dg::KindWriter &w : dg::kind_writers()) {
            fs::path p = folder / w.member;
            if (!fs::exists(p))
                continue;
            ASSERT_EQ(QVB_register(w.kind, p.string().c_str(), nullptr, nullptr), 0) << p;
            // The horse file is registered a second time under another kind, which takes the past
            // runs from the same file.
            if (w.kind == QVB_DATA_HORSE) {
                ASSERT_EQ(QVB_register(QVB_DATA_HORSE_PAST_RUNS, p.string().c_str(), nullptr, nullptr), 0) << p;
            }
        }
        ASSERT_EQ(init_code_table((dir + "/data/").c_str()), 0);
    }
    // QV_KEEP_PDF=<folder> keeps the files for a look.
    void keep(std::initializer_list<const char *> files) const
    {
        // Without the variable the pointer is null and nothing is copied, so it is tested before a
        // path is made from it.
        const char *folder = std::getenv("QV_KEEP_PDF");
        for (const char *f : files)
            if (folder)
                fs::copy_file(dir + "/" + f, fs::path(folder) / f, fs::copy_options::overwrite_existing);
    }
    void expect_names(const std::string &file, const std::vector<std::string> &codes)
    {
        std::string text = pdf_text(file);
        ASSERT_FALSE(text.empty()) << file;
        for (const std::string &code : codes) {
            std::string name = race_name_of(code);
            // An empty string would be found in any text, so a race without a name has to fail
            // here instead of passing the search below. The names are CP932 and are converted to
            // match the UTF-8 text read back.
            ASSERT_FALSE(name.empty()) << code;
            EXPECT_NE(text.find(qv::cp932_to_utf8(name)), std::string::npos)
                << qv::cp932_to_utf8(name) << " not in " << file;
        }
    }
};

TEST_F(PdfTest, AGeneratedSeasonInBothLayouts)
{
    dg::SeasonOptions o;
    o.seed = 11;
    o.year = 2025;
    // Printing the last of ten days leaves nine earlier days from which past runs can come.
    o.race_days = 10;
    o.meetings_per_day = 1;
    dg::Season season = dg::make_season(o);
    dg::write_season(season, dir + "/season");
    register_folder(dir + "/season");
    // The last day's first three races: past runs, odds and texts of their own.
    std::vector<std::string> codes;
    for (int index : season.days.back().races)
        if (codes.size() < 3)
            codes.push_back(season.races[static_cast<std::size_t>(index)].key.race_code());
    // The list functions take the codes joined without separators, with the number of races passed
    // beside them.
    std::string block;
    for (const std::string &c : codes)
        block += c;
    set_color_mode(1);

    ui.output_file = dir + "/horizontal.pdf";
    ASSERT_EQ(PrintMulutiPageHorseNews(nullptr, static_cast<int>(codes.size()), block.c_str()), 0);
    EXPECT_EQ(pdf_pages(ui.output_file), 2 * static_cast<int>(codes.size()));
    EXPECT_FALSE(pdf_landscape(ui.output_file));
    expect_names(ui.output_file, codes);
    std::string text = pdf_text(ui.output_file);
    // One caption per block shows that the blocks reached the PDF, not just the header lines.
    for (const char *word : {"レイティング", "■馬連予想オッズ", "■調教情報", "五走前"})
        EXPECT_NE(text.find(qv::cp932_to_utf8(word)), std::string::npos) << qv::cp932_to_utf8(word);

    ui.output_file = dir + "/vertical.pdf";
    ASSERT_EQ(PrintMulutiPageHorseNewsTate(nullptr, static_cast<int>(codes.size()), block.c_str()), 0);
    EXPECT_EQ(pdf_pages(ui.output_file), 2 * static_cast<int>(codes.size()));
    EXPECT_TRUE(pdf_landscape(ui.output_file));
    expect_names(ui.output_file, codes);
    keep({"horizontal.pdf", "vertical.pdf"});
}

TEST_F(PdfTest, RealRaceDays)
{
    fs::path root = qv::datagen::real_data_folder();
    if (qv::datagen::real_race_days().empty())
        GTEST_SKIP() << "no real race days";
    // Two race days: the later one's races have the earlier one's runs.
    for (const char *day : {"20260418", "20260419", "20260425"}) {
        for (const auto &[kind, member] : {std::pair{5, "zol_den1.qv2"}, {12, "zol_den2.qv2"}, {8, "zol_sei2.qv2"}}) {
            fs::path p = root / day / member;
            ASSERT_TRUE(fs::exists(p)) << p;
            ASSERT_EQ(QVB_register(kind, p.string().c_str(), nullptr, nullptr), 0) << p;
        }
    }
    QVHSTMT h = QVB_sqldirect("select RACECD from QVDEN1 where NE=2026 and GA=4 and HI=25 order by RACECD");
    ASSERT_NE(h, nullptr);
    std::vector<std::string> codes;
    char code[16];
    // A negative result ends the loop without a code. A positive one still has its row taken and
    // ends the loop afterwards. Two codes are enough, so later rows stay unread.
    for (int more = 0; more == 0 && codes.size() < 2;) {
        more = QVB_sqlgetdata(h, 1, code, sizeof code);
        if (more < 0)
            break;
        codes.push_back(code);
    }
    // The loop leaves by break and not by return, so the statement handle is released on its error
    // path as well.
    QVB_freehstmt(h);
    ASSERT_EQ(codes.size(), 2u);

    ui.output_file = dir + "/real.pdf";
    ASSERT_EQ(PrintHorseNews(nullptr, codes[0].c_str()), 0);
    EXPECT_EQ(pdf_pages(ui.output_file), 2);
    expect_names(ui.output_file, {codes[0]});
    ui.output_file = dir + "/real_tate.pdf";
    ASSERT_EQ(PrintMulutiPageHorseNewsTate(nullptr, 2, (codes[0] + codes[1]).c_str()), 0);
    EXPECT_EQ(pdf_pages(ui.output_file), 4);
    EXPECT_TRUE(pdf_landscape(ui.output_file));
    expect_names(ui.output_file, codes);
    keep({"real.pdf", "real_tate.pdf"});
}

} // namespace
