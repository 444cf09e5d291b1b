// The download commands against the download client's loopback HTTPS
// server: which kinds are listed, the history rules, the selection dialog,
// the download history and its totals, the error texts, the password.
#include "qvfetch/tests/fetch_fixture.h"
#include "qvloader/tests/loader_fixture.h"

#include "qvloader/downloads.h"
#include "qvloader/loader_texts.h"
#include "qvloader/members.h"
#include "platform/secret_store.h"

#include "platform/sim/scripted_dialup.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"
#include "qvdial/qvdial.h"

using qv::loader::DownloadChoice;
using qv::loader::DownloadFlows;
using qv::loader::LoaderTexts;
namespace fs = std::filesystem;

namespace {

struct Kind {
    int kind;
    const char *section;
    std::vector<std::string> files;
};

// Joins the loopback server and scratch folder of FetchTest with the recording host and services.
// A test calls offer to fill the server's list, sets options and history answers, runs a flow,
// then reads host_, services_ and the lzh folder.
class DownloadTest : public qv::test::FetchTest {
protected:
    void SetUp() override
    {
        // Must come first: it makes dir_, on which every path below is built.
        FetchTest::SetUp();
        root_ = dir_ / "root";
        fs::create_directories(root_ / "lzh");
        ::setenv("TMPDIR", dir_.c_str(), 1);
        paths_ = qv::loader::LoaderPaths::under(root_.string());
        profile_ = qv::loader::Profile((dir_ / "qvloader.ini").string());
        // A complete set of settings, so that a test changes only what it is about. With DLLIST at
        // 1, latest() downloads without the selection dialog; tests that look at the offered rows
        // set it to 0.
        profile_.write_int("OPTION", "CONNECTTYPE", 0);
        profile_.write_string("OPTION", "ISP", "BIGLOBE");
        profile_.write_string("OPTION", "ID", "user01");
        profile_.write_int("OPTION", "DLLIST", 1);
        profile_.write_int("OPTION", "SHOWINFO", 0);
        // Holds characters with a meaning in URLs, so a password that was escaped or split on its
        // way would not equal this one at the server.
        secrets_.store(qv::loader::kPasswordKey, "p&ss?%");
        doc_ = std::make_unique<qv::loader::LoaderDocument>(host_, services_, profile_, paths_);
        flows_ = std::make_unique<DownloadFlows>(*doc_, secrets_);
        // The text is kept by the class, not by the object, so one left by an earlier test would
        // still be there.
        DownloadFlows::reset_last_text();
        // Lies after the offered race days 07 and 08, and is the date that the download-history
        // entries of these tests begin with.
        qv::set_today(20260210);
        serve("/auth/biglobe", 200);
        serve("/bm/", 200);
    }
    void TearDown() override
    {
        // flows_ works on *doc_, so it goes first, and both go before the base fixture is taken
        // down.
        flows_.reset();
        doc_.reset();
        qv::set_today(0);
        FetchTest::TearDown();
    }

    // The service offers these archives (every file served with its name as
    // its body) at a price of 100 for a member.
    void offer(const std::vector<Kind> &kinds)
    {
        std::string sections;
        for (const Kind &k : kinds) {
            // Kind 10 gets PATHB=g10/, m10/ and its file ib260207.lzh is served as
            // /bm/m10/lzh/ib260207.lzh. Only the second path is served, the one that goes with the
            // second price, 100.
            sections += std::string("[") + k.section + "]\r\nDAYS=0\r\nPRICE=50, 100\r\nPATHB=g" +
                        std::to_string(k.kind) + "/, m" + std::to_string(k.kind) + "/\r\n";
            for (const std::string &f : k.files) {
                // The date is the same for every file, whatever day the name carries, so these
                // tests tell the archives apart by name.
                sections += "FILE=20260207,lzh/" + f + "\r\n";
                serve("/bm/m" + std::to_string(k.kind) + "/lzh/" + f, 200, "archive " + f);
            }
        }
        serve_settei(qv::test::settei_text(host(), sections));
    }
    std::vector<std::string> chosen_names() const
    {
        std::vector<std::string> out;
        // Joins the rows of every dialog shown since host_ was last reset, as offered, before the
        // choice was made.
        for (const auto &rows : host_.offered)
            for (const DownloadChoice &c : rows)
                out.push_back(c.name);
        return out;
    }
    std::set<std::string> downloaded() const
    {
        std::set<std::string> out;
        for (auto &e : fs::directory_iterator(root_ / "lzh"))
            out.insert(e.path().filename().string());
        return out;
    }

