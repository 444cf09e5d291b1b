// The registration run over archives made of the real race days, one per
// day, into a real database through the real services.
#include "qvloader/document.h"
#include "qvloader/tests/headless.h"
#include "qvloader/loader_texts.h"
#include "qvloader/services.h"

#include "platform/tests/scratch_dir.h"
#include "qvbase/state.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using qv::loader::LoaderTexts;

// A fresh root with its database and histories, and the real race days;
// the test skips when they are absent.
class RealDays : public testing::Test {
protected:
    void SetUp() override
    {
        days = qv::datagen::real_race_days();
        if (days.size() < 2)
            GTEST_SKIP() << "no real data";
        std::sort(days.begin(), days.end());
        root = qv::test::scratch_dir("real_");
        ASSERT_FALSE(root.empty());
        ::setenv("QV_ROOT", root.c_str(), 1);
        ::setenv("TMPDIR", root.c_str(), 1);
        qv::base::reset_state();
        ASSERT_TRUE(qv::test::make_root(root));
    }
    // The histories, once the archives are in the download folder.
    void open_histories()
    {
        std::string data = qv::utf8_to_cp932((root / "data").string()) + "/";
        ASSERT_EQ(init_db(data.c_str(), 0), 0);
        ASSERT_EQ(init_history_data(data.c_str()), 0);
        set_history_write();
    }
    void TearDown() override
    {
        if (root.empty())
            return;
        QVB_end();
        term_db_ex();
        qv::base::reset_state();
        fs::remove_all(root);
    }
    std::vector<fs::path> days;
    fs::path root;
};

TEST_F(RealDays, EveryRaceDayRegistersThroughItsArchive)
{
    std::vector<std::string> archives = qv::test::pack_days(days, root / "lzh");
    open_histories();

    qv::test::HeadlessHost host;
    auto services = qv::loader::make_qvbase_services();
    std::vector<std::string> log;
    {
        qv::loader::LoaderDocument doc(host, *services, qv::loader::Profile((root / "qvloader.ini").string()),
                                       qv::loader::LoaderPaths::under(root.string()));
        doc.import_download_folder();
        ASSERT_EQ(doc.count(), static_cast<int>(days.size()));
        doc.run();
        EXPECT_EQ(doc.count(), 0); // every download registered and moved
        log = host.log;
    }
    // Day by day, in order, each with its members' lines.
    std::string first = qv::loader::file_name_of(archives.front());
    EXPECT_EQ(log.front(), LoaderTexts::run_start(first));
    EXPECT_NE(std::find(log.begin(), log.end(), LoaderTexts::member_start(first, "zol_den1.qv2")), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(LoaderTexts::member_done())),
              static_cast<long>(days.size() * 4));
    for (const std::string &a : archives) {
        EXPECT_NE(std::find(log.begin(), log.end(), LoaderTexts::run_done(qv::loader::file_name_of(a))), log.end())
            << a;
        EXPECT_TRUE(fs::exists(root / "lzhback" / qv::loader::file_name_of(a))) << a;
        EXPECT_EQ(is_history_exist_file(qv::loader::file_name_of(a).c_str()), 1) << a;
    }
    EXPECT_EQ(log.back(), LoaderTexts::run_finished());

    ASSERT_EQ(QVB_start_c(get_mdb_path()), 1);
    EXPECT_EQ(QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI1"), 738);
    EXPECT_EQ(QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI2"), 10404);
    EXPECT_EQ(QVB_reccnt_direct("SELECT COUNT(*) FROM QVDEN1"), 738);
    EXPECT_EQ(QVB_reccnt_direct("SELECT COUNT(*) FROM QVDEN2"), 10404);
}

// A damaged member ends its archive: the members before it in the same
// archive stay stored (they commit with the archive), the damaged file leaves
// no row, and the run stops there.
TEST_F(RealDays, ADamagedMemberKeepsTheMembersBeforeItInItsArchive)
{
    // The second day with its runner results cut inside a record.
    fs::path damaged = root / "days" / days[1].filename();
    fs::create_directories(damaged);
    for (const auto &e : fs::directory_iterator(days[1]))
        fs::copy_file(e.path(), damaged / e.path().filename());
    fs::resize_file(damaged / "zol_sei2.qv2", fs::file_size(damaged / "zol_sei2.qv2") - 7);
    std::vector<std::string> archives = qv::test::pack_days({days[0], damaged}, root / "lzh");
    open_histories();

    qv::test::HeadlessHost host;
    auto services = qv::loader::make_qvbase_services();
    {
        qv::loader::LoaderDocument doc(host, *services, qv::loader::Profile((root / "qvloader.ini").string()),
                                       qv::loader::LoaderPaths::under(root.string()));
        doc.import_download_folder();
        ASSERT_EQ(doc.count(), 2);
        doc.run();
    }
    std::string second = qv::loader::file_name_of(archives[1]);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), LoaderTexts::member_failed(archives[1], "zol_sei2.qv2")),
              host.log.end());
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), LoaderTexts::run_failed(second)), host.log.end());

    ASSERT_EQ(QVB_start_c(get_mdb_path()), 1);
    std::string day = days[1].filename().string();
    auto count = [&](const char *table) {
        return QVB_reccnt_direct(
            (std::string("SELECT COUNT(*) FROM ") + table + " WHERE substr(RACECD,3,8)='" + day + "'").c_str());
    };
    EXPECT_GT(count("QVDEN1"), 0);
    EXPECT_GT(count("QVDEN2"), 0);
    EXPECT_GT(count("QVSEI1"), 0);
    EXPECT_EQ(count("QVSEI2"), 0);
    EXPECT_GT(QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI2"), 0); // the first day's
}
