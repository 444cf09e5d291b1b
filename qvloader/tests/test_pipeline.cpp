// The archive list and the registration run over real archives, against
// services that record every call.
#include "qvloader/tests/lha_writer.h"
#include "qvloader/tests/loader_fixture.h"
#include "qvloader/loader_texts.h"
#include "qvloader/members.h"

#include <sys/stat.h>
#include <utime.h>

using qv::loader::LoaderTexts;
using qv::test::LhaEntry;
namespace fs = std::filesystem;

namespace {

// Helpers that build real archives, fill the document's list and reduce the recorded service calls
// to their type numbers. Running the document then drives the whole path from archive to
// registration, and tests judge it by what services_ and host_ recorded.
class PipelineTest : public qv::test::LoaderTest {
protected:
    // An archive in the download folder (or elsewhere), dated by its
    // modification time.
    std::string archive(const fs::path &path, const std::vector<LhaEntry> &entries, long mtime = 0)
    {
        fs::create_directories(path.parent_path());
        qv::test::write_lha(path, entries);
        // With mtime 0 the file keeps the time it was written. Tests that depend on list order
        // pass explicit times, because the list is sorted by date.
        if (mtime) {
            utimbuf t{mtime, mtime};
            ::utime(path.c_str(), &t);
        }
        return path.string();
    }
    std::string download(const std::string &name, long mtime = 0)
    {
        // root/lzh is the download folder. The single jockey member makes the archive valid and
        // leads to one registration call, of type 2.
        return archive(dir_ / "root" / "lzh" / name, {{"zol_kis.qv2", "jockeys"}}, mtime);
    }
    std::vector<int> types() const
    {
        // The numbers keep the order in which the calls were made, so comparing the vector checks
        // the sequence as well as the set.
        std::vector<int> t;
        for (auto &c : services_.calls)
            t.push_back(c.type);
        return t;
    }
    // Adds the paths as one batch of the user's.
    void add(qv::loader::LoaderDocument &doc, const std::vector<std::string> &paths, int origin = 0)
    {
        // Passing false starts a new list, so a second add() replaces the first batch instead of
        // extending it.
        doc.reset_add_position(false);
        for (const std::string &p : paths)
            doc.add_file(p, origin);
        // The empty path closes the batch and adds no entry of its own: four paths leave count()
        // at 4.
        doc.add_file("", 0);
    }
};

} // namespace

// The archive stores the jockey file fourth, yet it is registered first, so the order comes from
// the member kinds and not from the archive. Four of the six entries are known and the horse file
// is used twice, which gives five calls; zol_xyz.qv2 and readme.txt cause none.
TEST_F(PipelineTest, MembersAreRegisteredInMemberKindOrderAndTheHorseFileTwice)
{
    std::string a = archive(dir_ / "in" / "hb260207.lzh", {{"zol_rec.qv2", "rec"},
                                                           {"zbd_cal.qv2", "cal"},
                                                           {"ZOL_UMA.QV2", "horses"},
                                                           {"zol_kis.qv2", "jockeys"},
                                                           {"zol_xyz.qv2", "unknown"},
                                                           {"readme.txt", "r"}});
    auto doc = make_document();
    add(*doc, {a});
    doc->run();
    EXPECT_EQ(types(), (std::vector<int>{2, 0, 9, 11, 99}));
    ASSERT_EQ(services_.calls.size(), 5u);
    EXPECT_FALSE(services_.calls[0].direct);
    EXPECT_TRUE(services_.calls[4].direct); // the course records go to the import itself
    // The horse file stays for the second pass and is read by both.
    EXPECT_EQ(services_.calls[1].file, "zol_uma.qv2");
    EXPECT_EQ(services_.calls[2].file, "zol_uma.qv2");
    EXPECT_TRUE(services_.calls[2].horse_file_present);
    EXPECT_FALSE(services_.calls[3].horse_file_present); // deleted after the second pass
    // The services are given the archive's path first and an empty one last, so no archive is
    // current once the run is over.
    EXPECT_EQ(services_.archives, (std::vector<std::string>{a, ""}));
    // One begin and one end serve all five calls; they are not repeated for each member.
    EXPECT_EQ(services_.begins, 1);
    EXPECT_EQ(services_.ends, 1);
    EXPECT_EQ(doc->entry(0).state, qv::loader::kStateRegistered);
    EXPECT_TRUE(temp_empty());
    // The second pass is logged as zol_uma2.qv2 although the file it reads is zol_uma.qv2, which
    // keeps the two passes apart in the log.
    EXPECT_TRUE(host_.logged(LoaderTexts::member_start("hb260207.lzh", "zol_uma2.qv2")));
    EXPECT_TRUE(host_.logged(LoaderTexts::run_done("hb260207.lzh")));
    EXPECT_EQ(host_.log.back(), LoaderTexts::run_finished());
    EXPECT_EQ(profile().get_string("FILES", "LAST"), a);
}