    fs::path root_;
    qv::loader::LoaderPaths paths_;
    // A placeholder: the real path is known only after FetchTest::SetUp, where the profile is
    // replaced.
    qv::loader::Profile profile_{""};
    qv::test::RecordingHost host_;
    qv::test::RecordingServices services_;
    // Declared before flows_, which uses it, so that it is destroyed after it.
    qv::MemorySecrets secrets_;
    std::unique_ptr<qv::loader::LoaderDocument> doc_;
    std::unique_ptr<DownloadFlows> flows_;
};

const Kind kResults{10, "SEISEKI+KYOUSOUBA", {"ib260207.lzh", "ib260208.lzh"}};
const Kind kCards{6, "SYUTSUBA+KYOUSOUBA_ALL", {"hb260207.lzh", "hb260208.lzh"}};

} // namespace

TEST_F(DownloadTest, MissingSettingsConnectNothing)
{
    struct Case {
        const char *key;
        const char *value;
        std::string_view message;
    } cases[] = {
        {"CONNECTTYPE", "-1", LoaderTexts::no_connect_type()},
        {"CONNECTTYPE", "1", LoaderTexts::no_dialup_name()},
        {"ISP", "OTHER", LoaderTexts::no_isp()},
        {"ID", "", LoaderTexts::no_user_id()},
    };
    for (const Case &c : cases) {
        // Clears the box of the case before, since the comparison below demands exactly one box.
        host_ = {};
        profile_.write_int("OPTION", "CONNECTTYPE", 0);
        profile_.write_string("OPTION", "ISP", "BIGLOBE");
        profile_.write_string("OPTION", "ID", "user01");
        // Written after the three valid settings, so it overrides one of them and the message can
        // come from that one alone. CONNECTTYPE 1 fails for want of a DIALUPNAME, which the
        // fixture never sets.
        profile_.write_string("OPTION", c.key, c.value);
        flows_->latest();
        EXPECT_EQ(host_.boxes,
                  (std::vector<std::string>{std::string(LoaderTexts::caption()) + "|" + std::string(c.message)}))
            << c.key;
        EXPECT_FALSE(doc_->busy());
        EXPECT_FALSE(doc_->download_running());
    }
    // The last case left ID empty; without restoring it the user-ID message would come before the
    // one about the password.
    profile_.write_string("OPTION", "ID", "user01");
    secrets_.remove(qv::loader::kPasswordKey);
    host_ = {};
    flows_->latest();
    EXPECT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0], std::string(LoaderTexts::caption()) + "|" + std::string(LoaderTexts::no_password()));
    // Covers all the runs of this test: the settings are checked before anything is asked of the
    // server, even its list of files.
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(DownloadTest, TheNewestFilesByTheOptionsAndTheHistory)
{
    // More is offered than may be taken. Of the three mb files only that of 08 is expected, the
    // day whose race cards are picked as well.
    offer({kResults,
           kCards,
           {8, "SUNDBL_SYUTSUBA+KYOUSOUBA", {}},
           {4, "KAKUTEI_OZZ", {"kd260207.lzh"}},
           {3, "OZZ", {"j260207.lzh"}},
           {14, "COMMENT_SYUTSUBA", {"mb260207.lzh", "mb260208.lzh", "mb260301.lzh"}},
           {15, "COMMENT_SEISEKI", {"lb260207.lzh"}},
           {1, "KISYU", {"dkis.lzh"}},
           {2, "KYUSYA", {"ekyu.lzh"}},
           {16, "TOKUBETU", {"nd260207.lzh", "nd260214.lzh"}}});
    profile_.write_int("OPTION", "SUNDAY", 1); // no Sunday edition: the normal one
    profile_.write_int("OPTION", "SYUCOM", 1);
    profile_.write_int("OPTION", "KISYU", 1);
    profile_.write_int("OPTION", "TOKUBETU", 1);
    profile_.write_int("OPTION", "DLLIST", 0);
    // The history knows 07 and 08; 08's results are registered, and 07's
    // race cards came in the Sunday edition.
    services_.history = {{"ib260207.lzh", 0}, {"ib260208.lzh", 1}, {"hb260207.lzh", 0}, {"hz260207.lzh", 1},
                         {"hb260208.lzh", 0}, {"hz260208.lzh", 0}, {"kd260207.lzh", 0}};
    // Neither nd name is in history, so only this set separates them: nd260207 counts as
    // downloaded already and drops out, nd260214 is taken.
    services_.dl_names = {"nd260207.lzh"};
    flows_->latest();
    // Confirmed and forecast odds and results comments are not asked for.
    EXPECT_EQ(chosen_names(),
              (std::vector<std::string>{"ib260207.lzh", "hb260208.lzh", "mb260208.lzh", "dkis.lzh", "nd260214.lzh"}));
    // Guards the indexing that follows, and shows that one dialog covers all kinds together.
    ASSERT_EQ(host_.offered.size(), 1u);
    EXPECT_EQ(host_.offered[0][0].price, " 100");
    EXPECT_EQ(downloaded(),
              (std::set<std::string>{"ib260207.lzh", "hb260208.lzh", "mb260208.lzh", "dkis.lzh", "nd260214.lzh"}));
    EXPECT_EQ(qv::test::read_file(root_ / "lzh" / "dkis.lzh"), "archive dkis.lzh");
    EXPECT_TRUE(host_.logged(LoaderTexts::downloaded(5)));
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::connect_start())));
    // One import command for the whole run, not one per archive. The host only records it, so
    // nothing is imported and the files can still be checked in the folder.
    EXPECT_EQ(host_.posted, (std::vector<int>{qv::loader::kCmdImport}));
    EXPECT_FALSE(doc_->busy());
    EXPECT_TRUE(doc_->notice.has_value());
    // One history entry per archive: index, LAN "1", ISP, name, count, price.
    ASSERT_EQ(services_.dl_entries.size(), 5u);
    EXPECT_EQ(services_.dl_entries[0], "202602103"
                                       "1"
                                       "BIGLOBE   "
                                       "ib260207.lzh "
                                       "01"
                                       "00100"
                                       "\r\n");
    // Offset 8, after the date, is the history's kind index. dkis.lzh has 5 there, although its
    // download kind is 1: the two numberings differ.
    EXPECT_EQ(services_.dl_entries[3].substr(8, 1), "5");
    // The password went as the basic credentials of HTTPS only.
    bool with_password = false;
    // The checks inside hold trivially when no request carries credentials; with_password makes
    // sure that at least one did.
    for (const qv::test::HttpRequest &r : server_->requests()) {
        if (r.has_auth) {
            EXPECT_TRUE(r.tls);
            with_password = with_password || r.password == "p&ss?%";
        }
        EXPECT_EQ(r.target.find("p&ss"), std::string::npos);
    }
    EXPECT_TRUE(with_password);
    for (const std::string &l : host_.log)
        EXPECT_EQ(l.find("p&ss"), std::string::npos) << l;
    EXPECT_EQ(log_text().find("p&ss"), std::string::npos);
}

