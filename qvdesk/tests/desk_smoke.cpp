// qvdesk_smoke: the main program without a person, for scripts/run and CTest.
// Starts it over a root (QV_ROOT) and settings folder (XDG_CONFIG_HOME),
// keeps a picture of the main window (the extended command box beside it) and, where their windows are built, of
// the newest race card, its result and one of its horses, that card's odds
// and detail tabs in its window (a card without odds of its own is given
// the smoke's terminal odds, in a temporary folder), and the balance of the
// tickets, the date search's result window and its race totals, and the check-data list of its watch list, as PNGs in the shots folder; prints what it shows. Exit code 0
// when the main window came up. ASCII only (Qt).
//   qvdesk_smoke ROOT CONFIG SHOTS
#include "qvdesk/app.h"
#include "qvdesk/check_data_dlg.h"
#include "qvdesk/commands.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_view.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/spdenma_dlg.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvdesk/syuushi_frame.h"
#include "qvmodel/totals/ZMoney.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/find_frame.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "platform/qt_text.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// One value of the open database, "" when none.
std::string first_value(const char *sql)
{
    QVHSTMT h = QVB_sqldirect(sql);
    char value[64] = {};
    if (!h || QVB_sqlgetdata(h, 1, value, sizeof value) < 0)
        value[0] = '\0';
    QVB_freehstmt(h);
    return qv::field_text(value, std::strlen(value));
}

QImage picture(QWidget &w)
{
    QCoreApplication::processEvents();
    QTest::qWait(100);
    QImage image;
    if (QGuiApplication::platformName() == "xcb" && w.screen())
        image = w.screen()->grabWindow(w.winId()).toImage();
    if (image.isNull())
        image = w.grab().toImage();
    return image;
}

bool shot(QWidget &w, const fs::path &file) { return picture(w).save(QString::fromStdString(file.string())); }