TEST_F(PipelineTest, EveryMemberKindInItsPlace)
{
    std::vector<LhaEntry> entries;
    const auto &table = qv::loader::member_table();
    // Storing the members in reverse table order ensures that the expected sequence cannot come
    // about by following the archive. The second horse pass has no file of its own and is skipped
    // here, yet type 9 must still appear directly after type 0.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->kind != qv::loader::kMemberHorseSecondPass)
            entries.push_back({it->name, it->name});
    auto doc = make_document();
    add(*doc, {archive(dir_ / "all.lzh", entries)});
    doc->run();
    EXPECT_EQ(types(), (std::vector<int>{3, 2, 1, 6, 0, 9, 5, 12, 4, 8, 7, 10, 13, 14, 15, 11, 99}));
}

TEST_F(PipelineTest, AnArchiveWithoutDataMembersStopsTheRun)
{
    std::string bad = archive(dir_ / "a.lzh", {{"readme.txt", "only this"}}, 1000000);
    std::string next = archive(dir_ / "b.lzh", {{"zol_kis.qv2", "x"}}, 2000000);
    auto doc = make_document();
    // The newer archive is added first on purpose: sorting puts the older, bad one at index 0, so
    // the run meets it before the good one.
    add(*doc, {next, bad});
    ASSERT_EQ(doc->entry(0).path, bad); // older first
    doc->run();
    EXPECT_TRUE(services_.calls.empty());
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{"Error|" + LoaderTexts::no_valid_members(bad)}));
    EXPECT_TRUE(host_.logged(LoaderTexts::no_valid_members(bad)));
    EXPECT_TRUE(host_.logged(LoaderTexts::run_failed("a.lzh")));
    // The failed entry keeps the registering state and does not fall back to waiting, while the
    // archive after it is never started.
    EXPECT_EQ(doc->entry(0).state, qv::loader::kStateRegistering);
    EXPECT_EQ(doc->entry(1).state, qv::loader::kStateWaiting);
    // Even a failed run logs its closing line, ends the database session and clears the busy flag,
    // so the document can be used again.
    EXPECT_EQ(host_.log.back(), LoaderTexts::run_finished());
    EXPECT_EQ(services_.db_ends, 1);
    EXPECT_FALSE(doc->busy());
}

// In the first two cases a good member comes before the bad one, and still no call may be made.
// Registration must therefore wait until the whole archive has been read and accepted.
TEST_F(PipelineTest, HostileArchivesRegisterNothingAndLeaveNothingBehind)
{
    std::string whole = qv::test::lha_archive({{"zol_kis.qv2", std::string(500, 'k')}, {"zol_kyu.qv2", "s"}});
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"absolute path", qv::test::lha_archive({{"zol_kis.qv2", "k"}, {(dir_ / "evil.qv2").string(), "x"}})},
        {"parent folder", qv::test::lha_archive({{"zol_kis.qv2", "k"}, {"../../zol_kyu.qv2", "x"}})},
        {"bad CRC", qv::test::lha_archive({{"zol_kyu.qv2", "s"}, {"zol_kis.qv2", "k", 3}})},
        {"truncated", whole.substr(0, whole.size() - 100)},
        {"cut in a header", whole.substr(0, whole.size() - 8)},
    };
    for (const Case &c : cases) {
        // The recordings are cleared for each case because the boxes are compared as an exact
        // list; one left from the previous case would break that.
        host_ = {};
        services_.calls.clear();
        fs::path p = dir_ / "h.lzh";
        qv::test::write_bytes(p, c.bytes);
        // The listing is taken after h.lzh is written, so the archive itself is in both sets and
        // only files added or lost by the run make a difference.
        auto before = files_below(dir_);
        auto doc = make_document();
        add(*doc, {p.string()});
        doc->run();
        EXPECT_TRUE(services_.calls.empty()) << c.what;
        EXPECT_EQ(host_.boxes, (std::vector<std::string>{"Error|" + LoaderTexts::not_unpacked(p.string())})) << c.what;
        EXPECT_TRUE(temp_empty()) << c.what;
        auto after = files_below(dir_);
        // The settings file is left out of both sets, so its appearance during a run does not
        // count as something left behind.
        after.erase("qvloader.ini");
        before.erase("qvloader.ini");
        EXPECT_EQ(after, before) << c.what;
    }
}