TEST_F(DownloadTest, TheSundayEditionWhenOffered)
{
    offer({kResults, kCards, {8, "SUNDBL_SYUTSUBA+KYOUSOUBA", {"hz260207.lzh"}}});
    profile_.write_int("OPTION", "SUNDAY", 1);
    profile_.write_int("OPTION", "SEISEKI", 1); // results alone: kind 11, offered nothing here
    // Both editions of 07 are known and unregistered, so it is the SUNDAY option that prefers hz
    // to hb. The offered results are absent from the history and stay out.
    services_.history = {{"hz260207.lzh", 0}, {"hb260207.lzh", 0}};
    flows_->latest();
    EXPECT_EQ(downloaded(), (std::set<std::string>{"hz260207.lzh"}));
    ASSERT_EQ(services_.dl_entries.size(), 1u);
    EXPECT_EQ(services_.dl_entries[0].substr(8, 1), "0");
}

TEST_F(DownloadTest, ACommentArchiveTheServerLacksIsPassedOver)
{
    offer({kResults, kCards, {14, "COMMENT_SYUTSUBA", {"mb260207.lzh"}}, {15, "COMMENT_SEISEKI", {"lb260207.lzh"}}});
    // Must follow offer, which served the same path with 200. The list goes on naming the file, so
    // the flow learns only from the request that it is gone.
    serve("/bm/m14/lzh/mb260207.lzh", 404);
    serve("/bm/m15/lzh/lb260207.lzh", 404);
    profile_.write_int("OPTION", "SYUCOM", 1);
    profile_.write_int("OPTION", "SEICOM", 1);
    services_.history = {{"ib260207.lzh", 0}, {"hb260207.lzh", 0}, {"hz260207.lzh", 0}};
    flows_->latest();
    EXPECT_EQ(downloaded(), (std::set<std::string>{"ib260207.lzh", "hb260207.lzh"}));
    EXPECT_EQ(services_.dl_entries.size(), 2u);
    EXPECT_TRUE(host_.logged(LoaderTexts::downloaded(2)));

    // Any other archive missing stops the downloads with its name.
    host_ = {};
    // Emptied so that the check at the end speaks of the second run alone.
    services_.dl_entries.clear();
    fs::remove_all(root_ / "lzh");
    // Results are fetched before race cards, so the stop at this file comes before hb260207.lzh
    // and no history entry is made at all.
    serve("/bm/m10/lzh/ib260207.lzh", 404);
    flows_->latest();
    EXPECT_TRUE(host_.logged(LoaderTexts::not_on_server("ib260207.lzh")));
    EXPECT_TRUE(services_.dl_entries.empty());
    EXPECT_FALSE(doc_->busy());
}

