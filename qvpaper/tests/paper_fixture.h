// Test support of the newspaper printer: a fresh database per test with the
// code tables, rows of race cards, runners, past runs, horses, texts and
// odds written with plain INSERTs, a printer that records every page on a
// recording canvas, and windows that follow a script (no dialog is shown).
#ifndef QVPAPER_TESTS_PAPER_FIXTURE_H
#define QVPAPER_TESTS_PAPER_FIXTURE_H

#include "qvpaper/horizontal.h"
#include "qvpaper/qvpaper.h"
#include "qvpaper/vertical.h"

#include "platform/recording_canvas.h"
#include "platform/recording_print_device.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace paper_test {

namespace fs = std::filesystem;

// ---- Rows -------------------------------------------------------------------------------------

// A column and its SQL literal.
using Column = std::pair<std::string, std::string>;
using Columns = std::vector<Column>;

// Turns text into a quoted literal for the column lists below; numbers go in bare, as in {"KYORI",
// "2500"}.
inline std::string q(const std::string &text) { return qv::sql_literal(text); }

// Runs one statement and commits it at once. ASSERT_NE returns from exec alone, so after a failed
// insert the calling helper carries on; the test is still marked as failed.
inline void exec(const std::string &sql)
{
    QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
    ASSERT_NE(h, nullptr) << sql;
    // The statement handle is given back before the commit, and this line is reached only with a
    // handle that is not null.
    QVB_freehstmt(h);
    QVB_commit(1);
}

// Inserts one row; a later column of the same name overrides an earlier one.
inline void insert(const std::string &table, const Columns &columns)
{
    // Folds repeated columns into one entry: the first occurrence fixes the position, the last one
    // the value. With KYORI 2500 from the defaults and KYORI 1600 from extra, the statement names
    // KYORI once, with 1600.
    Columns unique;
    for (const Column &c : columns) {
        auto it = std::find_if(unique.begin(), unique.end(), [&](const Column &u) { return u.first == c.first; });
        if (it != unique.end())
            it->second = c.second;
        else
            unique.push_back(c);
    }
    // Both lists grow in the same pass, so the nth name always stands for the nth value; the
    // separator is left out while a list is still empty.
    std::string names, values;
    for (const auto &[name, value] : unique) {
        names += (names.empty() ? "" : ", ") + name;
        values += (values.empty() ? "" : ", ") + value;
    }
    exec("insert into " + table + " (" + names + ") values (" + values + ")");
}

// Puts extra behind base. That order is what lets the caller's columns win, since insert keeps the
// last value of a name; swapped, the defaults would override the test.
inline Columns joined(Columns base, const Columns &extra)
{
    base.insert(base.end(), extra.begin(), extra.end());
    return base;
}

// The key columns of a race code.
inline Columns race_key(const std::string &code)
{
    // Cuts the code by position: 052002120811 gives BASYOCD '05', NE 2002, GA 12, HI 08 and RACE
    // '11'. The three date parts are bare numbers, the other columns quoted text. A code shorter
    // than ten characters makes substr throw.
    return {{"RACECD", q(code)},       {"NE", code.substr(2, 4)},         {"GA", code.substr(6, 2)},
            {"HI", code.substr(8, 2)}, {"BASYOCD", q(code.substr(0, 2))}, {"RACE", q(code.substr(10, 2))}};
}

