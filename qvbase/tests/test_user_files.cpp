// The user's files that the lookups read: user-made race cards, manual
// changes of runners, and the work files of the data folder.
#include "qvbase/tests/user_data_fixture.h"

#include <cstring>

namespace {

namespace fs = std::filesystem;
using sp = qv::base::rec::spdenma;
using tn = qv::base::rec::denmatnrec;
using user_data::DataFolder;
using user_data::read_all;
using user_data::write_all;

std::string card(const char *number, const char *name)
{
    // A blank card with the two fields the tests look at. The number must have at least 4
    // characters, since exactly 4 are copied, and neither field gets a terminating zero.
    std::string c(sp::kSize, ' ');
    std::memcpy(c.data(), number, 4);
    std::memcpy(c.data() + sp::TOKU15.off, name, std::strlen(name));
    return c;
}

using UserCards = DataFolder;

TEST_F(UserCards, FindsTheFirstCardWithTheNumber)
{
    // Two cards share the number 0002; the file order decides, so B is expected and C is never
    // seen.
    write_all(file("denmasp2.dat"), card("0001", "A") + card("0002", "B") + card("0002", "C"));
    void *b = get_spdenma("0002");
    ASSERT_NE(b, nullptr);
    // The pointer leads straight to the card's bytes, with the number of cards asked from the
    // library. The caller owns the block and has to release it.
    ASSERT_EQ(get_rec_size(b), 1);
    EXPECT_EQ(static_cast<const char *>(b)[sp::TOKU15.off], 'B');
    release_data(b);

    b = get_spdenma("0007");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_rec_size(b), 0) << "no card of that number: an empty block";
    release_data(b);
    b = get_spdenma("7");
    ASSERT_NE(b, nullptr) << "a number shorter than 4 characters matches nothing";
    EXPECT_EQ(get_rec_size(b), 0);
    release_data(b);
}

TEST_F(UserCards, FailsWithoutFileOnACutCardAndForNull)
{
    EXPECT_EQ(get_spdenma(nullptr), nullptr);
    EXPECT_EQ(get_spdenma("0001"), nullptr) << "no file";
    // The number asked for is not in the file, so the lookup has to go on to the cut card at the
    // end and must not report a plain "not found".
    write_all(file("denmasp2.dat"), card("0001", "A") + std::string(100, ' '));
    EXPECT_EQ(get_spdenma("0009"), nullptr) << "the last card is cut short";
    set_data_path(nullptr);
    // A card lies in the current directory on purpose: an empty data path joined with the file
    // name would find it.
    write_all("denmasp2.dat", card("0001", "A"));
    EXPECT_EQ(get_spdenma("0001"), nullptr) << "no data folder: never the current directory";
    fs::remove("denmasp2.dat");
}

// The card numbers and the first character of the race names of the file.
std::string cards_in_file(const std::string &path)
{
    // Only whole cards are listed, a cut end is left out. A card 0001 named A gives "0001A ", so
    // one short string shows the order, the numbers and the names.
    std::string bytes = read_all(path), out;
    for (std::size_t at = 0; at + sp::kSize <= bytes.size(); at += sp::kSize)
        out += bytes.substr(at, 4) + bytes[at + sp::TOKU15.off] + " ";
    return out;
}