TEST_F(DownloadTest, CancelInTheSelectionDialogDownloadsNothing)
{
    offer({kResults, kCards});
    profile_.write_int("OPTION", "DLLIST", 0);
    // Only this name is known to the history, so one row is offered, though four files are listed.
    services_.history = {{"ib260207.lzh", 0}};
    host_.choose = [](std::vector<DownloadChoice> &) { return false; };
    flows_->latest();
    EXPECT_EQ(chosen_names(), (std::vector<std::string>{"ib260207.lzh"}));
    EXPECT_TRUE(downloaded().empty());
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::nothing_downloaded())));
    EXPECT_TRUE(doc_->choice.empty());

    // Rows removed in the dialog are not downloaded.
    host_ = {};
    // The offer becomes ib260207 and hb260207, in that order; erasing the first row leaves the
    // race cards. The hz name is known too, but SUNDAY is not set.
    services_.history = {{"ib260207.lzh", 0}, {"hb260207.lzh", 0}, {"hz260207.lzh", 0}};
    host_.choose = [](std::vector<DownloadChoice> &rows) {
        rows.erase(rows.begin());
        return true;
    };
    flows_->latest();
    EXPECT_EQ(downloaded(), (std::set<std::string>{"hb260207.lzh"}));
}

TEST_F(DownloadTest, PastFilesOfTheDatesTheHistoryLacks)
{
    offer({kResults, {4, "KAKUTEI_OZZ", {"kd260207.lzh", "kd260208.lzh"}}, {15, "COMMENT_SEISEKI", {"lb260208.lzh"}}});
    // 08 lacks results, odds and comments; 07 only confirmed odds.
    services_.missing_rows = {
        std::string("20260208") + std::string(1, 1) + std::string(1, 1) + std::string(1, 1) + "       ",
        std::string("20260207") + std::string(1, 0) + std::string(1, 1) + std::string(1, 0) + "       "};
    flows_->past(); // the dialog shows even with DLLIST set
    // Sorted by kind first: results, confirmed odds, comments. Within a kind the dates keep the
    // order of the missing rows, so kd260208 comes before kd260207.
    EXPECT_EQ(chosen_names(),
              (std::vector<std::string>{"ib260208.lzh", "kd260208.lzh", "kd260207.lzh", "lb260208.lzh"}));
    EXPECT_EQ(downloaded().size(), 4u);

    host_ = {};
    // Makes check_no_updatefile return a null block, which the flow reports as a lack of memory
    // and not as an empty list.
    services_.no_history = true;
    flows_->past();
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::out_of_memory())));
    EXPECT_FALSE(doc_->busy());
}