// A race card: a 1600 m turf race on the right-handed course unless extra
// says otherwise.
inline void add_card(const std::string &code, int runners, const Columns &extra = {})
{
    // Three layers, weakest first: the key columns, the defaults, then extra. The default KYORI is
    // 2500. The runners argument only fills TOSU and adds no runner rows, so a test may claim 99
    // runners and add three.
    insert("QVDEN1", joined(joined(race_key(code), {{"KAI", q("05")},
                                                    {"KAISAI", q("08")},
                                                    {"TOKU15", q("有馬記念")},
                                                    {"JUKAIS", "47"},
                                                    {"GRADE", q("0")},
                                                    {"NSEIGEN", q("3")},
                                                    {"JYONS", q(" ")},
                                                    {"JYOKEN1", q("00999")},
                                                    {"BEBAHN", q("定量")},
                                                    {"HASOU", q("15:25")},
                                                    {"SHIBADA", q("1")},
                                                    {"USA", q("0")},
                                                    {"UTISOTO", q("0")},
                                                    {"COURSE", q("0")},
                                                    {"KYORI", "2500"},
                                                    {"TOSU", std::to_string(runners)},
                                                    {"STIMER", q("2322")},
                                                    {"STIMEO", q("2341")},
                                                    {"PACE", q("1")},
                                                    {"SHOKIN1", "180000000"},
                                                    {"SHOKIN2", "72000000"},
                                                    {"SHOKIN3", "45000000"},
                                                    {"SHOKIN4", "27000000"},
                                                    {"SHOKIN5", "18000000"},
                                                    {"KRNEGAHI", "19961222"},
                                                    {"KRTIME", q("2305")},
                                                    {"KRKBAMEI", q("レコード馬")},
                                                    {"KRKINRYO", "570"},
                                                    {"KRKISYU", q("騎手甲")},
                                                    {"KRBASYOCD", q("05")},
                                                    {"CRECFLG", q("0")},
                                                    {"CRNEGAHI", "20011223"},
                                                    {"CRTIME", q("2322")},
                                                    {"CRKBAMEI", q("基準馬")},
                                                    {"CRKINRYO", "560"},
                                                    {"CRKISYU", q("騎手乙")},
                                                    {"MKDATE", "20021206"}}),
                            extra));
}

// A runner of a race card; its bracket by the racing body's rule is the
// caller's to give in extra when it matters.
inline void add_runner(const std::string &code, int number, const std::string &horse, const Columns &extra = {})
{
    // The default WAKBAN pairs the numbers off: 1 and 2 give 1, 3 and 4 give 2, 16 gives 8, and 17
    // already gives 9. The horse code is the value that add_horse and add_run must be given as
    // well for their rows to carry the same UMACD.
    insert("QVDEN2", joined({{"RACECD", q(code)},
                             {"UMACD", q(horse)},
                             {"WAKBAN", std::to_string((number + 1) / 2)},
                             {"UMABAN", std::to_string(number)},
                             {"KBAMEI", q("ウマ" + std::to_string(number))},
                             {"UMAKICD", q("  ")},
                             {"SEIBET", q("0")},
                             {"NENREI", "4"},
                             {"BBANUSI", q("馬主" + std::to_string(number))},
                             {"KINRYO", "570"},
                             {"BKISYCD", q("00100")},
                             {"BKISYU", q("騎手" + std::to_string(number))},
                             {"BKYUSYA", q("厩舎" + std::to_string(number))},
                             {"RTMKMM", q("2")},
                             {"BYOSO", q("0")},
                             {"MKDATE", "20021206"}},
                            extra));
}

// A past run of a horse (a runner result).
inline void add_run(const std::string &code, const std::string &horse, const Columns &extra = {})
{
    // The code is that of the past race, not of the card being printed; its characters 2 to 9 also
    // become NEGAHI, so 052002111005 is stored with 20021110. UMABAN, TOSU and the result columns
    // are the same for each run unless extra changes them.
    insert("QVSEI2", joined(joined(race_key(code), {{"DATAFLG", q("1")},
                                                    {"NEGAHI", code.substr(2, 8)},
                                                    {"KAI", q("04")},
                                                    {"KAISAI", q("06")},
                                                    {"UMACD", q(horse)},
                                                    {"UMABAN", "3"},
                                                    {"TOSU", "16"},
                                                    {"KYORI", "2400"},
                                                    {"SHIBADA", q("1")},
                                                    {"USA", q("1")},
                                                    {"BABA", q("1")},
                                                    {"CYAKJUN", q(" 2")},
                                                    {"CYAKFUK", q("  ")},
                                                    {"KTIME", q("2244")},
                                                    {"BKISYU", q("騎手")},
                                                    {"KINRYO", "570"},
                                                    {"TIMESA", q("002")},
                                                    {"BM1OR2", q("勝ち馬")},
                                                    {"MKDATE", "20021201"}}),
                            extra));
}

// The parents' names end in what follows the fifth character of the code: horse 1000001 gets 父馬01
// and 母馬01, so they differ between horses. A code of fewer than five characters makes substr
// throw.
inline void add_horse(const std::string &horse, const Columns &extra = {})
{
    insert("QVHORSE", joined({{"UMACD", q(horse)},
                              {"KBAMEI", q("馬" + horse)},
                              {"FNAME", q("父馬" + horse.substr(5))},
                              {"MNAME", q("母馬" + horse.substr(5))},
                              {"MFNAME", q("母父馬")},
                              {"KEIROCD", q("03")},
                              {"TKYO", q("2")},
                              {"BSEISAN", q("生産者")},
                              {"MKDATE", "20021206"}},
                             extra));
}

