// The theory list's logic over a recording host and a real theory store:
// the button rules, the copy title, the content lines, and each command with
// its messages, on a scratch installation.
#include "qvtheory/tests/theory_fixture.h"
#include "qvtheory/theory_list.h"
#include "qvtheory/theory_texts.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace {

using qv::theory::ListHost;
using qv::theory::TheoryList;
using qv::theory::TheoryTexts;
namespace th = qv::theory;

// Answers the dialogs as the test says and records what the dialog shows.
class FakeHost : public ListHost {
public:
    std::vector<std::string> titles;
    std::vector<std::string> content;
    std::set<int> chosen; // the selected entries
    // The entry current() reports, -1 for none. It is kept apart from chosen, because several
    // entries can be selected while one is current.
    int caret = -1;
    // An id that set_enabled was never called for reads as false through operator[].
    std::map<int, bool> enabled;
    std::vector<std::pair<std::string, Icon>> messages;
    std::vector<std::string> questions;
    bool answer_yes = true;
    // Stands in for the edit dialog and returns the code of the stored theory, or -1 for a cancel,
    // which is the default. Tests that need a stored theory replace it with a function that stores
    // one into the list it is given.
    std::function<int(ZTheories &, int)> editor = [](ZTheories &, int) { return -1; };
    // The codes edit_theory was called with, in order; -1 means a new theory was asked for.
    std::vector<int> edited;
    std::vector<std::string> save_offers;
    // An empty optional means the person cancels the file dialog.
    std::optional<std::string> save_answer, open_answer;
    bool focused = false;

    void set_entries(const std::vector<std::string> &t, int select) override
    {
        // Filling the list drops the old selection and the current entry first, so a negative
        // select leaves nothing selected. A test can thus tell whether the logic chose an entry
        // itself.
        titles = t;
        chosen.clear();
        caret = -1;
        if (select >= 0)
            this->select(select);
    }
    void select(int index) override
    {
        // Adds to the selection without clearing it. After set_entries the set is empty, so the
        // entry becomes the only one selected.
        chosen.insert(index);
        caret = index;
    }
    void set_content(const std::vector<std::string> &lines) override { content = lines; }
    void set_enabled(int id, bool on) override { enabled[id] = on; }
    int current() const override { return caret; }
    // The set hands the positions over in ascending order and without duplicates, whatever order a
    // test chose them in.
    std::vector<int> selected() const override { return {chosen.begin(), chosen.end()}; }
    void focus_list() override { focused = true; }
    void wait_cursor(bool) override {}
    void message(std::string_view text, Icon icon) override { messages.emplace_back(std::string(text), icon); }
    bool ask_yes_no(std::string_view text) override
    {
        questions.emplace_back(text);
        return answer_yes;
    }
    int edit_theory(ZTheories &list, int code) override
    {
        edited.push_back(code);
        return editor(list, code);
    }
    SaveAnswer save_path(std::string_view suggested, std::string &path) override
    {
        // Each offer is recorded before it is judged, so refused names show up in save_offers too.
        // An empty suggestion skips the name check and goes on to save_answer; otherwise a second
        // offer with no name would be refused as well.
        save_offers.emplace_back(suggested);
        if (!suggested.empty() && !th::valid_file_name(suggested))
            return SaveAnswer::invalid_name;
        if (!save_answer)
            return SaveAnswer::cancelled;
        path = *save_answer;
        return SaveAnswer::chosen;
    }
    bool open_path(std::string &path) override
    {
        if (!open_answer)
            return false;
        path = *open_answer;
        return true;
    }
    std::string last_message() const { return messages.empty() ? "" : messages.back().first; }
};

// As in the editor's tests, the database is open before a test body runs. The tests then build
// their own list, host and logic.
class ListTest : public qv::test::TheoryInstall {
protected:
    void SetUp() override
    {
        TheoryInstall::SetUp();
        open();
    }
};

