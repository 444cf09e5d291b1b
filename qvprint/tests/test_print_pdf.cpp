// Two races of the real race days collected in the print list and printed
// through qvpaper's own printer into a PDF file: two pages per race, the
// races' names in the text read back. Skipped when the real data is absent.
#include "qvprint/news_options.h"
#include "qvprint/print_front.h"
#include "qvprint/tests/print_fixture.h"

#include "qvbase/records.h"
#include "qvpaper/qvpaper.h"
#include "platform/cp932.h"
#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_app.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qv::base::rec::racedrec;
using namespace qv::print;

class NoProgress : public qv::paper::ProgressWindow {
public:
    void set_text(std::string_view) override {}
    void pump() override {}
    void close() override {}
};

// The print dialog chooses the PDF file; nothing is shown.
class PdfUi : public qv::paper::Ui {
public:
    std::string file;
    std::vector<std::string> messages;
    bool print_dialog(QWidget *, qv::paper::PrintSettings &settings, bool) override
    {
        settings.output_file = file;
        return true;
    }
    std::unique_ptr<qv::paper::ProgressWindow> open_progress(QWidget *, std::function<void()>) override
    {
        return std::make_unique<NoProgress>();
    }
    void message(QWidget *, std::string_view text, std::string_view) override { messages.emplace_back(text); }
    void enable_owner(QWidget *, bool) override {}
};

TEST(PrintPdf, TwoRealRacesGiveTwoPagesEach)
{
    if (qv::datagen::real_race_days().empty())
        GTEST_SKIP() << "no real race days";
    qv::test::ensure_qt_app();
    // The generated season brings the code tables the racecourses are named by.
    print_test::PrintDatabase db(true, 2);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    ASSERT_FALSE(front.races().empty()) << front.years().size() << " years, " << front.days().size() << " days, "
                                        << front.courses().size() << " courses";
    ASSERT_GE(front.races().size(), 2u);
    int last = static_cast<int>(front.races().size()) - 1;
    ASSERT_TRUE(front.add({0, last}));

    PdfUi ui;
    ui.file = (db.dir() / "news.pdf").string();
    qv::paper::set_ui(&ui);
    qv::Block codes = front.codes();
    NewsPrinter printer;
    EXPECT_EQ(print_news(read_options(), nullptr, front.count(), codes.data(), printer), 0);
    qv::paper::set_ui(nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(qv::test::pdf_pages(ui.file), 4);
    std::string text = qv::test::pdf_text(ui.file);
    for (int i = 0; i < front.count(); ++i) {
        std::string code(codes.record(i), 12);
        qv::Block card(get_denma2kcode(code.c_str()));
        qv::Records<const racedrec> cards(card);
        ASSERT_FALSE(cards.empty()) << code;
        std::string name = cards[0].text(racedrec::TOKU15);
        if (name.size() > 4)
            name.resize(4); // two characters: the pages may abbreviate the rest
        if (!name.empty()) {
            EXPECT_NE(text.find(qv::cp932_to_utf8(name)), std::string::npos) << code;
        }
    }
}

} // namespace