TEST_F(UserCards, StoredUnderTheNextNumberOrOverTheSameNumber)
{
    EXPECT_EQ(get_spdenma_name_all(), nullptr) << "no file";
    std::string a = card("    ", "A"), b = card("    ", "B");
    ASSERT_EQ(set_spdenma(a.data()), 0);
    EXPECT_EQ(a.substr(0, 4), "0001") << "the new number is written into the caller's card";
    ASSERT_EQ(set_spdenma(b.data()), 0);
    EXPECT_EQ(b.substr(0, 4), "0002");
    // Number 0001 exists, so C takes the place of A and the file keeps its order and length.
    std::string again = card("0001", "C");
    ASSERT_EQ(set_spdenma(again.data()), 0);
    std::string stray = card("0050", "D"); // a number no card has: a new card
    ASSERT_EQ(set_spdenma(stray.data()), 0);
    EXPECT_EQ(stray.substr(0, 4), "0003");
    EXPECT_EQ(cards_in_file(file("denmasp2.dat")), "0001C 0002B 0003D ");
    // The second card of the file, compared in full with the caller's own, new number included.
    EXPECT_EQ(read_all(file("denmasp2.dat")).substr(sp::kSize, sp::kSize), b) << "byte for byte";

    qv::Block heads(get_spdenma_name_all());
    ASSERT_TRUE(heads);
    ASSERT_EQ(heads.count(), 3);
    // The list holds only the leading part of each card, so its records must be stepped through
    // with the header size and not with sp::kSize.
    EXPECT_EQ(heads.record_size(), sp::kHeaderSize);
    EXPECT_EQ(std::string(heads.record(1), sp::kHeaderSize), b.substr(0, sp::kHeaderSize));
}

TEST_F(UserCards, RefusesABlankNameTheThousandthCardAndASecondInstance)
{
    // A name counts as blank by its first character, even though an X follows.
    std::string blank_name = card("    ", " X");
    EXPECT_EQ(set_spdenma(blank_name.data()), -1);
    EXPECT_EQ(set_spdenma(nullptr), -1);
    // 0999 is the last number, so the next new card has none to take, while a card that carries
    // 0999 can still be replaced.
    write_all(file("denmasp2.dat"), card("0999", "A"));
    std::string one_more = card("    ", "B");
    EXPECT_EQ(set_spdenma(one_more.data()), -1);
    EXPECT_EQ(one_more.substr(0, 4), "    ") << "the caller's card keeps its number";
    std::string same = card("0999", "C");
    EXPECT_EQ(set_spdenma(same.data()), 0) << "replacing needs no new number";

    qvb_test_set_writer(0);
    std::string other = card("0999", "D");
    EXPECT_EQ(set_spdenma(other.data()), -1);
    EXPECT_EQ(del_spdenma("0999"), -1);
    // Neither the change to D nor the deletion reached the file.
    EXPECT_EQ(cards_in_file(file("denmasp2.dat")), "0999C ");

    qvb_test_set_writer(1);
    // Writing is allowed again, so the refusal that follows is due to the three stray bytes alone.
    write_all(file("denmasp2.dat"), card("0001", "A") + "cut");
    std::string fresh = card("    ", "E");
    EXPECT_EQ(set_spdenma(fresh.data()), -1) << "a damaged file is never rewritten";
    EXPECT_EQ(get_spdenma_name_all(), nullptr);
    // One card and the three bytes: the refused card was not appended and the damage was not
    // trimmed away.
    EXPECT_EQ(read_all(file("denmasp2.dat")).size(), sp::kSize + 3u);
}

TEST_F(UserCards, DeletingRenumbersTheCardsAfter)
{
    write_all(file("denmasp2.dat"), card("0001", "A") + card("0002", "B") + card("0003", "C"));
    EXPECT_EQ(is_tn_dellock(), 0);
    // C moves from 0003 to 0002, so the numbers stay without gaps; a number remembered by a caller
    // may mean another card after a deletion.
    ASSERT_EQ(del_spdenma("0002"), 0);
    EXPECT_EQ(cards_in_file(file("denmasp2.dat")), "0001A 0002C ");
    EXPECT_EQ(del_spdenma("0007"), 0) << "no such card";
    // A number of fewer than 4 characters is an error here, whereas a well-formed number without a
    // card counts as done.
    EXPECT_EQ(del_spdenma("7"), -1);
    ASSERT_EQ(del_spdenma("0001"), 0);
    // Not a repetition: after the first call the former 0002 has become 0001, and this call
    // deletes it.
    ASSERT_EQ(del_spdenma("0001"), 0);
    EXPECT_EQ(read_all(file("denmasp2.dat")), "") << "the last card deleted";
    // The emptied file is valid and numbering starts again at 0001.
    std::string next = card("    ", "D");
    ASSERT_EQ(set_spdenma(next.data()), 0);
    EXPECT_EQ(next.substr(0, 4), "0001");
}