TEST(CopyTitle, CutsOnCharacterBoundaries)
{
    std::string kanji25;
    for (int i = 0; i < 25; ++i)
        kanji25 += "日";
    // The prefix takes 10 bytes of the 28: three double-byte characters, a space, the double-byte
    // tilde and another space. That leaves 18 for the title, which is nine kanji, eighteen digits,
    // or "a" with eight kanji, where one byte stays free because a ninth would need two.
    struct Case {
        std::string title, expected;
    } cases[] = {
        {kanji25, "コピー ～ 日日日日日日日日日"},
        // A trail byte in the lead range stands at byte 28 here (0x93 of the
        // ninth 日 behind a single-byte "a"): half a character must not stay.
        {"a日日日日日日日日日", "コピー ～ a日日日日日日日日"},
        {"abc", "コピー ～ abc"},
        {"", "コピー ～ "},
        {"123456789012345678901234567890", "コピー ～ 123456789012345678"},
    };
    for (const Case &c : cases) {
        std::string got = th::copy_title(c.title);
        EXPECT_EQ(got, c.expected) << c.title;
        EXPECT_LE(got.size(), 28u);
    }
    EXPECT_EQ(th::copy_title(kanji25).size(), 28u);
    EXPECT_EQ(th::copy_title("a日日日日日日日日日").size(), 27u);
}

TEST(ContentLine, CutsAndPadsByBytes)
{
    // The name is padded to 22 bytes and the weight right-aligned in three more. The five
    // characters here take 10 bytes, so 12 spaces follow before the 100.
    EXPECT_EQ(th::content_line("競走馬実績", 100), "競走馬実績            100");
    EXPECT_EQ(th::content_line("abc", 5), "abc                     5");
    // 23 bytes: a double-byte character across byte 22 is left out whole.
    std::string line = th::content_line("a競走馬競走馬競走馬競走馬", 7);
    EXPECT_EQ(line, "a競走馬競走馬競走馬競   7");
    // "a" and ten characters make 21 bytes, one space fills byte 22 and the weight takes three:
    // 25, the same width as an uncut line.
    EXPECT_EQ(line.size(), 25u);
}

TEST(FileName, RefusesWhatFileNamesMayNotHold)
{
    EXPECT_TRUE(th::valid_file_name("逃げ馬理論.utv"));
    EXPECT_TRUE(th::valid_file_name("ソ.utv")) << "0x5C as a trail byte is no separator";
    for (const char *bad : {"", "a?b.utv", "a/b.utv", "a\\b", "x:y", "a*b", "a\"b", "a<b", "a>b", "a|b", "a\tb"})
        EXPECT_FALSE(th::valid_file_name(bad)) << bad;
}