TEST_F(DownloadTest, InvalidListedNamesNeverBecomeFiles)
{
    // One digit too few, a letter among the digits, and an extension in capitals.
    offer({{10, "SEISEKI+KYOUSOUBA", {"ib26020.lzh", "ibx60207.lzh", "ib260207.LZH"}}});
    for (const char *n : {"ib26020.lzh", "ibx60207.lzh", "ib260207.LZH"}) {
        host_ = {};
        // Set by hand to get past the history rules, so that the name check of download_chosen
        // itself is what refuses the file.
        doc_->choice = {{n, "  10"}};
        int counter = 0;
        EXPECT_FALSE(flows_->download_chosen(0, "BIGLOBE", counter));
        EXPECT_TRUE(host_.logged(LoaderTexts::invalid_name(n))) << n;
    }
    EXPECT_TRUE(downloaded().empty());
    // Parent folders with either separator, a trailing slash, a digit too many and a further
    // extension: a name must match as a whole, not just at its start.
    for (const char *bad : {"j..\\..\\x", "ib../../x.lzh", "dkis.lzh/", "hb2602071.lzh", "hb260207.lzh.part"})
        EXPECT_FALSE(qv::loader::archive_kind_of_name(bad).valid) << bad;
    for (const char *good :
         {"dkis.lzh", "ekyu.lzh", "fket.lzh", "gsyu.lzh", "j260207.lzh", "nd260207.lzh", "ab260207.lzh"})
        EXPECT_TRUE(qv::loader::archive_kind_of_name(good).valid) << good;
    // history_index is the place among the history's thirteen kinds, counted from 0; download_kind
    // is the number the service's sections go by, as in offer.
    EXPECT_EQ(qv::loader::archive_kind_of_name("ab260207.lzh").history_index, 11);
    EXPECT_EQ(qv::loader::archive_kind_of_name("lb260207.lzh").download_kind, 15);
}

TEST_F(DownloadTest, TheInterruptStopsTheTransfer)
{
    // Large enough to be reported in several steps, since the interrupt waits for the second
    // report.
    std::string big(200000, 'x');
    offer({{10, "SEISEKI+KYOUSOUBA", {"ib260207.lzh"}}});
    // Replaces the short body that offer served, so it has to come after it.
    serve("/bm/m10/lzh/ib260207.lzh", 200, big);
    services_.history = {{"ib260207.lzh", 0}};
    int reports = 0;
    // The interrupt arrives while a report of the transfer is handled.
    flows_.reset();
    doc_.reset();
    struct InterruptingHost : qv::test::RecordingHost {
        qv::loader::LoaderDocument *doc = nullptr;
        int *reports = nullptr;
        void set_progress(int p) override
        {
            RecordingHost::set_progress(p);
            // Counts only reports above 0 and fires at exactly the second, so the interrupt falls
            // within the transfer and is sent once.
            if (p > 0 && ++*reports == 2 && doc)
                doc->interrupt();
        }
    } host;
    host.reports = &reports;
    doc_ = std::make_unique<qv::loader::LoaderDocument>(host, services_, profile_, paths_);
    // The document needs its host at construction, so the pointer back can be set only now; until
    // then the null test in set_progress holds.
    host.doc = doc_.get();
    flows_ = std::make_unique<DownloadFlows>(*doc_, secrets_);
    flows_->latest();
    EXPECT_TRUE(host.logged(LoaderTexts::error_text(2021)));
    EXPECT_FALSE(host.logged(std::string(LoaderTexts::interrupt_requested()))); // no lines during a download
    EXPECT_TRUE(downloaded().empty());
    EXPECT_FALSE(doc_->busy());
    // host is a local and ends with this body, before TearDown runs, so the document using it must
    // go here.
    flows_.reset();
    doc_.reset();
}

