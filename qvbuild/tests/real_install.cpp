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

bool make_real_install(const fs::path &root, int days, int &last_day)
{
    std::vector<fs::path> all = qv::datagen::real_race_days();
    if (all.empty() || root.empty())
        return false;
    fs::create_directories(root / "dbf");
    fs::create_directories(root / "data");
    fs::create_directories(root / "run");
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
        std::string sql = qv::format("insert into QVBASYO (BASYOCD, NAIYO) values ('%02d', '%s')", p, places[p]);
        QVB_freehstmt(QVB_sqldirect_nofetch(sql.c_str()));
    }
    bool ok = true;
    days = std::min(days, static_cast<int>(all.size()));
    for (int d = 0; d < days && ok; ++d)
        for (auto [kind, member] :
             {std::pair{QVB_DATA_RACE_CARD, "zol_den1.qv2"}, std::pair{QVB_DATA_RACE_CARD_RUNNER, "zol_den2.qv2"},
              std::pair{QVB_DATA_RACE_RESULT, "zol_sei1.qv2"}, std::pair{QVB_DATA_RUNNER_RESULT, "zol_sei2.qv2"}}) {
            fs::path file = all[static_cast<std::size_t>(d)] / member;
            if (fs::exists(file) && QVB_register(kind, file.string().c_str(), nullptr, nullptr) != 0)
                ok = false;
        }
    QVB_commit(1);
    QVB_end();
    last_day = std::atoi(all[static_cast<std::size_t>(days - 1)].filename().c_str());
    return ok;
}

} // namespace qvbuild_test
