// The optimiser's plain parts: the switch parser over a table of argument
// vectors, the time texts, the texts of the boxes, the reply line, and a run
// whose boxes a recording Ui answers (the question, "No", a failure).
#include "qvcompact/compact_run.h"
#include "qvcompact/compact_texts.h"

#include "platform/compact_reply.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using qv::compact::CompactCommand;
using qv::compact::CompactTexts;
namespace fs = std::filesystem;

namespace {

// Answers the question and records every box; counts the processing window.
class RecordingUi : public qv::compact::Ui {
public:
    // Every question gets this answer. It starts as Yes, so a test that wants the run declined
    // sets it to false first.
    bool answer = true;
    std::vector<std::string> boxes; // caption, then text, for each box
    int opened = 0, closed = 0, drained = 0;

    bool ask_yes_no(std::string_view caption, std::string_view text) override
    {
        // The caption goes in before its text, so box k sits at boxes[2k] and boxes[2k + 1]. A
        // question followed by one closing box makes the 4 entries the runs below expect.
        boxes.emplace_back(caption);
        boxes.emplace_back(text);
        return answer;
    }
    void inform(std::string_view caption, std::string_view text) override
    {
        boxes.emplace_back(caption);
        boxes.emplace_back(text);
    }
    void open_processing() override { ++opened; }
    void close_processing() override { ++closed; }
    void drain() override { ++drained; }
};

// What a run wrote to its reply stream.
std::string reply_of(std::FILE *f)
{
    // The run leaves the position behind what it wrote. The rewind is also what C requires between
    // writing and reading one stream. The stream stays open, and the caller closes it.
    std::rewind(f);
    std::string out;
    // c is an int so that EOF stays distinct from a byte 0xff.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += static_cast<char>(c);
    return out;
}

} // namespace

TEST(CompactCommand, SwitchesAndPaths)
{
    const std::string def = "/root/dbf/zxdba.mdb";
    // The expected values pin the order of parsing. For {"-w", "-m", "1025"}, -w takes "-m" as its
    // number and reads 0, so "1025" is left over as the path and message stays 0. For {"x.db",
    // "-s"} the first path ends the switches: "-s" replaces it as the last path and silent stays
    // false.
    struct Case {
        const char *name;
        std::vector<std::string> args;
        long window;
        int message;
        bool silent;
        std::string path;
    } cases[] = {
        {"no arguments", {}, 0, 0, false, def},
        {"the registration manager's form",
         {"-s", "-w", "1234", "-m", "1025", "/d/x.mdb"},
         1234,
         1025,
         true,
         "/d/x.mdb"},
        {"joined numbers", {"-w1234", "-m1025", "a.db"}, 1234, 1025, false, "a.db"},
        {"the last path wins", {"-s", "-w1234", "-m1025", "x.db", "y.db"}, 1234, 1025, true, "y.db"},
        {"a switch after the path is a path", {"x.db", "-s"}, 0, 0, false, "-s"},
        {"not a number reads 0", {"-wabc", "-m1025"}, 0, 1025, false, def},
        {"digits then letters", {"-w12ab"}, 12, 0, false, def},
        {"other switches ignored", {"-x", "-silent", "-q", "b.db"}, 0, 0, true, "b.db"},
        {"a lone dash ignored", {"-", "c.db"}, 0, 0, false, "c.db"},
        {"the next argument whatever it is", {"-w", "-m", "1025"}, 0, 0, false, "1025"},
        {"a switch at the end", {"-m"}, 0, 0, false, def},
        {"a path with blanks", {"-s", "/d/db with blank.mdb"}, 0, 0, true, "/d/db with blank.mdb"},
        {"negative numbers", {"-w-5", "-m", "-1"}, -5, -1, false, def},
    };
    // The name is printed with each check because a failure inside the loop would not otherwise
    // tell which row it came from.
    for (const Case &c : cases) {
        CompactCommand got = qv::compact::parse_command(c.args, def);
        EXPECT_EQ(got.window, c.window) << c.name;
        EXPECT_EQ(got.message, c.message) << c.name;
        EXPECT_EQ(got.silent, c.silent) << c.name;
        EXPECT_EQ(got.path, c.path) << c.name;
        EXPECT_TRUE(got.path_ok) << c.name;
    }
    // A reply needs both numbers. With -w1 alone the message stays 0 and there is nothing to reply
    // with.
    EXPECT_TRUE(qv::compact::parse_command({"-w1", "-m2"}, def).replies());
    EXPECT_FALSE(qv::compact::parse_command({"-w1"}, def).replies());
}