TEST_F(PipelineTest, AFailingMemberEndsItsArchiveAndTheRun)
{
    // The failure is keyed by call type, here the first pass over the horse file. The jockey call
    // (2) succeeds and call 0 fails, so neither the second pass (9) nor zol_den1.qv2 is reached.
    services_.fail_type["0"] = -1;
    std::string a = archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}, {"zol_uma.qv2", "u"}, {"zol_den1.qv2", "d"}});
    auto doc = make_document();
    add(*doc, {a});
    doc->run();
    EXPECT_EQ(types(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(host_.logged(LoaderTexts::member_failed(a, "zol_uma.qv2")));
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::member_done()))); // also after the failed call
    EXPECT_EQ(services_.ends, 1);
    // The horse file is normally kept for its second pass; when the first pass fails, it has to be
    // removed all the same.
    EXPECT_TRUE(temp_empty());
}

TEST_F(PipelineTest, TheDatabaseThatCannotStartLeavesTheListAlone)
{
    services_.start_ok = false;
    auto doc = make_document();
    add(*doc, {archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}})});
    doc->run();
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{std::string(LoaderTexts::caption()) + "|" +
                                                     std::string(LoaderTexts::db_start_failed())}));
    // The log is compared as a whole: a run that never got its database writes this one line and
    // no closing line.
    EXPECT_EQ(host_.log, (std::vector<std::string>{std::string(LoaderTexts::db_start_failed())}));
    EXPECT_EQ(doc->entry(0).state, qv::loader::kStateWaiting);
    EXPECT_FALSE(doc->busy());
}

TEST_F(PipelineTest, TheListIsSortedByDateThenByLowerCasePath)
{
    // B.lzh and a.lzh share one date, so the path decides. In plain byte order 'B' (0x42) would
    // come before 'a' (0x61); comparing in lower case puts a.lzh first.
    std::string b = archive(dir_ / "B.lzh", {{"zol_kis.qv2", "k"}}, 1700000000);
    std::string a = archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}}, 1700000000);
    std::string old = archive(dir_ / "z.lzh", {{"zol_kis.qv2", "k"}}, 1600000000);
    std::string gone = (dir_ / "missing.lzh").string();
    auto doc = make_document();
    add(*doc, {b, a, old, gone});
    ASSERT_EQ(doc->count(), 4);
    EXPECT_EQ(doc->entry(0).path, gone); // cannot be examined: date -1
    EXPECT_EQ(doc->entry(1).path, old);
    EXPECT_EQ(doc->entry(2).path, a);
    EXPECT_EQ(doc->entry(3).path, b);

    // Appending keeps the list; a new batch replaces it; clear empties it.
    doc->reset_add_position(true);
    // This path is already in the list and is accepted again, taking the count from 4 to 5:
    // duplicates are not dropped.
    doc->add_file(b, 0);
    doc->add_file("", 0);
    EXPECT_EQ(doc->count(), 5);
    add(*doc, {a});
    EXPECT_EQ(doc->count(), 1);
    doc->clear();
    EXPECT_EQ(doc->count(), 0);
}

