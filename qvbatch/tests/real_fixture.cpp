// The real races of ../shared/realdata registered into a scratch
// installation for the batch tests, and the options they start from.
#include "qvbatch/tests/real_fixture.h"

namespace batch_fixture {

// The steps run in a fixed order: fill the database through the QVB calls and close it, open it
// through ZHorseDB, then store the theories. Both output parameters are assigned before the steps
// that can fail after them, so the suite's teardown can delete db and remove dir after a false
// return too.
bool set_up_installation(fs::path &dir, ZHorseDB *&db)
{
    std::vector<fs::path> days = qv::datagen::real_race_days();
    if (days.empty())
        return false;
    dir = qv::test::scratch_dir("realbatch");
    if (dir.empty())
        return false;
    fs::create_directory(dir / "dbf");
    fs::create_directory(dir / "data");
    // Both variables are replaced before the first database call, so the folders they name lie
    // inside the scratch folder.
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::string path = (dir / "dbf" / "zxdb.mdb").string();
    if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
        return false;
    // The courses of code table 5, which the course list shows.
    static const char *const places[] = {"京都", "阪神", "中京", "小倉", "東京",
                                         "中山", "福島", "新潟", "札幌", "函館"};
    // The index is the course code, so the order of places matters: p = 3 writes code '03' with
    // 小倉.
    for (int p = 0; p < 10; ++p) {
        std::string sql = qv::format("insert into QVBASYO (BASYOCD, NAIYO) values ('%02d', '%s')", p, places[p]);
        QVB_freehstmt(QVB_sqldirect_nofetch(sql.c_str()));
    }
    for (const fs::path &day : days) {
        // A day may lack one of the four files, which is then skipped; a file that is there but
        // fails to register ends the set-up.
        for (auto [kind, member] :
             {std::pair{QVB_DATA_RACE_CARD, "zol_den1.qv2"}, std::pair{QVB_DATA_RACE_CARD_RUNNER, "zol_den2.qv2"},
              std::pair{QVB_DATA_RACE_RESULT, "zol_sei1.qv2"}, std::pair{QVB_DATA_RUNNER_RESULT, "zol_sei2.qv2"}}) {
            fs::path file = day / member;
            if (fs::exists(file) && QVB_register(kind, file.string().c_str(), nullptr, nullptr) != 0)
                return false;
        }
    }
    QVB_commit(1);
    QVB_end();
    if (find_prev_wnd(4) != 0)
        return false;
    qv::option::set_host_key("Sorahane\\Fudo\\qvpredict");
    // db is set before init is tried, so an object whose init failed is still deleted by the
    // teardown.
    db = new ZHorseDB;
    if (!db->init((dir / "data").string() + "/"))
        return false;
    init_code_table((dir / "data").string().c_str());
    ZTheories theories(db);
    ZTheory t;
    t.settitle("連対率と勝率");
    t.additem(12, 60, 0, 0);
    t.additem(13, 40, 0, 0);
    if (theories.store(&t) < 0)
        return false;
    ZTheory u;
    u.settitle("勝率だけの理論");
    u.additem(13, 100, 0, 0);
    // The tests address the two theories by index in this order, 0 for the first and 1 for this
    // one.
    return theories.store(&u) > 0;
}

void reset_options()
{
    set_options([](COptionProperty &o) {
        o.m_UseResDetail = 0;
        // Clearing the whole structure also drops the server, addresses and dial-up settings an
        // earlier test stored.
        std::memset(&o.m_OpMail, 0, sizeof o.m_OpMail);
        o.m_Direction = 0;
        ZTheoryResult::defaultoptions(o.m_KaimeNewt);
    });
}

} // namespace batch_fixture