TEST(CompactCommand, APathThatCannotBeHeldIsRefusedNotCut)
{
    // The buffer holds 1023 bytes and the terminator.
    std::string fits = "/" + std::string(1022, 'a'), too_long = fits + "b";
    // "/" and 1022 letters make 1023 bytes, the longest path accepted. The added "b" makes 1024,
    // which leaves no room for the terminator.
    EXPECT_TRUE(qv::compact::parse_command({fits}, "d").path_ok);
    CompactCommand refused = qv::compact::parse_command({too_long}, "d");
    EXPECT_FALSE(refused.path_ok);
    // The refused path is still handed back whole, so path_ok is the only sign that it must not be
    // used.
    EXPECT_EQ(refused.path, too_long);
    // A Japanese name (UTF-8 from the OS) is held in CP932; one CP932
    // cannot spell would come back as another file's name.
    CompactCommand japanese = qv::compact::parse_command({"/d/\xe7\xab\xb6\xe9\xa6\xac.mdb"}, "d");
    EXPECT_TRUE(japanese.path_ok);
    EXPECT_EQ(japanese.path, "/d/\x8b\xa3\x94\x6e.mdb");
    EXPECT_FALSE(qv::compact::parse_command({"/d/\xf0\x9f\x90\x8e.mdb"}, "d").path_ok);
    // A too long path before the last one does no harm.
    EXPECT_TRUE(qv::compact::parse_command({too_long, "/d/x.db"}, "d").path_ok);
}