// The dates fix the running order: mine.lzh (500000), hb (1000000), ib (2000000), kd (3000000).
// The failure of ib thus splits the downloads into one registered, one failed and one untouched.
TEST_F(PipelineTest, OnlyRegisteredDownloadsMoveToTheBackupFolder)
{
    std::string d1 = download("hb260207.lzh", 1000000);
    std::string d2 = archive(dir_ / "root" / "lzh" / "ib260207.lzh", {{"readme.txt", "no data"}}, 2000000);
    std::string d3 = download("kd260207.lzh", 3000000);
    std::string user = archive(dir_ / "mine.lzh", {{"zol_kis.qv2", "k"}}, 500000);
    auto doc = make_document();
    // The batch is built by hand because add() gives one origin to all its paths, and here
    // downloads (1) are mixed with a file of the user's (0).
    doc->reset_add_position(false);
    doc->add_file(d1, 1);
    doc->add_file(d2, 1);
    doc->add_file(d3, 1);
    doc->add_file(user, 0);
    doc->add_file("", 0);
    doc->run(); // user and d1 registered, d2 fails, d3 not reached

    fs::path back = dir_ / "root" / "lzhback";
    EXPECT_TRUE(fs::exists(back / "hb260207.lzh"));
    EXPECT_FALSE(fs::exists(d1));
    EXPECT_TRUE(fs::exists(d2)); // never registered: stays
    EXPECT_TRUE(fs::exists(d3));
    EXPECT_TRUE(fs::exists(user));
    // The moved archive also leaves the list, taking it from 4 entries to 3. The user's archive
    // was registered too, but it is neither moved nor removed, because its origin is not a
    // download.
    ASSERT_EQ(doc->count(), 3);
    EXPECT_EQ(doc->entry(0).path, user);
    EXPECT_EQ(doc->entry(0).state, qv::loader::kStateRegistered);
    EXPECT_EQ(doc->entry(1).path, d2);
    EXPECT_EQ(doc->entry(2).path, d3);
    EXPECT_EQ(doc->entry(2).state, qv::loader::kStateWaiting);
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::moving_archives())));
}

TEST_F(PipelineTest, BackupFoldersUnderSaveDir)
{
    // The day is fixed because it names the backup folder below SAVEDIR; with the real date the
    // path 20260207 would not match.
    qv::set_today(20260207);
    fs::create_directories(dir_ / "save");
    profile().write_string("OPTION", "SAVEDIR", (dir_ / "save").string());
    fs::create_directories(dir_ / "save" / "20260207");
    // A file of the same name already lies in the backup folder, so the move has to replace it.
    // The check after the run compares contents, since mere existence would prove nothing.
    qv::test::write_bytes(dir_ / "save" / "20260207" / "hb260207.lzh", "older copy");
    std::string d = download("hb260207.lzh");
    auto doc = make_document();
    add(*doc, {d}, 1);
    doc->run();
    EXPECT_EQ(qv::test::read_bytes(dir_ / "save" / "20260207" / "hb260207.lzh"),
              qv::test::lha_archive({{"zol_kis.qv2", "jockeys"}}));
    EXPECT_EQ(doc->count(), 0);

    // A SAVEDIR that does not exist: one level is not enough; the archive
    // stays where it is, leaves the list, and the failed move is told.
    profile().write_string("OPTION", "SAVEDIR", (dir_ / "nowhere").string());
    std::string e = download("ib260207.lzh");
    add(*doc, {e}, 1);
    doc->run();
    EXPECT_TRUE(fs::exists(e));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // The entry goes even though the move failed, so the list alone does not show where the
    // archive is; the log line does.
    EXPECT_EQ(doc->count(), 0);
    EXPECT_TRUE(host_.logged(LoaderTexts::move_failed(e)));
}

TEST_F(PipelineTest, NothingMovesWhenNoDownloadWasRegistered)
{
    // The archive is in the download folder and added with the download origin, but it holds no
    // data member. Registration fails, and without a registered download the moving step is not
    // even announced.
    std::string d = archive(dir_ / "root" / "lzh" / "hb260207.lzh", {{"readme.txt", "x"}});
    auto doc = make_document();
    add(*doc, {d}, 1);
    doc->run();
    EXPECT_TRUE(fs::exists(d));
    EXPECT_FALSE(host_.logged(std::string(LoaderTexts::moving_archives())));
    // A list whose entries are all done registers nothing and still ends.
    std::string a = archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}});
    add(*doc, {a});
    doc->run();
    // Only the recorded calls are cleared here, not the log. The exact one-line log expected below
    // therefore also requires each run to begin with an empty log.
    services_.calls.clear();
    doc->run();
    EXPECT_TRUE(services_.calls.empty());
    EXPECT_EQ(host_.log, (std::vector<std::string>{std::string(LoaderTexts::run_finished())}));
}