TEST_F(ListTest, ButtonsFollowTheStoreSizeAndSelection)
{
    const int edit_like[] = {th::kIdEdit, th::kIdDelete, th::kIdCopy, th::kIdSave, th::kIdRebuild};
    // Besides the theories to store, each case gives the positions to select and the buttons
    // expected. With two selected, Delete stays on while New, Edit, Copy, Save and Rebuild go off.
    // The last case empties the selection but keeps the current entry that start() chose, and
    // expects the same buttons as a single selection.
    struct Case {
        int stored;
        std::vector<int> selection;
        bool edit, add, del, copy, save, load, rebuild;
    } cases[] = {
        {0, {}, false, true, false, false, false, true, false},
        {3, {0}, true, true, true, true, true, true, true},
        {3, {0, 2}, false, false, true, false, false, true, false},
        {3, {}, true, true, true, true, true, true, true},
    };
    (void)edit_like;
    for (const Case &c : cases) {
        ZTheories list(&db);
        // The cases share one installation, so each first loads what the one before it stored and
        // deletes it. codes has room for 16 theories, which bounds what a case may store.
        list.search();
        int codes[16];
        int n = 0;
        for (int i = 0; i < list.gettheorycount(); ++i)
            codes[n++] = list.gettheory(i)->getcode();
        list.deletetheory(codes, n);
        for (int i = 0; i < c.stored; ++i)
            store(list, ("理論" + std::to_string(i)).c_str(), {{45, 50}});
        FakeHost host;
        // The handler does nothing, but passing one at all is what lets Rebuild be enabled.
        TheoryList logic(list, host, [](const th::ConstructRequest &) {});
        logic.start();
        // The selection is changed directly in the host, as a click would do it, so the logic
        // learns of it only through selection_changed(). With nothing stored that call is left
        // out, and the buttons are those start() set.
        host.chosen = {c.selection.begin(), c.selection.end()};
        host.caret = c.selection.empty() ? host.caret : c.selection.back();
        if (c.stored > 0)
            logic.selection_changed();
        SCOPED_TRACE(testing::Message() << c.stored << " stored, " << c.selection.size() << " selected");
        EXPECT_EQ(host.enabled[th::kIdEdit], c.edit);
        EXPECT_EQ(logic.enabled(th::kIdNew), c.add);
        EXPECT_EQ(host.enabled[th::kIdDelete], c.del);
        EXPECT_EQ(host.enabled[th::kIdCopy], c.copy);
        EXPECT_EQ(host.enabled[th::kIdSave], c.save);
        EXPECT_EQ(logic.enabled(th::kIdLoad), c.load);
        EXPECT_EQ(host.enabled[th::kIdRebuild], c.rebuild);
    }
}

TEST_F(ListTest, WithoutTheConstructionDialogItsButtonsStayDisabled)
{
    ZTheories list(&db);
    store(list, "一", {{45, 50}});
    FakeHost host;
    // Without the third argument there is no construction handler. Both buttons that need one stay
    // disabled even though a theory is selected, as the enabled Edit shows.
    TheoryList logic(list, host);
    logic.start();
    EXPECT_FALSE(host.enabled[th::kIdConstruct]);
    EXPECT_FALSE(host.enabled[th::kIdRebuild]);
    EXPECT_TRUE(host.enabled[th::kIdEdit]);
}