TEST(CompactTexts, ElapsedTimes)
{
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms. The hours are left out when they are 0, are not
    // padded, and do not wrap at a day: 90061001 ms gives 25 hours. The literals are split because
    // a hex escape swallows every hex digit after it, so digits directly behind \x9e would become
    // part of the escape.
    struct Case {
        long long ms;
        const char *text;
    } cases[] = {
        {3723004, "1\x8e\x9e"
                  "02\x95\xaa"
                  "03\x95\x62.004"},
        {59000, "00\x95\xaa"
                "59\x95\x62.000"},
        {3599999, "59\x95\xaa"
                  "59\x95\x62.999"},
        {3600000, "1\x8e\x9e"
                  "00\x95\xaa"
                  "00\x95\x62.000"},
        {0, "00\x95\xaa"
            "00\x95\x62.000"},
        {90061001, "25\x8e\x9e"
                   "01\x95\xaa"
                   "01\x95\x62.001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompactTexts::elapsed(c.ms), c.text) << c.ms;
}

TEST(CompactTexts, TheBoxes)
{
    // "最適化を始めます。" / "0 1234 1025 <path>"
    EXPECT_EQ(CompactTexts::question(1234, 1025, "/d/x.mdb"),
              "\x8d\xc5\x93\x4b\x89\xbb\x82\xf0\x8e\x6e\x82\xdf\x82\xdc\x82\xb7\x81\x42\n0 1234 1025 /d/x.mdb");
    EXPECT_EQ(CompactTexts::question_caption(), "\x8d\xc5\x93\x4b\x89\xbb");
    EXPECT_EQ(CompactTexts::declined(), "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42");
    EXPECT_EQ(CompactTexts::declined_caption(), "\x8f\x49\x97\xb9");
    EXPECT_EQ(CompactTexts::result_caption(), "\x8f\x88\x97\x9d\x8f\x49\x97\xb9");
    // "最適化が終了しました。\n処理時間【00分59秒.000】"
    EXPECT_EQ(CompactTexts::result(true, 59000),
              "\x8d\xc5\x93\x4b\x89\xbb\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n"
              "\x8f\x88\x97\x9d\x8e\x9e\x8a\xd4\x81\x79"
              "00\x95\xaa"
              "59\x95\x62.000\x81\x7a");
    // "最適化は失敗しました。"
    EXPECT_EQ(CompactTexts::result(false, 0).substr(0, 22),
              "\x8d\xc5\x93\x4b\x89\xbb\x82\xcd\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42");
    EXPECT_EQ(CompactTexts::processing_caption(), "\x8d\xc5\x93\x4b\x89\xbb\x8f\x88\x97\x9d\x92\x86\x82\xc5\x82\xb7");
}

TEST(CompactReply, OneLineWrittenAndReadByTheSameCode)
{
    EXPECT_EQ(qv::format_compact_reply(1025, 0), "1025 0\n");
    EXPECT_EQ(qv::format_compact_reply(1025, 1), "1025 1\n");
    // Both results must survive the round trip, since 0 and 1 are what tell success from failure.
    for (int result : {0, 1})
        EXPECT_EQ(qv::parse_compact_reply(qv::format_compact_reply(1025, result), 1025), result);
    // A line carrying another message number is no answer: 1026 is refused where 1025 is awaited.
    EXPECT_EQ(qv::parse_compact_reply(qv::format_compact_reply(1026, 0), 1025), std::nullopt);
}

TEST(CompactRun, NoArgumentsAskWithTheDefaultPathAndNoEndsIt)
{
    RecordingUi ui;
    ui.answer = false;
    std::FILE *reply = std::tmpfile();
    CompactCommand c = qv::compact::parse_command({}, "/root/dbf/zxdba.mdb");
    // Declining is not a failure, so the exit code is 0.
    EXPECT_EQ(qv::compact::run_compact(c, &ui, reply), 0);
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[0], CompactTexts::question_caption());
    // The text after the first line break is compared alone. Without switches it reads "0 0 0" and
    // the default path, the last two zeros being the window and the message.
    EXPECT_EQ(ui.boxes[1].substr(ui.boxes[1].find('\n') + 1), "0 0 0 /root/dbf/zxdba.mdb");
    EXPECT_EQ(ui.boxes[2], CompactTexts::declined_caption());
    EXPECT_EQ(ui.boxes[3], CompactTexts::declined());
    // The processing window may open only after a Yes.
    EXPECT_EQ(ui.opened, 0);
    EXPECT_EQ(reply_of(reply), "");

    // "No" with both numbers set: still no reply, nothing compacted.
    fs::path dir = qv::test::scratch_dir("compactrun");
    std::string file = (dir / "x.mdb").string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the run starts.
    std::ofstream(file) << "not a database";
    std::FILE *none = std::tmpfile();
    // The file is no database, so an attempt to compact it would return 1 as in the next test. The
    // 0 here shows that it was left alone. The same ui is used again and its boxes pile up, so
    // they are not counted after this.
    EXPECT_EQ(qv::compact::run_compact(qv::compact::parse_command({"-w1", "-m1025", file}, "d"), &ui, none), 0);
    EXPECT_EQ(reply_of(none), "");
    std::fclose(reply);
    std::fclose(none);
    fs::remove_all(dir);
}

TEST(CompactRun, AFailureIsShownRepliedAndEndsWithOne)
{
    fs::path dir = qv::test::scratch_dir("compactrun");
    std::string file = (dir / "broken.mdb").string();
    std::ofstream(file) << "not a database";
    RecordingUi ui;
    std::FILE *reply = std::tmpfile();
    EXPECT_EQ(qv::compact::run_compact(qv::compact::parse_command({"-w7", "-m1025", file}, "d"), &ui, reply), 1);
    // A failure still ends with a result box, so the boxes are the question and the result.
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[2], CompactTexts::result_caption());
    // Only the first 22 bytes are compared, the eleven two-byte characters of the failure
    // sentence. What follows is left out, so the duration of the run cannot matter.
    EXPECT_EQ(ui.boxes[3].substr(0, 22), CompactTexts::result(false, 0).substr(0, 22));
    EXPECT_EQ(ui.opened, 1);
    // The window has to be closed on the failing path too, or it would stay on top of the result
    // box.
    EXPECT_EQ(ui.closed, 1);
    EXPECT_EQ(ui.drained, 2);
    EXPECT_EQ(reply_of(reply), "1025 1\n");

    // A silent run touches no Ui (there is none).
    std::FILE *silent = std::tmpfile();
    // The null Ui would crash a run that tried to show anything. The file is the same broken one,
    // so the run still fails, and its reply carries this command's own number, 9.
    EXPECT_EQ(qv::compact::run_compact(qv::compact::parse_command({"-s", "-w7", "-m9", file}, "d"), nullptr, silent),
              1);
    EXPECT_EQ(reply_of(silent), "9 1\n");
    std::fclose(reply);
    std::fclose(silent);
    fs::remove_all(dir);
}