// The main window with the extended command box beside it, on its right.
bool shot_with_box(QWidget &main, QWidget *box, const fs::path &file)
{
    const QImage left = picture(main);
    if (!box || !box->isVisible())
        return left.save(QString::fromStdString(file.string()));
    const QImage right = picture(*box);
    QImage both(left.width() + 8 + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter p(&both);
    p.drawImage(0, 0, left);
    p.drawImage(left.width() + 8, 0, right);
    p.end();
    return both.save(QString::fromStdString(file.string()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: qvdesk_smoke ROOT CONFIG SHOTS\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]), config = fs::absolute(argv[2]), shots = fs::absolute(argv[3]);
    setenv("QV_ROOT", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    fs::create_directories(shots);

    QApplication qt(argc, argv);
    qv::desk::CQvDeskApp app;
    app.set_error_box(
        [](std::string_view text) { std::fprintf(stderr, "qvdesk_smoke: %s\n", qv::cp932_to_utf8(text).c_str()); });
    if (!app.InitInstance()) {
        std::fprintf(stderr, "qvdesk_smoke: the main program did not start (exit code %d)\n", app.exit_code());
        return 1;
    }
    qv::desk::CMainFrame &main = *app.main_frame();
    if (!QTest::qWaitForWindowExposed(&main, 5000))
        std::fprintf(stderr, "the main window was not shown within 5 s; the picture may be empty\n");
    std::printf("main window \"%s\" on %s, %d x %d: %s\n", main.windowTitle().toUtf8().constData(),
                qPrintable(QGuiApplication::platformName()), main.width(), main.height(),
                shot_with_box(main, main.command_box(), shots / "main_window.png") ? (shots / "main_window.png").c_str()
                                                                                   : "no picture");
    std::printf("extended command box: %s\n",
                main.command_box() && main.command_box()->isVisible() ? "shown" : "hidden");

    using qv::desk::OpenChild;
    // The first race of the newest race day, as the race pick lists it.
    std::string race;
    qv::desk::RacePick pick(app.m_db, false, 0);
    if (pick.start() && !pick.meetings().empty() && !pick.meetings()[0].races.empty())
        race = pick.meetings()[0].races[0].row->getcode();
    else
        race = first_value("select max(RACECD) from QVDEN1");
    // A runner of that card with a horse record; the real days carry none,
    // so else a runner of the newest card that has one.
    const std::string known = " and UMACD in (select UMACD from QVHORSE)";
    std::string horse =
        race.empty() ? std::string()
                     : first_value(("select min(UMACD) from QVDEN2 where RACECD = '" + race + "'" + known).c_str());
    if (horse.empty())
        horse =
            first_value(("select min(UMACD) from QVDEN2 where RACECD = (select max(RACECD) from QVDEN2 where 1 = 1" +
                         known + ")" + known)
                            .c_str());
    struct Step {
        const char *what;
        OpenChild request;
        const char *file;
    };
    // The betting terminal's odds for a card without its own, so that its
    // window shows the odds tab; the root is left as it is.
    QTemporaryDir pat;
    bool own_odds = false;
    if (!race.empty() && pat.isValid()) {
        ZDenma probe(&app.m_db, race.c_str());
        if (!probe.odds() && probe.gethorsecount() > 0) {
            const std::string folder = pat.path().toStdString() + "/";
            qv::test::write_terminal_odds_file(folder, race, probe.gethorsecount());
            set_patpath(folder.c_str());
            own_odds = true;
        }
    }
    const Step steps[] = {{"race card", OpenChild::denma(race.c_str()), "race_card.png"},
                          {"race result", OpenChild::race(race.c_str()), "race_result.png"},
                          {"horse", OpenChild::horse(horse.c_str()), "horse.png"}};
    for (const Step &s : steps) {
        if (main.open(s.request) == 1) {
            main.mdi()->activeSubWindow()->showMaximized();
            shot(main, shots / s.file);
            std::printf("%s %s: %s\n", s.what, s.request.text, (shots / s.file).c_str());
        } else {
            std::printf("%s %s: its window is not built yet\n", s.what, s.request.text);
        }
    }
    // The demo race predicted with the demo theory: its result, else its card.
    {
        ZTheories theories(&app.m_db);
        theories.search();
        ZTheory *theory = theories.gettheorycount() > 0 ? theories.gettheory(0) : nullptr;
        bool shown = false;
        for (const char *source : {"1", "0"}) {
            const std::string text = race + source + qv::format("%04d", theory ? theory->getcode() : 0);
            if (shown || !theory || race.empty() || main.open(OpenChild::yosou(text.c_str())) != 1)
                continue;
            main.mdi()->activeSubWindow()->showMaximized();
            shot(main, shots / "prediction.png");
            std::printf("prediction %s: %s\n", text.c_str(), (shots / "prediction.png").c_str());
            shown = true;
        }
        if (!shown)
            std::printf("prediction: no window\n");
    }
    // The race card's odds and detail tabs, in its window.
    qv::desk::CDenmaFrame *card = nullptr;
    for (CQvFrame *f : main.frames())
        if (f->m_nKind == qv::desk::kKindDenma && f->m_strKey == race)
            card = dynamic_cast<qv::desk::CDenmaFrame *>(f);
    if (card && card->m_pDenmaView) {
        for (QMdiSubWindow *sub : main.mdi()->subWindowList())
            if (sub->widget() == card) {
                main.mdi()->setActiveSubWindow(sub);
                sub->showMaximized();
            }
        qv::desk::CDenmaView &view = *card->m_pDenmaView;
        const struct {
            int id;
            const char *what, *file;
        } pages[] = {{1003, "odds", "race_card_odds.png"}, {1007, "detail", "race_card_detail.png"}};
        for (const auto &p : pages) {
            int index = -1;
            for (std::size_t t = 0; t < view.tab_set().size(); ++t)
                if (view.tab_set()[t].id == p.id)
                    index = static_cast<int>(t);
            if (index < 0) {
                std::printf("race card %s tab: not shown\n", p.what);
                continue;
            }
            view.tabs().setCurrentIndex(index);
            shot(main, shots / p.file);
            std::printf("race card %s tab%s: %s\n", p.what,
                        p.id == 1003 && own_odds ? " (the smoke's terminal odds)" : "", (shots / p.file).c_str());
        }
        // The card's totals, as the card's totals command opens them.
        main.run_command(qv::desk::kCmdDenmaTotal);
        if (main.active_frame() && main.active_frame()->m_nKind == qv::desk::kKindDenmaTotal) {
            main.mdi()->activeSubWindow()->showMaximized();
            shot(main, shots / "race_card_totals.png");
            std::printf("race card totals %s: %s\n", race.c_str(), (shots / "race_card_totals.png").c_str());
        } else {
            std::printf("race card totals: no window\n");
        }
    } else {
        std::printf("race card tabs: no race-card window\n");
    }
    set_patpath("");
    // The balance of the demo's tickets, as its command opens it, shown for
    // the year of the first ticket; its totals must be the balance object's.
    main.run_command(qv::desk::kCmdBalance);
    CSyuushiFrame *balance = nullptr;
    for (CQvFrame *f : main.frames())
        if (f->m_nKind == qv::desk::kKindBalance)
            balance = dynamic_cast<CSyuushiFrame *>(f);
    int failures = 0;
    if (balance) {
        main.mdi()->activeSubWindow()->showMaximized();
        int year = 0;
        {
            std::FILE *in = std::fopen((root / "data" / "zbuy.dat").c_str(), "rb");
            char head[5] = {};
            if (in && std::fread(head, 1, 4, in) == 4)
                year = std::atoi(head);
            if (in)
                std::fclose(in);
        }
        if (auto *years = dynamic_cast<QComboBox *>(balance->chart_view()->control(1045)))
            years->setCurrentIndex(years->findData(year));
        QCoreApplication::processEvents();
        ZMoney direct(&app.m_db);
        direct.exec(year);
        const std::string shown =
            qv::from_qstring(dynamic_cast<QLabel *>(balance->chart_view()->control(1017))->text());
        if (balance->m_nYear != year || shown != direct.buytotal + " ") {
            std::fprintf(stderr, "qvdesk_smoke: the balance of %d shows %s, the balance object %s\n", year,
                         qv::cp932_to_utf8(shown).c_str(), qv::cp932_to_utf8(direct.buytotal).c_str());
            ++failures;
        }
        shot(main, shots / "balance.png");
        std::printf("balance of %d, stake %s: %s\n", year, qv::cp932_to_utf8(shown).c_str(),
                    (shots / "balance.png").c_str());
    } else {
        std::printf("balance: no window\n");
    }
    // One date search of the demo root through the search dialog, with its
    // default dates: the list request it sends.
    {
        // A message would wait for a person: print it instead.
        qv::desk::set_desk_message_box([](QWidget *, const std::string &text, const std::string &, bool) {
            std::printf("date search: %s\n", qv::cp932_to_utf8(text).c_str());
            return false;
        });
        CSearchDlg search(&main, 4, 4, 0);
        if (search.Init()) {
            search.show();
            QCoreApplication::processEvents();
            shot(search, shots / "search_date.png");
            search.OnOK();
            search.reject();
            // The list request opened the result window.
            CQvFrame *found = nullptr;
            for (CQvFrame *f : main.frames())
                if (f->m_nKind == qv::desk::kKindFindRace)
                    found = f;
            std::printf("date search: %s\n", (shots / "search_date.png").c_str());
            if (auto *result = dynamic_cast<CFindFrame *>(found)) {
                QCoreApplication::processEvents();
                shot(main, shots / "search_result_date.png");
                std::printf("date search result: %d races: %s\n", result->m_nResultCount,
                            (shots / "search_result_date.png").c_str());
                // Its race totals (32786), maximised.
                main.run_command(qv::desk::kCmdRaceTotals);
                QCoreApplication::processEvents();
                if (CQvFrame *totals = main.active_frame(); totals && totals->m_nKind == qv::desk::kKindRaceTotal) {
                    if (auto *sub = qobject_cast<QMdiSubWindow *>(totals->parentWidget()))
                        sub->showMaximized();
                    shot(main, shots / "race_totals.png");
                    std::printf("race totals: %s\n", (shots / "race_totals.png").c_str());
                } else {
                    std::printf("race totals: no window\n");
                }
            } else {
                std::printf("date search result: no window\n");
            }
        }
        qv::desk::set_desk_message_box(nullptr);
    }
    // The assumed race cards: the list, with one card of the demo's horse
    // made when there is none.
    {
        qv::Block headers(get_spdenma_name_all());
        if (!headers || headers.count() == 0) {
            std::string card = qv::desk::SpDenmaEdit::new_card();
            qv::desk::SpDenmaEdit edit(card.data());
            qv::desk::SpDenmaHeader h = edit.load();
            h.name = "DEMO CARD";
            qv::desk::SpDenmaSlot slot;
            slot.horse_code = horse;
            int bad = -1;
            if (edit.decide(0, slot) != qv::desk::SpDenmaMessage::kNone ||
                edit.save(h, bad) != qv::desk::SpDenmaMessage::kNone || set_spdenma(card.data()) != 0) {
                std::fprintf(stderr, "qvdesk_smoke: the demo's assumed card was not stored\n");
                ++failures;
            }
        }
        qv::desk::CSpDenmaListDlg list(&main, main);
        list.show();
        if (!QTest::qWaitForWindowExposed(&list, 5000))
            std::fprintf(stderr, "qvdesk_smoke: the assumed-card list was not shown\n");
        QCoreApplication::processEvents();
        shot(list, shots / "spdenma_list.png");
        std::printf("assumed race cards: %d: %s\n", static_cast<int>(list.numbers().size()),
                    (shots / "spdenma_list.png").c_str());
        list.close();
    }
    // The check-data list of the demo root's watch list.
    {
        qv::desk::CCheckDataDlg list(&main, main);
        const bool listed = list.OnInitDialog();
        list.show();
        if (!QTest::qWaitForWindowExposed(&list, 5000))
            std::fprintf(stderr, "qvdesk_smoke: the check-data list was not shown\n");
        QCoreApplication::processEvents();
        shot(list, shots / "check_data.png");
        std::printf("check data: %d entries: %s\n", listed ? static_cast<int>(list.list().rows().size()) : 0,
                    (shots / "check_data.png").c_str());
        list.close();
    }
    main.close();
    app.ExitInstance();
    return failures ? 1 : 0;
}