TEST_F(DownloadTest, AnExistingDialUpConnectionAnsweredYesGoesOnAsLan)
{
    qv::ScriptedDialup backend;
    backend.connections = {55};
    // The library keeps this pointer to a local object for the whole process; it is set back to
    // null at the end of the test, before backend goes out of scope.
    qv::fetch::set_dialup_backend(&backend);
    profile_.write_int("OPTION", "CONNECTTYPE", 1);
    profile_.write_string("OPTION", "DIALUPNAME", "Office");
    offer({kResults});
    services_.history = {{"ib260207.lzh", 0}};
    flows_->latest();
    ASSERT_EQ(host_.questions.size(), 1u);
    EXPECT_EQ(host_.questions[0],
              std::string(LoaderTexts::dialup_exists_caption()) + "|" + std::string(LoaderTexts::dialup_exists_text()));
    ASSERT_EQ(services_.dl_entries.size(), 1u);
    // Offset 9 is the connection character. It follows the CONNECTTYPE setting, not the way the
    // transfer really went.
    EXPECT_EQ(services_.dl_entries[0].substr(9, 1), "0"); // still recorded as dial-up

    host_ = {};
    // Has to follow the reset, which turned the answer back to yes.
    host_.yes = false;
    flows_->latest();
    EXPECT_TRUE(host_.logged(LoaderTexts::error_text(2023)));
    qv::fetch::set_dialup_backend(nullptr);
}

TEST_F(DownloadTest, TheDifferentialArchive)
{
    serve("/guest/k-data.lzh", 200, "differential");
    profile_.write_string("OPTION", "SABUNURL", "https://" + host() + "/guest/k-data.lzh");
    EXPECT_TRUE(doc_->enabled(qv::loader::kCmdSabun, {}));
    flows_->sabun();
    EXPECT_EQ(qv::test::read_file(root_ / "lzh" / "k-data.lzh"), "differential");
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::sabun_downloaded())));
    // The flag in the profile is what disables the command afterwards, so the differential archive
    // is offered once and the state outlasts the program's run.
    EXPECT_EQ(profile_.get_int("OPTION", "SABUN", 0), 1);
    EXPECT_FALSE(doc_->enabled(qv::loader::kCmdSabun, {}));
    EXPECT_EQ(host_.posted, (std::vector<int>{qv::loader::kCmdImport}));
}

TEST(DownloadTexts, ErrorText)
{
    EXPECT_EQ(LoaderTexts::error_text(0), "");
    EXPECT_EQ(LoaderTexts::error_text(2001), "プロバイダの指定が間違っています。");
    EXPECT_EQ(LoaderTexts::error_text(2025), "未知のISPが指定されました。");
    // From 10000 the code shown is the rest above 10000, here 404, and from 20000 the rest above
    // 20000. Codes that fit no known case, such as 2000 and 9999, are shown whole.
    EXPECT_EQ(LoaderTexts::error_text(10404), "サーバエラー[CODE=404]");
    EXPECT_EQ(LoaderTexts::error_text(19999), "サーバエラー[CODE=9999]");
    EXPECT_EQ(LoaderTexts::error_text(20007), "ネットワーク接続中に例外が発生しました。[CODE=7]");
    EXPECT_EQ(LoaderTexts::error_text(2000), "予期せぬエラーが発生しました。[CODE=2000]");
    EXPECT_EQ(LoaderTexts::error_text(9999), "予期せぬエラーが発生しました。[CODE=9999]");
}

