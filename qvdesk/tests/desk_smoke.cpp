// qvdesk_smoke: the main program without a person, for scripts/run and CTest.
// Starts it over a root (QV_ROOT) and settings folder (XDG_CONFIG_HOME),
// keeps a picture of the main window (the extended command box beside it) and, where their windows are built, of
// the newest race card, its result and one of its horses, and that card's
// odds and detail tabs (on a form of the smoke's own), as PNGs in the
// shots folder; prints what it shows. Exit code 0 when the main window came
// up. ASCII only (Qt).
//   qvdesk_smoke ROOT CONFIG SHOTS
#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/training_pages.h"
#include "qvdesk/view_tab.h"
#include "qvmodel/objects/ZDenma.h"
#include "platform/qt_text.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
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
    const std::string race = first_value("select max(RACECD) from QVDEN1");
    const std::string horse =
        race.empty() ? std::string()
                     : first_value(("select min(UMACD) from QVDEN2 where RACECD = '" + race + "'").c_str());
    struct Step {
        const char *what;
        OpenChild request;
        const char *file;
    };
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
    // The race card's odds and detail tabs, as its view holds them.
    if (!race.empty()) {
        ZDenma card(&app.m_db, race.c_str());
        QWidget form;
        form.resize(1200, 800);
        auto *tabs = new CViewTabCtrl(&form);
        tabs->setGeometry(0, 0, 1200, 800);
        auto *odds = new qv::desk::COddsPageWnd;
        auto *detail = new qv::desk::CDetailCardPageWnd;
        tabs->addTab(odds, qv::to_qstring(qv::desk::race_tab_text(qv::desk::RaceTab::odds)));
        tabs->addTab(detail, qv::to_qstring(qv::desk::race_tab_text(qv::desk::RaceTab::detail)));
        form.show();
        odds->m_pDenma = detail->m_pDenma = &card;
        const int has_odds = odds->MakePage(), has_detail = detail->MakePage();
        const struct {
            const char *what, *file;
            int built;
        } tabs_shown[] = {{"odds", "race_card_odds.png", has_odds}, {"detail", "race_card_detail.png", has_detail}};
        for (int i = 0; i < 2; ++i) {
            tabs->setCurrentIndex(i);
            shot(form, shots / tabs_shown[i].file);
            std::printf("race card %s tab (%s): %s\n", tabs_shown[i].what,
                        tabs_shown[i].built ? "built" : "nothing to show", (shots / tabs_shown[i].file).c_str());
        }
    }
    main.close();
    app.ExitInstance();
    return 0;
}
