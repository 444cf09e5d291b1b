// qvcompact's windows without -s, offscreen and on a real X server (Xvfb):
// the question answered through the injected Ui, the processing window
// shown during a real compaction, topmost at the bottom-right corner of the
// work area, with its caption; a screenshot kept under
// build/test-artifacts/qvcompact/. ASCII only (Qt): expected CP932 texts are
// written as escapes.
#include "qvcompact/compact_texts.h"
#include "qvcompact/processing_window.h"

#include "platform/qt_text.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"
#include "qvstore/qvstore.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using qv::compact::CompactTexts;
namespace fs = std::filesystem;

namespace {

// The real windows, the boxes answered; what the processing window showed
// is kept when the run first lets it paint.
class AnsweringUi : public qv::compact::QtUi {
public:
    bool answer = true;
    std::vector<std::string> boxes;
    bool seen = false;
    QString title;
    QRect frame, work;
    Qt::WindowFlags flags;
    QImage shot;
    QSize shot_size; // what the screenshot covers: the frame on X, the widget offscreen
    QColor background;

    bool ask_yes_no(std::string_view caption, std::string_view text) override
    {
        boxes.emplace_back(caption);
        boxes.emplace_back(text);
        return answer;
    }
    void inform(std::string_view caption, std::string_view text) override
    {
        boxes.emplace_back(caption);
        boxes.emplace_back(text);
    }
    void drain() override
    {
        QtUi::drain();
        QWidget *w = processing();
        if (!w || seen)
            return;
        seen = QTest::qWaitForWindowExposed(w, 5000);
        QCoreApplication::processEvents();
        title = w->windowTitle();
        frame = w->frameGeometry();
        work = QGuiApplication::primaryScreen()->availableGeometry();
        flags = w->windowFlags();
        background = w->palette().color(QPalette::Window);
        if (QGuiApplication::platformName() == "xcb") {
            shot = QGuiApplication::primaryScreen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage();
            shot_size = frame.size();
        } else {
            shot = w->grab().toImage();
            shot_size = w->size();
        }
    }
};

std::string reply_of(std::FILE *f)
{
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += static_cast<char>(c);
    return out;
}

class ProcessingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::test::ensure_qt_app();
        dir_ = qv::test::scratch_dir("processing");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

} // namespace

TEST_F(ProcessingWindowTest, AnsweredYesTheWindowShowsTopmostAtTheBottomRight)
{
    std::string db = (dir_ / "zxdba.mdb").string();
    ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
    AnsweringUi ui;
    std::FILE *reply = std::tmpfile();
    int rc = qv::compact::run_compact(qv::compact::parse_command({"-w", "1234", "-m", "1025", db}, "d"), &ui, reply);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(reply_of(reply), "1025 0\n");
    std::fclose(reply);

    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[1], CompactTexts::question(1234, 1025, db));
    EXPECT_EQ(ui.boxes[2], CompactTexts::result_caption());
    // The done text.
    EXPECT_EQ(ui.boxes[3].substr(0, 22), "\x8d\xc5\x93\x4b\x89\xbb\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5"
                                         "\x82\xbd\x81\x42");
    EXPECT_EQ(ui.processing(), nullptr); // closed after the compaction

    ASSERT_TRUE(ui.seen) << "the processing window was never exposed";
    // The processing caption, in UTF-8.
    EXPECT_EQ(ui.title, QString::fromUtf8("\xe6\x9c\x80\xe9\x81\xa9\xe5\x8c\x96\xe5\x87\xa6\xe7\x90\x86\xe4\xb8\xad"
                                          "\xe3\x81\xa7\xe3\x81\x99"));
    EXPECT_EQ(ui.frame.x() + ui.frame.width(), ui.work.x() + ui.work.width());
    EXPECT_EQ(ui.frame.y() + ui.frame.height(), ui.work.y() + ui.work.height());
    EXPECT_TRUE(ui.flags & Qt::WindowStaysOnTopHint);

    // The screenshot is the window: its size, painted with its background.
    ASSERT_FALSE(ui.shot.isNull());
    EXPECT_EQ(ui.shot.size(), ui.shot_size * static_cast<int>(ui.shot.devicePixelRatio()));
    EXPECT_EQ(ui.shot.pixelColor(ui.shot.width() / 2, ui.shot.height() / 2).rgb(), ui.background.rgb());
    QString dir = QString::fromStdString(QV_ARTIFACTS_DIR);
    QDir().mkpath(dir);
    QString name = QGuiApplication::platformName() == "xcb" ? "processing.png" : "processing-offscreen.png";
    EXPECT_TRUE(ui.shot.save(dir + "/" + name));
}

TEST_F(ProcessingWindowTest, ACorruptFileShowsTheFailure)
{
    std::string db = (dir_ / "broken.mdb").string();
    std::ofstream(db) << "not a database";
    AnsweringUi ui;
    int rc = qv::compact::run_compact(qv::compact::parse_command({db}, "d"), &ui, nullptr);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(ui.boxes.size(), 4u);
    // The failure text.
    EXPECT_EQ(ui.boxes[3].substr(0, 22), "\x8d\xc5\x93\x4b\x89\xbb\x82\xcd\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
                                         "\x82\xbd\x81\x42");
    EXPECT_TRUE(ui.seen);
    std::string kept;
    std::getline(std::ifstream(db), kept);
    EXPECT_EQ(kept, "not a database");
}