TEST(DownloadHistory, PaneRowsAndTotals)
{
    // Builds the 42-byte entry. The names are padded but not cut here, so they must fit 10 and 13
    // characters.
    auto entry = [](const char *date, char kind, char conn, const char *file, int count, int price) {
        return qv::format("%s%c%c%-10s%-13s%02d%05d\r\n", date, kind, conn, "BIGLOBE", file, count, price);
    };
    std::vector<std::string> entries = {
        entry("20260131", '3', '1', "ib260131.lzh", 1, 240), entry("20260201", '3', '0', "ib260201.lzh", 2, 240),
        entry("20260203", 'C', '1', "nd260203.lzh", 1, 40), entry("20260228", 'X', '1', "zz.lzh", 5, 999)};
    qv::Block b = qv::Block::alloc(42, 4);
    for (int i = 0; i < 4; ++i)
        std::copy_n(entries[static_cast<std::size_t>(i)].data(), 42, b.record(i));
    // Rows run against the stored order: entry 0 becomes row 3 and the last entry row 0.
    auto rows = qv::loader::history_rows(b);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3],
              (std::vector<std::string>{"2026/ 1/31", "成績＋馬", "ib260131.lzh", "BIGLOBE", "LAN", " 1", "    240"}));
    EXPECT_EQ(rows[2][4], "ﾀﾞｲﾔﾙｱｯﾌﾟ");
    EXPECT_EQ(rows[0][1], ""); // a kind character outside the table
    // Both ends of the range count. The entry of 0131 falls before it; that of 0228 is inside, but
    // its kind X belongs to no kind and enters neither a row nor the sum.
    auto totals = qv::loader::download_totals(b, 20260201, 20260228);
    ASSERT_EQ(totals.size(), 14u);
    EXPECT_EQ(totals[3].count, 2);
    // The price is per download and multiplied by the count: 2 x 240 = 480. The sum row adds the
    // 40 of kind C, index 12, to reach 520.
    EXPECT_EQ(totals[3].amount, 480);
    EXPECT_EQ(totals[12].count, 1);
    EXPECT_EQ(totals[13].name, "合計");
    EXPECT_EQ(totals[13].count, 3);
    EXPECT_EQ(totals[13].amount, 520);
}

// A second [OPTION] section kept an old PASSW= when the options were saved
// (only the first section was cleared).
TEST(DownloadOptions, SavingRemovesThePasswordFromEveryOptionSection)
{
    fs::path dir = qv::test::scratch_dir("opt_");
    ASSERT_FALSE(dir.empty());
    fs::path ini = dir / "qvloader.ini";
    {
        // The inner block closes the stream, so the whole file is on disk before the profile reads
        // it.
        std::ofstream out(ini, std::ios::binary);
        // The second section differs in case and holds the only PASSW. SAVEDIR and LAST stand for
        // keys that saving must leave alone.
        out << "[OPTION]\r\nID=old\r\nSAVEDIR=/keep\r\n[FILES]\r\nLAST=x\r\n[option]\r\nPASSW=\t123045\r\nLINE=7\r\n";
    }
    qv::loader::Profile profile(ini.string());
    qv::loader::LoaderOptions o = qv::loader::LoaderOptions::load(profile);
    o.id = "member";
    ASSERT_TRUE(o.save(profile));
    std::string text = qv::test::read_file(ini);
    EXPECT_EQ(text.find("PASSW"), std::string::npos) << text;
    EXPECT_EQ(text.find("123045"), std::string::npos) << text;
    EXPECT_EQ(profile.get_string("OPTION", "ID"), "member");
    EXPECT_EQ(profile.get_string("OPTION", "SAVEDIR"), "/keep");
    EXPECT_EQ(profile.get_string("FILES", "LAST"), "x");
    // LINE=7 stands only in the second section, which is not read for values, so the default of
    // 5000 applies.
    EXPECT_EQ(qv::loader::LoaderOptions::load(profile).line, 5000);
}

