// The scratch installation of real race days for the construction tests.
#include "qvbuild/tests/real_install.h"

#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <stdlib.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace qvbuild_test {

namespace fs = std::filesystem;

namespace {

// The folders, the environment and the empty database of a scratch root,
// left open.
bool start_install(const fs::path &root)
{
    // An empty path would turn dbf, data and run into relative folders under the current
    // directory, so it is refused before anything is created.
    if (root.empty())
        return false;
    fs::create_directories(root / "dbf");
    fs::create_directories(root / "data");
    fs::create_directories(root / "run");
    // The default access mode may let the group or others in, while the XDG rules want a runtime
    // directory open to its owner alone.
    fs::permissions(root / "run", fs::perms::owner_all);
    setenv("QV_ROOT", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    const std::string path = (root / "dbf" / "zxdb.mdb").string();
    if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
        return false;
    // The course names of code table 5.
    static const char *const places[] = {"京都", "阪神", "中京", "小倉", "東京",
                                         "中山", "福島", "新潟", "札幌", "函館"};
    for (int p = 0; p < 10; ++p) {
        // The array index is the stored code, so the order of the names matters: index 4 goes in
        // as '04' with the fifth name.
        std::string sql = qv::format("insert into QVBASYO (BASYOCD, NAIYO) values ('%02d', '%s')", p, places[p]);
        QVB_freehstmt(QVB_sqldirect_nofetch(sql.c_str()));
    }
    return true;
}

} // namespace

bool make_real_install(const fs::path &root, int days, int &last_day)
{
    std::vector<fs::path> all = qv::datagen::real_race_days();
    // The list of days is checked first: without real data neither the folders nor the environment
    // are touched.
    if (all.empty() || !start_install(root))
        return false;
    bool ok = true;
    days = std::min(days, static_cast<int>(all.size()));
    for (int d = 0; d < days && ok; ++d)
        for (auto [kind, member] :
             {std::pair{QVB_DATA_RACE_CARD, "zol_den1.qv2"}, std::pair{QVB_DATA_RACE_CARD_RUNNER, "zol_den2.qv2"},
              std::pair{QVB_DATA_RACE_RESULT, "zol_sei1.qv2"}, std::pair{QVB_DATA_RUNNER_RESULT, "zol_sei2.qv2"}}) {
            fs::path file = all[static_cast<std::size_t>(d)] / member;
            // A member file a day does not have is skipped and is no failure. A failed
            // registration still lets the day's other files through, but the outer loop starts no
            // further day.
            if (fs::exists(file) && QVB_register(kind, file.string().c_str(), nullptr, nullptr) != 0)
                ok = false;
        }
    // Reached after a failed registration too, so the database is closed on both outcomes.
    QVB_commit(1);
    QVB_end();
    // The day's folder name is read as a number. This needs days to be at least 1, since the index
    // is days - 1.
    last_day = std::atoi(all[static_cast<std::size_t>(days - 1)].filename().c_str());
    return ok;
}

bool make_decade_install(const fs::path &root)
{
    if (!start_install(root))
        return false;
    qv::datagen::SeasonOptions o;
    o.seed = 17;
    o.year = 2010;
    // The tests over this decade count on these sizes: more than 1,000 races in the date group,
    // and eight steps when two seasons are fitted and one is tested.
    o.race_days = 20;
    o.meetings_per_day = 1;
    o.races_per_meeting = 6;
    o.jockeys = 24, o.stables = 20, o.sires = 12;
    o.rest_min = 2, o.rest_max = 4;
    std::vector<qv::datagen::Season> seasons = qv::datagen::make_seasons(o, 10);
    // Later seasons update the horses of earlier ones.
    QVB_SetUpdateAnswer([](int) { return 1; });
    bool ok = true;
    int n = 0;
    for (const qv::datagen::Season &s : seasons) {
        const std::string folder = (root / ("season" + std::to_string(++n))).string();
        qv::datagen::SeasonFileOptions files;
        files.kinds = {1, 2, 3, 0, 4, 8};
        qv::datagen::write_season(s, folder, files);
        // Kinds are registered in the order listed above. After a failure the remaining seasons
        // are still written, but nothing more is registered.
        for (int kind : files.kinds)
            if (ok && QVB_register(kind, (folder + "/" + qv::datagen::kind_writer(kind)->member).c_str(), nullptr,
                                   nullptr) != 0)
                ok = false;
    }
    QVB_SetUpdateAnswer(nullptr);
    QVB_commit(1);
    QVB_end();
    return ok;
}

} // namespace qvbuild_test