// The cancel answer travels in a circle: the host returns -1, the document posts the interrupt
// command and hands 3 to the database layer, and on_post turns the command into interrupt(). The
// interrupt takes effect between archives, so both members of a.lzh are registered and b.lzh stays
// waiting.
TEST_F(PipelineTest, CancelInTheOverwriteQuestionStopsAfterTheArchive)
{
    profile().write_int("OPTION", "OWRITE", 1);
    auto doc = make_document();
    host_.overwrite_answers = {-1};
    host_.on_post = [&doc](int c) {
        if (c == qv::loader::kCmdInterrupt)
            doc->interrupt();
    };
    services_.on_register = [this](const qv::test::RecordingServices::Call &) {
        // The database layer asks once for the first file.
        if (services_.calls.size() == 1) {
            EXPECT_EQ(services_.update_answer(0), 3);
        }
    };
    std::string a = archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}, {"zol_kyu.qv2", "s"}}, 1000000);
    std::string b = archive(dir_ / "b.lzh", {{"zol_kis.qv2", "k"}}, 2000000);
    add(*doc, {a, b});
    doc->run();
    EXPECT_EQ(host_.posted, (std::vector<int>{qv::loader::kCmdInterrupt}));
    EXPECT_EQ(types(), (std::vector<int>{3, 2})); // the archive finishes
    EXPECT_EQ(doc->entry(0).state, qv::loader::kStateRegistered);
    EXPECT_EQ(doc->entry(1).state, qv::loader::kStateWaiting);
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::interrupt_requested())));
    EXPECT_TRUE(host_.logged(std::string(LoaderTexts::interrupt_after_current())));
    EXPECT_EQ(services_.update_answer, nullptr); // forgotten at the end of the run

    // The answers 0 to 3 pass through; OWRITE 0 installs no question.
    host_.overwrite_answers = {0, 1, 2, 3};
    host_.overwrite_asked = 0;
    services_.on_register = [this](const qv::test::RecordingServices::Call &) {
        // The first run made two calls and a.lzh is already registered, so the third call is the
        // jockey file of b.lzh. Only there are the four scripted answers requested.
        if (services_.calls.size() == 3) {
            for (int want : {0, 1, 2, 3})
                EXPECT_EQ(services_.update_answer(0), want);
        }
    };
    doc->run();
    profile().write_int("OPTION", "OWRITE", 0);
    services_.on_register = [this](const qv::test::RecordingServices::Call &) {
        // This has to be checked during a call: after a run the question is gone in any case, so a
        // null value there would say nothing about OWRITE.
        EXPECT_EQ(services_.update_answer, nullptr);
    };
    // Adding a.lzh as a new batch makes it a waiting entry again, which gives the run something to
    // register.
    add(*doc, {a});
    doc->run();
}

// A total of 0 gives 0 percent instead of a division by zero. A negative position counts by its
// size, -50 of 200 being 25 percent, but keeps its text out of the log. Every call pumps the host
// once and returns 1.
TEST_F(PipelineTest, TheProgressOfTheImports)
{
    auto doc = make_document();
    EXPECT_EQ(doc->progress(0, 0, "elapsed 1s"), 1);
    EXPECT_EQ(doc->progress(-50, 200, "not logged"), 1);
    EXPECT_EQ(doc->progress(3, 4, "three of four"), 1);
    EXPECT_EQ(host_.progress, (std::vector<int>{0, 25, 75}));
    EXPECT_EQ(host_.log, (std::vector<std::string>{"elapsed 1s", "three of four"}));
    EXPECT_EQ(host_.pumps, 3);
    // Beyond what 32 bits hold (an archive of 43 MB and more).
    EXPECT_EQ(qv::loader::percent_of(45'000'000, 90'000'000), 50);
    // Here the arguments themselves no longer fit a signed 32-bit integer, while in the line above
    // only the product does not: 45000000 * 100 is 4500000000, beyond 4294967295.
    EXPECT_EQ(qv::loader::percent_of(3'000'000'000LL, 4'000'000'000LL), 75);
}