// kind 0 a comment (QVKKCOM), 1 a memo (QVJCOM).
inline void add_text(int kind, const std::string &code, const std::string &horse, const std::string &text)
{
    // Table and text column are chosen by the same test on kind and have to change together; a
    // kind other than 0 goes to QVJCOM.
    insert(kind == 0 ? "QVKKCOM" : "QVJCOM",
           {{"RACECD", q(code)}, {"UMACD", q(horse)}, {kind == 0 ? "KKCOM" : "JCOM", q(text)}, {"MKDATE", "20021201"}});
}

// Predicted odds: win odds of every horse, every pair and bracket pair.
inline void add_odds(const std::string &code, const std::string &win, const std::string &brackets,
                     const std::string &pairs)
{
    // The win and bracket texts go in whole; only the pairs are spread over several columns.
    Columns columns = {{"RACECD", q(code)}, {"TAN", q(win)}, {"WAKU", q(brackets)}, {"MKDATE", "20021206"}};
    // Deals the pair text out to UMA01 to UMA17, seven characters a pair. Horse 1 has 17 partners
    // and takes 119 characters, horse 2 the next 112, horse 17 the last 7: 153 pairs, 1071
    // characters in total.
    int at = 0;
    for (int first = 1; first <= 17; ++first) {
        int width = (18 - first) * 7;
        // The start is held to the length of the text, because substr throws on a start beyond the
        // end. With a short text the later columns simply become empty.
        columns.push_back({qv::format("UMA%02d", first),
                           q(pairs.substr(std::min<std::size_t>(at, pairs.size()), static_cast<std::size_t>(width)))});
        at += width;
    }
    insert("QVYODDS", columns);
}

// ---- The database -------------------------------------------------------------------------------