TEST_F(ListTest, StartSelectsAndShowsTheFirstTheory)
{
    ZTheories list(&db);
    store(list, "一番", {{45, 100}, {11, 30, 200, 3}});
    store(list, "二番", {{13, 10}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    EXPECT_EQ(host.titles, (std::vector<std::string>{"一番", "二番"}));
    EXPECT_EQ(host.current(), 0);
    ASSERT_EQ(host.content.size(), 2u);
    // A content line holds the item's name and weight only: the parameters 200 and 3 of item 11 do
    // not appear in it.
    EXPECT_EQ(host.content[0], th::content_line("競走馬実績", 100));
    EXPECT_EQ(host.content[1], th::content_line(ZTheories::getitemname_no(11), 30));
}

TEST_F(ListTest, CommandsWithoutATheoryAskForOne)
{
    ZTheories list(&db);
    FakeHost host;
    std::vector<th::ConstructRequest> constructs;
    TheoryList logic(list, host, [&](const th::ConstructRequest &r) { constructs.push_back(r); });
    // The store is empty, so nothing is current and each command must stop before it reaches the
    // editor, a question or a file dialog.
    logic.start();
    logic.edit();
    EXPECT_EQ(host.last_message(), TheoryTexts::select_to_edit());
    logic.remove();
    EXPECT_EQ(host.last_message(), TheoryTexts::select_to_delete());
    logic.copy();
    EXPECT_EQ(host.last_message(), TheoryTexts::select_to_copy());
    logic.save();
    EXPECT_EQ(host.last_message(), TheoryTexts::select_to_save());
    // The messages are counted because the last one would still be the one from save(), whether or
    // not rebuild had added the same text again.
    const std::size_t before = host.messages.size();
    logic.rebuild();
    EXPECT_EQ(host.messages.size(), before) << "rebuild does nothing and says nothing";
    EXPECT_TRUE(constructs.empty());
    EXPECT_TRUE(host.edited.empty());
}

TEST_F(ListTest, NewSelectsTheStoredTheoryAndCancelKeepsTheContent)
{
    ZTheories list(&db);
    store(list, "一番", {{45, 100}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    host.editor = [&](ZTheories &l, int code) { return -1; };
    logic.add();
    // New hands the dialog code -1, not the code of the theory selected at the time.
    EXPECT_EQ(host.edited, (std::vector<int>{-1}));
    EXPECT_EQ(host.current(), -1) << "nothing selected after a cancel";
    EXPECT_EQ(host.content.size(), 1u) << "the content list keeps its lines";

    // The editor's return value is the code of the new theory, by which add() can find the entry
    // to select. The content lines then change to those of the new theory.
    host.editor = [&](ZTheories &l, int) { return store(l, "新規理論1", {{13, 40}}); };
    logic.add();
    ASSERT_EQ(host.titles.size(), 2u);
    EXPECT_EQ(host.titles[static_cast<std::size_t>(host.current())], "新規理論1");
    EXPECT_EQ(host.content, (std::vector<std::string>{th::content_line(ZTheories::getitemname_no(13), 40)}));
}

TEST_F(ListTest, DeleteAsksWithTheCountAndShowsTheFirstLeft)
{
    ZTheories list(&db);
    for (const char *t : {"一", "二", "三", "四"})
        store(list, t, {{45, 50}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    host.chosen = {1, 2, 3};
    host.caret = 3;
    // The No comes first and the same selection is used again for the Yes, so a refused question
    // must leave the list and its selection as they were.
    host.answer_yes = false;
    logic.remove();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "選択中の理論[3個]を削除します。よろしいですか？");
    EXPECT_EQ(list.gettheorycount(), 4) << "No deletes nothing";

    host.answer_yes = true;
    logic.remove();
    // Positions 1 to 3 are gone in one go. The entry left at position 0 is selected, and the focus
    // is back on the list.
    EXPECT_EQ(host.titles, (std::vector<std::string>{"一"}));
    EXPECT_EQ(host.current(), 0);
    EXPECT_TRUE(host.focused);
    // A new list reads the store, so this shows the deletion was written and not only made in
    // memory.
    ZTheories again(&db);
    EXPECT_EQ(again.search(), 1) << "the store holds one";
}

TEST_F(ListTest, CopyStoresANewTheoryWithTheCutTitle)
{
    ZTheories list(&db);
    std::string kanji25;
    for (int i = 0; i < 25; ++i)
        kanji25 += "日";
    // The title is 50 bytes long, so the copy's name has to be cut: 10 bytes of prefix and nine of
    // the 25 characters.
    store(list, kanji25.c_str(), {{45, 70}, {11, 20, 400, 6}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    logic.copy();
    EXPECT_EQ(host.last_message(), TheoryTexts::copied());
    ASSERT_EQ(list.gettheorycount(), 2);
    ASSERT_GE(host.current(), 0);
    ZTheory *copy = list.gettheory(host.current());
    EXPECT_EQ(copy->getname(), "コピー ～ 日日日日日日日日日");
    EXPECT_EQ(copy->getitemcount(), 2);
    // Position 1 in the copy is item 11, and its first parameter, 400, must come along with the
    // item and weight.
    EXPECT_EQ(copy->getitemparam(1, 0), 400);
    // The copy is a theory of its own under a new code; with the same code it would stand for the
    // original.
    EXPECT_NE(copy->getcode(), list.gettheory(0)->getcode());
}

TEST_F(ListTest, AThousandTheoriesRefuseNewAndLoadButNotCopy)
{
    // Written as the store writes them: one line per theory.
    {
        // A line holds the code, the title, the item count and eight items of five numbers each,
        // split by tabs. The loop over k fills the seven unused items with zeros. The block closes
        // the stream at its end, so the whole file is written before start() loads it.
        std::ofstream out(file("theory.dat"), std::ios::binary);
        for (int i = 1; i <= th::kMaxTheories; ++i) {
            out << i << "\t理論" << i << "\t1\t45,50,0,0,0";
            for (int k = 1; k < 8; ++k)
                out << "\t0,0,0,0,0";
            out << "\r\n";
        }
    }
    ZTheories list(&db);
    FakeHost host;
    // No such file exists. load() must refuse before it opens anything, or the message would be
    // the one for a failed load.
    host.open_answer = file("x.utv");
    TheoryList logic(list, host);
    logic.start();
    logic.add();
    EXPECT_EQ(host.last_message(), TheoryTexts::too_many());
    EXPECT_TRUE(host.edited.empty());
    logic.load();
    EXPECT_EQ(host.last_message(), TheoryTexts::too_many());
    // Copy has no upper limit, so the list can grow past kMaxTheories to 1001.
    logic.copy();
    EXPECT_EQ(host.last_message(), TheoryTexts::copied());
    EXPECT_EQ(list.gettheorycount(), 1001);
    // With 1001 stored the limit is already passed, so New must refuse at or above it and not just
    // when the count is equal.
    logic.add();
    EXPECT_EQ(host.last_message(), TheoryTexts::too_many());
}

TEST_F(ListTest, SaveAndLoadRoundTrip)
{
    ZTheories list(&db);
    store(list, "往復", {{45, 70}, {11, 20, 400, 6}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    host.save_answer = file("out.utv");
    logic.save();
    // The name offered is the theory's title with ".utv" added.
    EXPECT_EQ(host.save_offers, (std::vector<std::string>{"往復.utv"}));
    EXPECT_EQ(host.last_message(), TheoryTexts::saved("往復", file("out.utv")));

    host.open_answer = file("out.utv");
    logic.load();
    EXPECT_EQ(host.last_message(), TheoryTexts::loaded("往復"));
    ASSERT_EQ(list.gettheorycount(), 2);
    // A loaded theory is added even when its title is already in the list; the original at
    // position 0 stays and the new entry is selected.
    EXPECT_EQ(host.current(), 1);
    ZTheory *a = list.gettheory(0), *b = list.gettheory(1);
    EXPECT_EQ(b->getitemcount(), 2);
    // The file must carry an item's number, weight and both parameters. Item 45 was stored without
    // parameters, item 11 with 400 and 6, so both forms are compared.
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(a->getitemno(j), b->getitemno(j));
        EXPECT_EQ(a->getitemvalue(j), b->getitemvalue(j));
        EXPECT_EQ(a->getitemparam(j, 0), b->getitemparam(j, 0));
        EXPECT_EQ(a->getitemparam(j, 1), b->getitemparam(j, 1));
    }
}

TEST_F(ListTest, ANameNoFileMayCarryOffersAnEmptyNameOnce)
{
    ZTheories list(&db);
    store(list, "本命?", {{45, 70}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    logic.save();
    // The question mark makes the host refuse the first offer, and save() asks again with an empty
    // name. No save_answer is set, so that second dialog is cancelled and no third offer may
    // follow.
    EXPECT_EQ(host.save_offers, (std::vector<std::string>{"本命?.utv", ""}));
    EXPECT_TRUE(host.messages.empty()) << "a cancel says nothing";
}

TEST_F(ListTest, BadTheoryFilesStoreNothing)
{
    ZTheories list(&db);
    store(list, "元", {{45, 70}});
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    // The bad files are all made from a file the program saved itself, so each differs from a good
    // one in a single respect.
    host.save_answer = file("good.utv");
    logic.save();
    std::string good;
    {
        std::ifstream in(file("good.utv"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    // Returns a changed copy and leaves good as it is. The text must be found: if the file format
    // changed, the replacement would do nothing and the case would load a good file.
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string s = good;
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            s.replace(at, from.size(), to);
        return s;
    };
    // The ninth item goes in just before the last line end; its replaced() call changes nothing
    // and only supplies a copy that insert may alter. The garbage string states its length of 6,
    // because its last byte is a zero and would otherwise be lost.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),                                    // truncated
        replaced("\r\n", "\r\n").insert(good.rfind("\r\n"), "\t1,1,0,0,0"), // a ninth item
        replaced("45,70", "150,70"),                                        // an item out of range
        replaced("45,70", "45,170"),                                        // a weight out of range
        replaced("元", "元\t元"),                                           // a TAB in the title
        std::string(),                                                      // empty
        std::string("\x81\x81\x81\x81\xff\x00", 6),                         // garbage
    };
    int n = 0;
    for (const std::string &bytes : cases) {
        // Each case gets its own file name. The number goes up here, so a failure message counts
        // the cases from 1.
        const std::string path = file(("bad" + std::to_string(n++) + ".utv").c_str());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before load() opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        host.open_answer = path;
        logic.load();
        EXPECT_EQ(host.last_message(), TheoryTexts::load_failed()) << n;
        EXPECT_EQ(list.gettheorycount(), 1) << n;
    }
}

TEST_F(ListTest, AnUnreadableStoreListsNothingAndIsNotWrittenOver)
{
    ZTheories list(&db);
    store(list, "元", {{45, 70}});
    // A store file that cannot be read: a folder in its place.
    const std::string path = file("theory.dat");
    // The folder takes the name of the store file and gets a file of its own, so a plain remove
    // cannot clear it away. If the file inside survives, nothing was written over the store.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    std::filesystem::path inside = std::filesystem::path(path) / "keep";
    std::ofstream(inside) << "x";
    FakeHost host;
    TheoryList logic(list, host);
    logic.start();
    EXPECT_TRUE(host.titles.empty());
    EXPECT_FALSE(host.enabled[th::kIdEdit]);
    // The editor tries to store a theory as a person pressing OK would. The list is empty only
    // because it could not be read, so this write has to fail too.
    host.editor = [&](ZTheories &l, int) { return store(l, "新", {{45, 50}}); };
    logic.add();
    EXPECT_TRUE(host.titles.empty()) << "the store refuses";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::exists(inside));
}

TEST_F(ListTest, ConstructAndRebuildHandTheDialogItsRequest)
{
    ZTheories list(&db);
    store(list, "一番", {{45, 100}});
    // The second item is number 99, which the loop over no_item checks below.
    store(list, "二番", {{13, 40}, {200 - 101, 30}});
    FakeHost host;
    std::vector<th::ConstructRequest> requests;
    TheoryList logic(list, host, [&](const th::ConstructRequest &r) { requests.push_back(r); });
    logic.start();
    EXPECT_TRUE(host.enabled[th::kIdConstruct]);
    EXPECT_TRUE(host.enabled[th::kIdRebuild]);
    // command() is given the button's id, so this also covers the way from the id to the handler.
    logic.command(th::kIdConstruct);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].rebuild);
    EXPECT_EQ(host.current(), 0) << "the list is loaded again, the first selected";

    // The second theory is selected as a click would do it, so that Rebuild has a position other
    // than the first to come back to.
    host.chosen = {1};
    host.caret = 1;
    logic.selection_changed();
    logic.command(th::kIdRebuild);
    ASSERT_EQ(requests.size(), 2u);
    const th::ConstructRequest &r = requests[1];
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(r.code, list.gettheory(1)->getcode());
    EXPECT_EQ(r.title, "二番");
    // no_item is indexed by item number minus one and holds 0 for an item the theory has and 1 for
    // the others. For items 13 and 99 the entries 12 and 98 are therefore 0.
    for (int n = 1; n <= 256; ++n)
        EXPECT_EQ(r.no_item[static_cast<std::size_t>(n - 1)], n == 13 || n == 99 ? 0 : 1) << n;
    EXPECT_EQ(host.current(), 1) << "the same position is selected again";
}

} // namespace