// One document is asked again after each change of settings, files or services, so enabled() has
// to look at the present state on every call and must not keep an earlier answer.
TEST_F(PipelineTest, EnabledStates)
{
    using namespace qv::loader;
    auto doc = make_document();
    WindowState idle, optimising{true, false}, navigating{false, true};
    EXPECT_FALSE(doc->enabled(kCmdRun, idle));
    EXPECT_FALSE(doc->enabled(kCmdClear, idle));
    EXPECT_FALSE(doc->enabled(kCmdImport, idle));    // the download folder is empty
    EXPECT_FALSE(doc->enabled(kCmdNavigator, idle)); // no navigator set
    EXPECT_FALSE(doc->enabled(kCmdNotice, idle));
    EXPECT_TRUE(doc->enabled(kCmdSabun, idle));
    EXPECT_TRUE(doc->enabled(kCmdOptimise, idle));
    // These two lines enable different commands: a file in the download folder enables the import,
    // and an entry in the list enables the run.
    download("hb260207.lzh");
    add(*doc, {archive(dir_ / "a.lzh", {{"zol_kis.qv2", "k"}})});
    EXPECT_TRUE(doc->enabled(kCmdRun, idle));
    EXPECT_FALSE(doc->enabled(kCmdRun, optimising));
    EXPECT_TRUE(doc->enabled(kCmdImport, idle));
    EXPECT_FALSE(doc->enabled(kCmdImport, navigating));
    doc->set_busy(true);
    for (int c : {kCmdRun, kCmdClear, kCmdOpen, kCmdLatest, kCmdPast, kCmdSabun, kCmdOptions, kCmdTotals, kCmdImport,
                  kCmdExit, kCmdOptimise})
        EXPECT_FALSE(doc->enabled(c, idle)) << c;
    // Being busy enables the interrupt, but not while the window is optimising. The combined
    // command for the latest archives and the run stays enabled even when busy.
    EXPECT_TRUE(doc->enabled(kCmdInterrupt, idle));
    EXPECT_FALSE(doc->enabled(kCmdInterrupt, optimising));
    EXPECT_TRUE(doc->enabled(kCmdLatestAndRun, idle));
    doc->set_busy(false);
    profile().write_int("OPTION", "SABUN", 1);
    EXPECT_FALSE(doc->enabled(kCmdSabun, idle));
    services_.old_mdb = true;
    EXPECT_FALSE(doc->enabled(kCmdOptimise, idle));
    profile().write_string("OPTION", "NAVIPATH", "/bin/true");
    EXPECT_TRUE(doc->enabled(kCmdNavigator, idle));
    doc->notice = "news";
    EXPECT_TRUE(doc->enabled(kCmdNotice, idle));
}

// Of the five names in the folder two are taken. The extension matches in either case, but a
// partial download, a text file and a folder named like an archive are passed over.
TEST_F(PipelineTest, TheDownloadFolderImportTakesArchivesOnly)
{
    download("hb260207.lzh");
    download("IB260207.LZH");
    qv::test::write_bytes(dir_ / "root" / "lzh" / "kd260207.lzh.part", "partial");
    qv::test::write_bytes(dir_ / "root" / "lzh" / "notes.txt", "x");
    fs::create_directories(dir_ / "root" / "lzh" / "folder.lzh");
    auto doc = make_document();
    doc->import_download_folder();
    ASSERT_EQ(doc->count(), 2);
    // Collecting the names in a set leaves the list order out of this test, as the files carry no
    // explicit dates.
    std::set<std::string> names{qv::loader::file_name_of(doc->entry(0).path),
                                qv::loader::file_name_of(doc->entry(1).path)};
    EXPECT_EQ(names, (std::set<std::string>{"hb260207.lzh", "IB260207.LZH"}));
    EXPECT_EQ(doc->entry(0).origin, qv::loader::kOriginDownload);
}