class Database : public ::testing::Test {
protected:
    // The test's own directory; it holds the database file and the data directory, and TearDown
    // removes it with its contents.
    std::string dir;
    // Builds the database in a fixed order: file, connection, tables, code rows, code table. If a
    // fatal assertion fails here, also one inside insert, googletest skips the test body but still
    // calls TearDown.
    void SetUp() override
    {
        dir = qv::test::scratch_dir("db").string();
        ASSERT_FALSE(dir.empty());
        // Made before set_data_path and init_code_table name it; both are given the path with a
        // trailing slash.
        fs::create_directory(dir + "/data");
        std::string db = dir + "/test.mdb";
        ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
        ASSERT_EQ(QVB_start(db.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        set_data_path((dir + "/data/").c_str());
        // Pins the current date to 8 December 2002, so results do not depend on the day the tests
        // run; TearDown takes the pin off with 0.
        qv::set_today(20021208);
        static const char *const places[] = {"京都", "阪神", "中京", "小倉", "東京",
                                             "中山", "福島", "新潟", "札幌", "函館"};
        // The position in the array is the place code: entry 0 becomes '00' for 京都 and entry 5
        // '05' for 中山, so reordering the names changes the place of each race in the tests.
        for (int p = 0; p < 10; ++p)
            insert("QVBASYO", {{"BASYOCD", q(qv::format("%02d", p))}, {"NAIYO", q(places[p])}});
        // A code beyond the ten of the array, for races held elsewhere.
        insert("QVBASYO", {{"BASYOCD", q("10")}, {"NAIYO", q("大井")}});
        insert("QVJYOKEN", {{"JYOKEN", q("00999")}, {"NAIYO", q("オープン")}});
        insert("QVJYOKEN", {{"JYOKEN", q("00005")}, {"NAIYO", q("1勝クラス")}});
        insert("QVJYOHUKA", {{"JYOHUK", q("02")}, {"NAIYO", q("国際")}});
        insert("QVKEIRO", {{"KEIROCD", q("03")}, {"NAIYO", q("鹿毛")}});
        // Called once the code rows above are committed, and paired with term_code_table in
        // TearDown.
        ASSERT_EQ(init_code_table((dir + "/data/").c_str()), 0);
        // The library's state is process-wide and outlives a test, so it is reset before and after
        // each one; otherwise settings or a busy mark could carry over into the next.
        qv::paper::reset_state();
    }
    void TearDown() override
    {
        // Undoes SetUp from the outside in. The database is closed before its directory is
        // removed, since the open file lies in it.
        qv::paper::reset_state();
        term_code_table();
        qv::set_today(0);
        QVB_end();
        fs::remove_all(dir);
    }
};

// ---- A recording printer ---------------------------------------------------------------------------

// The platform's recording printer: one recording canvas per page of an A4
// sheet (a4_caps) and the device calls in order.
using Recorded = qv::PrintRecord;
using RecordingPrinter = qv::RecordingPrinter;
using qv::a4_caps;

// ---- Scripted windows -------------------------------------------------------------------------------

class ScriptedUi;

// A progress window without a screen. What it sees goes into the ScriptedUi that opened it, so
// that object has to outlive the window.
class ScriptedProgress : public qv::paper::ProgressWindow {
public:
    ScriptedProgress(ScriptedUi &ui, std::function<void()> cancel) : ui_(ui), cancel_(std::move(cancel)) {}
    // set_text and pump are defined below ScriptedUi, because they use its members and the class
    // is only declared at this point.
    void set_text(std::string_view cp932) override;
    void pump() override;
    void close() override { closed = true; }
    // Set by close or by a delivered cancel; from then on pump no longer calls the callback.
    bool closed = false;

private:
    ScriptedUi &ui_;
    std::function<void()> cancel_;
    // Set when the script asks for a cancel and used up by the next pump, so the callback runs
    // from the event pump, as a button press would, and not from within set_text.
    bool cancel_pending_ = false;
};

// The script is set in the fields before the job and the record read from them afterwards. The
// counters and lists are never cleared here, so they add up over the jobs run with one object.
class ScriptedUi : public qv::paper::Ui {
public:
    bool confirm = true;            // the print dialog's answer
    std::string output_file;        // the PDF file the dialog chooses (empty: as given)
    int from_page = 0, to_page = 0; // a page range chosen in the dialog (0: as given)
    int dialogs = 0, setups = 0;
    std::vector<qv::paper::PrintSettings> dialog_settings; // what each dialog was given
    // Makes open_progress return null, to try a job whose progress window cannot be opened.
    bool progress_fails = false;
    std::string cancel_at;  // the progress text whose pump presses "中止"
    // The count is raised before it is compared, so 0 matches no pump.
    int cancel_at_pump = 0; // or the pump that does (counted from 1)
    int pumps = 0;
    // Called from within set_text after the text is recorded, so a test can step in at a given
    // point of a running job.
    std::function<void(const std::string &)> on_text;
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<bool> owner_states;
    // The window opened last. Whoever called open_progress owns it, so the pointer is valid only
    // as long as that owner keeps the window.
    ScriptedProgress *progress = nullptr;

    // A setup dialog counts in both dialogs and setups. The scripted changes are written even when
    // confirm is false, as if the user had edited the fields and then pressed cancel.
    bool print_dialog(QWidget *, qv::paper::PrintSettings &settings, bool setup) override
    {
        ++dialogs;
        setups += setup ? 1 : 0;
        // Copied before the script touches the settings, so the record shows what the library
        // offered and not what was chosen.
        dialog_settings.push_back(settings);
        if (from_page)
            settings.from_page = from_page;
        if (to_page)
            settings.to_page = to_page;
        if (!output_file.empty())
            settings.output_file = output_file;
        return confirm;
    }
    std::unique_ptr<qv::paper::ProgressWindow> open_progress(QWidget *, std::function<void()> cancel) override
    {
        // Leaves before progress is changed, so that pointer still names the window opened
        // earlier, if there was one.
        if (progress_fails)
            return nullptr;
        auto p = std::make_unique<ScriptedProgress>(*this, std::move(cancel));
        progress = p.get();
        return p;
    }
    void message(QWidget *, std::string_view text, std::string_view caption) override
    {
        // The views are copied into strings, since the text they point to need not outlive the
        // call.
        messages.emplace_back(std::string(text), std::string(caption));
    }
    // Keeps the order of the calls, so a test can check that the owner was disabled and then
    // enabled again.
    void enable_owner(QWidget *, bool enable) override { owner_states.push_back(enable); }
};

// Records the text first, then arms the cancel, then runs the hook, so the hook already finds its
// text at the end of texts.
inline void ScriptedProgress::set_text(std::string_view cp932)
{
    std::string text(cp932);
    ui_.texts.push_back(text);
    if (text == ui_.cancel_at)
        cancel_pending_ = true;
    if (ui_.on_text)
        ui_.on_text(text);
}

// With cancel_at_pump 3, the third call arms the cancel and delivers it in the same call; a cancel
// armed by a text waits for the next pump.
inline void ScriptedProgress::pump()
{
    if (++ui_.pumps == ui_.cancel_at_pump)
        cancel_pending_ = true;
    if (cancel_pending_ && !closed) {
        // Cleared before the callback runs, so a pump called from inside it does not cancel a
        // second time.
        cancel_pending_ = false;
        cancel_();
        closed = true;
    }
}

// The printer and the windows of a test, installed for its run.
class Job {
public:
    // The library is handed the addresses of these two members, so a Job has to stay where it was
    // built while jobs run.
    RecordingPrinter printer;
    ScriptedUi ui;
    Job() { install(); }
    // Installs them again (after a reset of the library's state).
    void install()
    {
        qv::paper::set_printer(&printer);
        qv::paper::set_ui(&ui);
    }
    ~Job()
    {
        // Null selects the default printer and windows again. This runs before the members are
        // destroyed, so the library is not left with pointers to them.
        qv::paper::set_printer(nullptr);
        qv::paper::set_ui(nullptr);
    }
    std::size_t pages() const { return printer.recorded.pages.size(); }
};

// ---- Pages without a job ----------------------------------------------------------------------------

// One race's two pages in a layout, each on a recording canvas.
struct Pages {
    // data and page_number stand before layout because the layout is built and fed with them:
    // members are destroyed in reverse order, so the layout goes first. The page count comes back
    // through page_number.
    qv::paper::RaceData data;
    int page_number = 0;
    std::unique_ptr<qv::paper::Layout> layout;
    qv::RecordingCanvas one, two;
    Pages(const std::string &race_code, bool vertical, qv::DeviceCaps caps, qv::paper::JobSettings settings = {},
          const QvpaperParam *bets = nullptr)
        : one(nullptr, caps), two(nullptr, caps)
    {
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. A failed collect is therefore reported and the layout still runs.
        EXPECT_EQ(data.collect(race_code.c_str()), 0);
        layout = vertical ? qv::paper::make_vertical_layout(page_number, settings)
                          : qv::paper::make_horizontal_layout(page_number, settings);
        // The order a layout needs: the race once with the caps, then for each page begin_page
        // with its canvas before anything is drawn on it. Page one is drawn by three more steps,
        // page two by a single one.
        layout->start_race(caps, data);
        layout->begin_page(one);
        layout->captions();
        layout->page_one_blocks(qv::paper::Bets(bets));
        layout->rules_and_frame();
        layout->begin_page(two);
        layout->page_two(qv::paper::Bets(bets));
    }
    // The cast is not checked: call this only on Pages built with vertical false, and vertical()
    // only with true.
    const qv::paper::HorizontalLayout &horizontal() const
    {
        return static_cast<const qv::paper::HorizontalLayout &>(*layout);
    }
    const qv::paper::VerticalLayout &vertical() const
    {
        return static_cast<const qv::paper::VerticalLayout &>(*layout);
    }
};

// ---- Golden files ------------------------------------------------------------------------------------

// Compares a dump with tests/data/<name> byte for byte; QV_UPDATE_GOLDEN=1
// writes the file instead.
inline void expect_golden(const std::string &name, const std::string &dump)
{
    std::string path = std::string(QV_TEST_DATA_DIR) + "/" + name;
    // Only the first character of the variable is looked at. An updating run returns before the
    // comparison, so it passes whatever was drawn.
    if (const char *update = std::getenv("QV_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    // Read in binary, as it is written, so line ends are not translated on either side.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << " (QV_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    // The whole texts decide; the line loop below serves only to find and show the first
    // difference.
    if (expected.str() == dump)
        return;
    std::istringstream a(expected.str()), b(dump);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both streams are read in each round, so where one text ends early ga and gb differ, and
        // that counts as a difference too.
        bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb)
            break;
        if (la != lb || ga != gb) {
            // The dumps hold CP932 text, which is converted to make the message readable. Only the
            // first differing line is reported.
            ADD_FAILURE() << name << " differs at line " << line << ":\n  expected " << qv::cp932_to_utf8(la)
                          << "\n  drawn    " << qv::cp932_to_utf8(lb);
            return;
        }
    }
}

} // namespace paper_test

#endif