std::string entry(const char *race, const char *horse, char mark)
{
    // One line of dtrnr.dat: the race in the first 12 characters, the runner in the next 2, one
    // mark, and the line end at 134 and 135, inside the record's fixed size. The race and the
    // runner together are the key.
    std::string e(tn::kSize, ' ');
    std::memcpy(e.data(), race, 12);
    std::memcpy(e.data() + 12, horse, 2);
    e[tn::NEW_MARK.off] = mark;
    e[134] = '\r';
    e[135] = '\n';
    return e;
}

using ManualChanges = DataFolder;

TEST_F(ManualChanges, LoadsSortsAndFindsByRaceAndHorse)
{
    // Deliberately out of order and with runner 03 twice, so a lookup works only if loading has
    // sorted the list and settled the double entry.
    write_all(file("dtrnr.dat"), entry("052002120811", "03", '1') + entry("012002120801", "10", '2') +
                                     entry("052002120811", "01", '3') + entry("052002120811", "03", '4'));
    ASSERT_EQ(init_denmatn(), 0);
    struct Case {
        const char *race, *horse;
        char mark; // 0: no entry
    } cases[] = {
        {"052002120811", "03", '4'}, // the later line of a runner wins
        {"052002120811", "01", '3'}, {"012002120801", "10", '2'},
        {"052002120811", "02", 0},   {"052002120800", "03", 0}, // race number 00 is a whole day, never a runner
    };
    for (const Case &c : cases) {
        void *b = get_denmatn2code(c.race, "", c.horse);
        // A runner without an entry gives null, not the empty block that the card lookup returns.
        if (!c.mark) {
            EXPECT_EQ(b, nullptr) << c.race << c.horse;
            continue;
        }
        ASSERT_NE(b, nullptr) << c.race << c.horse;
        EXPECT_EQ(get_rec_size(b), 1);
        EXPECT_EQ(static_cast<const char *>(b)[tn::NEW_MARK.off], c.mark) << c.race << c.horse;
        release_data(b);
    }
    // While locked, lookups, changes and the writing of the file are all turned away, although the
    // list is loaded.
    set_locked(1);
    EXPECT_EQ(get_denmatn2code("052002120811", "", "03"), nullptr) << "locked during a registration";
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "05", '9').data(), 0), -1);
    EXPECT_EQ(write_denmatn2disk(), -1);
}

TEST_F(ManualChanges, MissingFileIsAnEmptyListAndChangesRoundTrip)
{
    // A missing file is no error, since a user without manual changes has none. Changes are then
    // collected in memory and reach the file with write_denmatn2disk.
    ASSERT_EQ(init_denmatn(), 0);
    EXPECT_EQ(get_denmatn2code("052002120811", "", "03"), nullptr);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "05", '9').data(), 0), 0);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "01", '1').data(), 0), 0);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "05", '2').data(), 0), 0) << "replaces";
    // A second argument of 1 deletes the entry with the same race and runner; an entry that does
    // not exist counts as deleted.
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "07", ' ').data(), 1), 0) << "nothing to delete";
    ASSERT_EQ(write_denmatn2disk(), 0);
    // Runner 01 was added after 05 but stands first, because the file is written in key order. 05
    // appears once, with the later mark.
    EXPECT_EQ(read_all(file("dtrnr.dat")), entry("052002120811", "01", '1') + entry("052002120811", "05", '2'));

    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "01", ' ').data(), 1), 0);
    ASSERT_EQ(write_denmatn2disk(), 0);
    // Dropping the list and loading it anew makes the lookups below test the file and not the
    // memory.
    term_denmatn();
    ASSERT_EQ(init_denmatn(), 0);
    EXPECT_EQ(get_denmatn2code("052002120811", "", "01"), nullptr);
    void *b = get_denmatn2code("052002120811", "", "05");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<const char *>(b)[tn::NEW_MARK.off], '2');
    release_data(b);
}