TEST(DownloadOptions, ThePasswordGoesToTheSecretStoreOnly)
{
    fs::path dir = qv::test::scratch_dir("opt_");
    ASSERT_FALSE(dir.empty());
    qv::loader::Profile profile((dir / "qvloader.ini").string());
    profile.write_string("OPTION", "PASSW", "\t123045"); // an old scrambled form
    qv::MemorySecrets secrets;
    qv::loader::OptionSheet sheet(qv::loader::LoaderOptions::load(profile), "");
    EXPECT_EQ(sheet.values.line, 5000);
    EXPECT_EQ(sheet.values.connecttype, -1);
    EXPECT_EQ(sheet.values.showinfo, 1);
    sheet.password = "secret-42";
    sheet.values.id = "member";
    sheet.values.line = 99;
    EXPECT_FALSE(sheet.valid());
    // One bad value refuses the whole sheet: the new ID, valid by itself, is not written either.
    EXPECT_FALSE(sheet.accept(profile, secrets)); // refused: nothing written
    EXPECT_EQ(profile.get_string("OPTION", "ID"), "");
    sheet.values.line = 10000;
    // A profile reader that strips a pair of outer quotes, as the Windows profile functions do,
    // would break this value; the reload below proves that both quotes survive.
    sheet.values.naviargs = "\"/opt/navi data/dl\""; // one argument, quoted whole
    EXPECT_TRUE(sheet.accept(profile, secrets));
    EXPECT_EQ(qv::loader::LoaderOptions::load(profile).naviargs, sheet.values.naviargs);
    EXPECT_EQ(secrets.lookup(qv::loader::kPasswordKey).value_or(""), "secret-42");
    // Accepting also clears the old PASSW from the profile, so the new password is in the secret
    // store and no form of it stays in the file.
    EXPECT_EQ(profile.get_string("OPTION", "PASSW"), "");
    EXPECT_EQ(qv::test::read_file(dir / "qvloader.ini").find("secret"), std::string::npos);
    auto back = qv::loader::LoaderOptions::load(profile);
    EXPECT_EQ(back.line, 10000);
    EXPECT_EQ(back.id, "member");
    EXPECT_EQ(back.connecttype, -1); // written back unchanged
    // A double negative: with connecttype still -1 the dial-up list is enabled. Only the LAN
    // setting, 0, is shown to disable it here.
    EXPECT_FALSE(sheet.dialup_list_enabled() == false);
    sheet.values.connecttype = 0;
    EXPECT_FALSE(sheet.dialup_list_enabled());
    // The network page's lists: the stored entry first when still offered.
    EXPECT_EQ(qv::loader::isp_choices("@nifty"), (std::vector<std::string>{"@nifty", "BIGLOBE"}));
    // A stored entry that is no longer offered is dropped, not added to the list.
    EXPECT_EQ(qv::loader::isp_choices("gone"), (std::vector<std::string>{"BIGLOBE", "@nifty"}));
    EXPECT_EQ(qv::loader::stored_first({"a", "b", "c"}, "c"), (std::vector<std::string>{"c", "a", "b"}));
    // Quotes group words and are removed, and a run of blanks separates only once.
    EXPECT_EQ(qv::loader::split_arguments("-x \"a b\"  c"), (std::vector<std::string>{"-x", "a b", "c"}));
    fs::remove_all(dir);
}

TEST(DownloadHistory, TheRealHistoryCountsADownloadTwice)
{
    fs::path dir = qv::test::scratch_dir("hist_");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "data");
    // Pins one day, so that the two downloads of the same archive fall on the same date.
    qv::set_today(20260207);
    std::string data = (dir / "data").string() + "/";
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    set_history_write();
    auto services = qv::loader::make_qvbase_services();
    EXPECT_EQ(services->add_dl_hist("ib260207.lzh", "BIGLOBE", false, 3, 240), 0);
    EXPECT_EQ(services->add_dl_hist("ib260207.lzh", "BIGLOBE", false, 3, 240), 0);
    EXPECT_EQ(services->add_dl_hist("nd260207.lzh", "@nifty", true, 12, 40), 0);
    EXPECT_TRUE(services->is_dl_hist("nd260207.lzh"));
    EXPECT_FALSE(services->is_dl_hist("nd260214.lzh"));
    qv::Block history = services->dl_hist();
    // Three downloads give two entries: the repeated one raised the count of the first. Its price
    // stays 240 and only the totals multiply it.
    ASSERT_EQ(history.count(), 2);
    auto rows = qv::loader::history_rows(history);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2026/ 2/ 7", "成績＋馬", "ib260207.lzh", "BIGLOBE", "ﾀﾞｲﾔﾙｱｯﾌﾟ", " 2",
                                                 "    240"}));
    auto totals = qv::loader::download_totals(history, 20260201, 20260228);
    EXPECT_EQ(totals[3].count, 2);
    EXPECT_EQ(totals[3].amount, 480);
    EXPECT_EQ(totals[13].amount, 520);
    // The history is state of the whole process, so it is closed and reset before its folder is
    // removed and another test starts.
    term_db_ex();
    qv::base::reset_state();
    qv::set_today(0);
    fs::remove_all(dir);
}