TEST_F(ManualChanges, ASecondInstanceChangesNothing)
{
    write_all(file("dtrnr.dat"), entry("052002120811", "01", '1'));
    ASSERT_EQ(init_denmatn(), 0);
    // The list was loaded while writing was still allowed, so the refusals come from the writer
    // setting and not from a failed load.
    qvb_test_set_writer(0);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "02", '9').data(), 0), -1);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "01", ' ').data(), 1), -1);
    EXPECT_EQ(write_denmatn2disk(), -1);
    EXPECT_EQ(read_all(file("dtrnr.dat")), entry("052002120811", "01", '1'));
    qv::Block kept(get_denmatn2code("052002120811", "", "01"));
    EXPECT_TRUE(kept) << "reading is not writing";
}

TEST_F(ManualChanges, DamagedFileIsRefusedAndKept)
{
    std::string damaged = entry("052002120811", "01", '1') + "cut";
    write_all(file("dtrnr.dat"), damaged);
    EXPECT_EQ(init_denmatn(), -1);
    // Not even the first entry, which is whole, is offered: a damaged file is loaded completely or
    // not at all.
    EXPECT_EQ(get_denmatn2code("052002120811", "", "01"), nullptr);
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "02", '9').data(), 0), -1) << "a change would stand alone";
    EXPECT_EQ(set_denmatn_ex(entry("052002120811", "01", ' ').data(), 1), -1);
    EXPECT_EQ(write_denmatn2disk(), -1) << "an unloaded list never overwrites the file";
    EXPECT_EQ(read_all(file("dtrnr.dat")), damaged);
    // Without a data folder loading fails, unlike the missing file in an existing folder, which
    // gives an empty list.
    set_data_path(nullptr);
    EXPECT_EQ(init_denmatn(), -1);
}

using WorkFiles = DataFolder;

TEST_F(WorkFiles, DeletesRegularWorkFilesOnly)
{
    // The names must begin with wrk in either case; work.txt differs in the second letter and
    // stays.
    write_all(file("wrk001.tmp"), "x");
    write_all(file("WRKlist"), "x");
    write_all(file("work.txt"), "keep");
    write_all(file("denmasp2.dat"), "keep");
    fs::create_directory(file("wrkdir"));
    write_all(file("target.txt"), "keep");
    // The link has a matching name but is no regular file, so both the link and the file it points
    // to have to survive.
    fs::create_symlink(file("target.txt"), file("wrklink"));
    // The data folder given without a trailing separator is joined with one.
    std::string bare = dir;
    set_data_path(bare.c_str());
    // The result is 1 although two files go, so it says that something was deleted and not how
    // much.
    EXPECT_EQ(del_work_files(), 1);
    EXPECT_FALSE(fs::exists(file("wrk001.tmp")));
    EXPECT_FALSE(fs::exists(file("WRKlist")));
    EXPECT_TRUE(fs::exists(file("work.txt")));
    EXPECT_TRUE(fs::exists(file("denmasp2.dat")));
    EXPECT_TRUE(fs::is_directory(file("wrkdir")));
    EXPECT_TRUE(fs::is_symlink(file("wrklink")));
    EXPECT_EQ(read_all(file("target.txt")), "keep");
}

TEST_F(WorkFiles, NoWorkFileOrNoDataFolderGivesMinusOne)
{
    write_all(file("other.txt"), "keep");
    // The folder exists and holds a file, but none with a matching name, and that is reported just
    // like a missing data folder.
    EXPECT_EQ(del_work_files(), -1);
    EXPECT_TRUE(fs::exists(file("other.txt")));

    // Without a data folder nothing is searched, least of all the current
    // directory.
    write_all("wrk_here.tmp", "keep");
    set_data_path(nullptr);
    EXPECT_EQ(del_work_files(), -1);
    EXPECT_TRUE(fs::exists("wrk_here.tmp"));
    fs::remove("wrk_here.tmp");
}

} // namespace
