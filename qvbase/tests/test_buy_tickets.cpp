// The bought tickets: the list in memory, its numbering and order, the
// ticket file and the earlier installation's ticket file.
#include "qvbase/tests/child_process.h"
#include "qvbase/tests/user_data_fixture.h"
#include "qvbase/userdata/instance.h"
#include "qvstore/qvstore.h"

#include <cstdint>
#include <cstring>

namespace {

using bt = qv::base::rec::buyticketrec;
using user_data::read_all;
using user_data::record;
using user_data::write_all;

// A ticket as the bet book builds it: every byte "0", then the fields.
_tagBUYTICKETREC ticket(const char *race_code, char type, int n1, int n2, int n3, int amount)
{
    // The race code is place (2), date (8) and race (2), so the date is cut from its third
    // character: "052002120811" gives "20021208". The fill also covers the four number bytes,
    // which therefore read as 808464432 until add_buy_ticket numbers the ticket.
    _tagBUYTICKETREC t;
    std::memset(t.bytes, '0', sizeof t.bytes);
    std::memcpy(t.bytes + bt::DATE.off, race_code + 2, 8);
    std::memcpy(t.bytes + bt::RACECD.off, race_code, 12);
    t.bytes[bt::TYPE.off] = type;
    // The one copy at NUM1 fills the three numbers and the amount, so these fields must stay
    // adjacent. The text is ten characters as long as numbers stay below 100 and amounts below
    // 10000; 1, 5, 12 and 2 give "0105120002".
    std::string rest = qv::format("%02d%02d%02d%04d", n1, n2, n3, amount);
    std::memcpy(t.bytes + bt::NUM1.off, rest.data(), rest.size());
    return t;
}

// The number is a binary 32-bit value in the first four bytes; memcpy reads it without asking for
// an aligned address.
std::int32_t seq_of(const void *t)
{
    std::int32_t seq;
    std::memcpy(&seq, t, 4);
    return seq;
}

// The part of the record that goes into the file, without the number in front of it. The field has
// no terminator, so the width bounds the copy.
std::string line_of(const _tagBUYTICKETREC &t) { return std::string(t.bytes + bt::LINE.off, bt::LINE.width); }

// The sequence numbers of a block, in block order.
std::vector<int> seqs(const qv::Block &b)
{
    std::vector<int> out;
    for (int i = 0; i < b.count(); ++i)
        out.push_back(seq_of(b.record(i)));
    return out;
}

// A test starts without a ticket list, so those that need one load it first through
// reinit_buy_ticket or init_db.
class BuyTickets : public user_data::DataFolder {};

TEST_F(BuyTickets, TrioOfTheBetBookIsStoredAsItsLine)
{
    ASSERT_EQ(reinit_buy_ticket(), 0);
    // Type 6 with horses 1, 5 and 12 and amount 2 makes "6" "01" "05" "12" "0002", the eleven
    // characters from byte 24.
    _tagBUYTICKETREC trio = ticket("052002120811", '6', 1, 5, 12, 2);
    ASSERT_EQ(add_buy_ticket(&trio), 0);
    EXPECT_EQ(seq_of(trio.bytes), 0) << "the number is written into the caller's ticket";
    EXPECT_EQ(std::string(trio.bytes + 24, 11), "60105120002");
    ASSERT_EQ(wf_buy_ticket(), 0);
    // A line is date, race code and bet, 31 characters ended by CR LF. The sequence number is not
    // stored, which is why a reload has to number the tickets again.
    EXPECT_EQ(read_all(file("zbuy.dat")), "2002120805200212081160105120002\r\n");

    ASSERT_EQ(reinit_buy_ticket(), 0);
    qv::Block b(get_buy_ticket2code("052002120811"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    // The comparison includes the number and the last byte, neither of which is in the file: the
    // only line gets number 0 again and byte 35 is filled with "0".
    EXPECT_EQ(record(b.get(), bt::kSize, 0), std::string(trio.bytes, bt::kSize)) << "byte for byte";
}

TEST_F(BuyTickets, NumbersStayUniqueAfterADeleteAndRestartFromTheFile)
{
    ASSERT_EQ(reinit_buy_ticket(), 0);
    // Added as 0, 1 and 2. The list sorts by race code, then type, then horse numbers, so b (type
    // 0, horse 1) precedes a (type 0, horse 3) and c (type 3) comes last.
    _tagBUYTICKETREC a = ticket("052002120811", '0', 3, 0, 0, 1), b = ticket("052002120811", '0', 1, 0, 0, 1),
                     c = ticket("052002120811", '3', 1, 2, 0, 5);
    ASSERT_EQ(add_buy_ticket(&a), 0);
    ASSERT_EQ(add_buy_ticket(&b), 0);
    ASSERT_EQ(add_buy_ticket(&c), 0);
    EXPECT_EQ(seqs(qv::Block(get_buy_ticket2code("052002120811"))), (std::vector<int>{1, 0, 2}))
        << "listed in the order of bet and numbers";
    // Leaves numbers 0 and 2, so the next number has to come from the highest one in use and not
    // from the count.
    ASSERT_EQ(del_buy_ticket(&b), 0);
    _tagBUYTICKETREC d = ticket("052002120811", '1', 7, 0, 0, 9);
    ASSERT_EQ(add_buy_ticket(&d), 0);
    EXPECT_EQ(seq_of(d.bytes), 3) << "a count of 2 would repeat the number of c";
    ASSERT_EQ(del_buy_ticket(&d), 0);
    EXPECT_EQ(seqs(qv::Block(get_buy_ticket2code("052002120811"))), (std::vector<int>{0, 2})) << "c is kept";
    _tagBUYTICKETREC unknown = ticket("052002120811", '1', 7, 0, 0, 9);
    std::int32_t none = 99;
    // A delete finds its ticket by the number, so the test sets one that no ticket in the list
    // has.
    std::memcpy(unknown.bytes, &none, 4);
    EXPECT_EQ(del_buy_ticket(&unknown), 0) << "no ticket of that number: nothing to do";

    ASSERT_EQ(wf_buy_ticket(), 0);
    EXPECT_EQ(read_all(file("zbuy.dat")), line_of(a) + "\r\n" + line_of(c) + "\r\n");
    ASSERT_EQ(reinit_buy_ticket(), 0);
    // The reload turns c from 2 into 1. A record kept from before a reload can therefore name a
    // different ticket and must not be used for a delete.
    EXPECT_EQ(seqs(qv::Block(get_buy_ticket2code("052002120811"))), (std::vector<int>{0, 1}))
        << "numbered again in file order";
    EXPECT_EQ(get_buy_ticket_count(), 2);
}

TEST_F(BuyTickets, AYearsTicketsComeInRaceDateOrder)
{
    ASSERT_EQ(reinit_buy_ticket(), 0);
    // Two places share each of the two 2002 dates, and one code lies in 2003. Sorted by race code
    // alone, "002002120801" would come first; by date it follows both races of June 1, and the
    // place decides only within a day.
    const char *codes[] = {"052002120811", "012002060102", "052002060101", "082003010501", "002002120801"};
    for (const char *code : codes) {
        _tagBUYTICKETREC t = ticket(code, '0', 1, 0, 0, 1);
        ASSERT_EQ(add_buy_ticket(&t), 0) << code;
    }
    qv::Block year(get_buy_ticket2year("2002"));
    ASSERT_TRUE(year);
    std::vector<std::string> order;
    for (int i = 0; i < year.count(); ++i)
        order.push_back(std::string(year.record(i) + bt::RACECD.off, 12));
    EXPECT_EQ(order, (std::vector<std::string>{"012002060102", "052002060101", "002002120801", "052002120811"}));
    // A loaded list without a match gives an empty block; null is kept for the case that there is
    // no list.
    qv::Block none(get_buy_ticket2year("1999"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.count(), 0);
    // Ten characters lack the race number. The code is not taken as a prefix, or the ticket of
    // race 11 would be found.
    qv::Block short_code(get_buy_ticket2code("0520021208"));
    ASSERT_TRUE(short_code);
    EXPECT_EQ(short_code.count(), 0);
}

TEST_F(BuyTickets, ASecondInstanceNeverWrites)
{
    write_all(file("zbuy.dat"), "2002120805200212081100100000001\r\n");
    ASSERT_EQ(reinit_buy_ticket(), 0);
    // The right to write is taken away only after the load, so the list is there and the refusals
    // below come from the missing right.
    qvb_test_set_writer(0);
    _tagBUYTICKETREC t = ticket("052002120811", '0', 2, 0, 0, 1);
    EXPECT_EQ(add_buy_ticket(&t), -1);
    qv::Block b(get_buy_ticket2code("052002120811"));
    ASSERT_TRUE(b);
    // The record comes from the list and carries a valid number, so -1 cannot mean an unknown
    // ticket.
    EXPECT_EQ(del_buy_ticket(reinterpret_cast<const _tagBUYTICKETREC *>(b.record(0))), -1);
    // The first instance stores a ticket meanwhile; the second's write must
    // not undo it.
    write_all(file("zbuy.dat"), "2002120805200212081100100000001\r\n2002120805200212081100200000001\r\n");
    // Without the right to write this counts as success with nothing to do, unlike the -1 during
    // another process's registration.
    EXPECT_EQ(wf_buy_ticket(), 0);
    EXPECT_EQ(read_all(file("zbuy.dat")), "2002120805200212081100100000001\r\n2002120805200212081100200000001\r\n");
    EXPECT_EQ(get_buy_ticket_count(), 1);
}

// A ticket file of garbage (damaged, or another file in its place) was read
// as the few tickets it seemed to hold, and the next store wrote them in its
// place. Now a file with a whole line that is no ticket gives no list, and
// nothing is added or written over it.
TEST_F(BuyTickets, ADamagedTicketFileGivesNoListAndIsNeverReplaced)
{
    const std::string good = "2002120805200212081100100000001\r\n";
    // Both cases also hold a good line, which must not rescue the file. The first spoils one digit
    // of a line of full length; in the second the run of 40 bytes is long enough to be taken for a
    // ticket line.
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"a letter in a line", good + "2002120805200212081100x00000001\r\n"},
        {"another file", std::string("\x89PNG\r\n\x1a\n") + std::string(40, '\x01') + "\n" + good},
    };
    for (const Case &c : cases) {
        write_all(file("zbuy.dat"), c.bytes);
        // The load reports 0 even for a refused file; only the count of -1 shows that there is no
        // list.
        ASSERT_EQ(reinit_buy_ticket(), 0) << c.name;
        EXPECT_EQ(get_buy_ticket_count(), -1) << c.name;
        EXPECT_EQ(get_buy_ticket2code("052002120811"), nullptr) << c.name;
        _tagBUYTICKETREC t = ticket("052002120811", '0', 2, 0, 0, 1);
        // With no list an add normally starts an empty one, and the next write would then replace
        // the damaged file.
        EXPECT_EQ(add_buy_ticket(&t), -1) << c.name << ": no list is made over the file";
        EXPECT_NE(std::string(get_userfile_error()).find("zbuy.dat"), std::string::npos) << c.name << ": told why";
        EXPECT_EQ(wf_buy_ticket(), 0) << c.name << ": no list, nothing written";
        EXPECT_EQ(read_all(file("zbuy.dat")), c.bytes) << c.name;
    }
    write_all(file("zbuy.dat"), good + "\r\n");
    ASSERT_EQ(reinit_buy_ticket(), 0);
    EXPECT_EQ(get_buy_ticket_count(), 1) << "an empty line is no damage";
}

// While another process registers data (it stores the terminal's tickets
// and writes the file), a ticket stored here would be lost to its write or
// undo it: adding, deleting and writing are refused.
TEST_F(BuyTickets, ARegistrationOfAnotherProcessRefusesStores)
{
    write_all(file("zbuy.dat"), "2002120805200212081100100000001\r\n");
    ASSERT_EQ(reinit_buy_ticket(), 0);
    _tagBUYTICKETREC t = ticket("052002120811", '0', 2, 0, 0, 1);
    {
        // The lock has to be held by a different process, hence the fork. The child keeps it while
        // it idles, and ready() confirms that it was taken before the stores are tried.
        qv::test::ChildProcess loader([] { return qv::base::take_registration_lock(); });
        ASSERT_TRUE(loader.ready());
        EXPECT_EQ(add_buy_ticket(&t), -1);
        qv::Block b(get_buy_ticket2code("052002120811"));
        ASSERT_TRUE(b);
        EXPECT_EQ(del_buy_ticket(reinterpret_cast<const _tagBUYTICKETREC *>(b.record(0))), -1);
        EXPECT_EQ(wf_buy_ticket(), -1);
        // The kill also waits for the child's end, so its lock is gone before the next add.
        loader.kill();
    }
    EXPECT_EQ(add_buy_ticket(&t), 0) << "the registration is over";
    EXPECT_EQ(wf_buy_ticket(), 0);
    // The loaded ticket and the one added after the lock was gone; the refused add left nothing
    // behind.
    EXPECT_EQ(get_buy_ticket_count(), 2);
}

TEST_F(BuyTickets, WithoutAListNothingIsFoundAndNothingWritten)
{
    // -1 means no list, 0 an empty one.
    EXPECT_EQ(get_buy_ticket_count(), -1);
    EXPECT_EQ(get_buy_ticket2code("052002120811"), nullptr);
    EXPECT_EQ(get_buy_ticket2year("2002"), nullptr);
    EXPECT_EQ(wf_buy_ticket(), 0);
    EXPECT_FALSE(user_data::fs::exists(file("zbuy.dat")));
    _tagBUYTICKETREC t = ticket("052002120811", '0', 2, 0, 0, 1);
    // Deleting without a list is an error, while an unknown number in a loaded list is not.
    EXPECT_EQ(del_buy_ticket(&t), -1);
    ASSERT_EQ(add_buy_ticket(&t), 0) << "the first ticket makes an empty list";
    EXPECT_EQ(get_buy_ticket_count(), 1);
}

TEST_F(BuyTickets, ReloadKeepsWholeLinesOnlyAndTellsMissingFromUnreadable)
{
    ASSERT_EQ(reinit_buy_ticket(), 0);
    EXPECT_EQ(get_buy_ticket_count(), 0) << "no file yet: an empty list";

    // LF or CR LF; short lines skipped; a line's first 31 characters count.
    write_all(file("zbuy.dat"), "2002120805200212081130102000003\n"
                                "short\r\n"
                                "\r\n"
                                "2002120805200212081100100000001XYZ\r\n"
                                "2002120805200212081130102000004");
    ASSERT_EQ(reinit_buy_ticket(), 0);
    qv::Block b(get_buy_ticket2code("052002120811"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 3);
    EXPECT_EQ(std::string(b.record(0) + 4, 31), "2002120805200212081100100000001");
    // Only kept lines are numbered, in file order: 0 for the amount 3, 1 for the line with the
    // extra letters, 2 for the last line, which has no line end. Sorting puts type 0 first, then
    // the two equal bets by amount.
    EXPECT_EQ(seqs(b), (std::vector<int>{1, 0, 2}));
    // The byte after the line is filled in and does not take the "X" that follows in the file.
    EXPECT_EQ(b.record(0)[35], '0');

    // A directory of the same name exists but cannot be read as a file, which must not pass for a
    // missing file and its empty list.
    user_data::fs::remove(file("zbuy.dat"));
    user_data::fs::create_directory(file("zbuy.dat"));
    ASSERT_EQ(reinit_buy_ticket(), 0);
    EXPECT_EQ(get_buy_ticket_count(), -1) << "an unreadable file leaves no list";
    EXPECT_EQ(wf_buy_ticket(), 0);
}

TEST_F(BuyTickets, RefusesTicketsTheFileCannotHoldAndAssumedCards)
{
    ASSERT_EQ(reinit_buy_ticket(), 0);
    _tagBUYTICKETREC assumed = ticket("050003120811", '0', 1, 0, 0, 1); // card 0003's code
    EXPECT_EQ(add_buy_ticket(&assumed), -1);
    _tagBUYTICKETREC broken = ticket("052002120811", '0', 1, 0, 0, 1);
    // Byte 30 is the second digit of the third horse number, inside the part written to the file.
    broken.bytes[30] = '\n';
    EXPECT_EQ(add_buy_ticket(&broken), -1) << "a line end inside would split the line";
    EXPECT_EQ(add_buy_ticket(nullptr), -1);
    EXPECT_EQ(get_buy_ticket_count(), 0);
}

TEST_F(BuyTickets, OlderTicketFileKeepsItsRaceKey)
{
    std::string old = dir + "/old";
    user_data::fs::create_directory(old);
    EXPECT_EQ(get_old_buyticket((old + "\\").c_str()), nullptr) << "no file";
    // Place 05, meeting 5, day 8, race 11, a quinella 3-7 of 10 units.
    write_all(old + "/buy.dat", "2002120805    05081130307000010\r\n2002120805    0508113\r\n");
    // The older key has four blanks, meeting and day where the newer code has the date; it is
    // handed on unchanged. The second line is too short and is skipped, and the closing "0" of the
    // expected text is the filler byte 35. No loaded list is needed.
    qv::Block b(get_old_buyticket((old + "\\").c_str()));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    EXPECT_EQ(std::string(b.record(0) + 4, 32), "2002120805    050811303070000100");
    EXPECT_EQ(get_old_buyticket(nullptr), nullptr);
}

TEST_F(BuyTickets, TheProgramsDatabaseOpenLoadsTheListsAndItsCloseDropsThem)
{
    // The database beside the data folder: <data>/../dbf/zxdba.mdb.
    std::string data = dir + "/data/", db = dir + "/dbf/zxdba.mdb";
    user_data::fs::create_directories(dir + "/data");
    user_data::fs::create_directories(dir + "/dbf");
    ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
    ASSERT_EQ(QVB_start(db.c_str()), 1);
    ASSERT_EQ(QVB_mk_table(), 1);
    // Closes the connection used to build the schema, so that init_db opens its own.
    QVB_end();
    ASSERT_EQ(init_db(data.c_str(), 1), 0);
    EXPECT_EQ(get_buy_ticket_count(), 0) << "no ticket file: an empty, loaded list";
    EXPECT_EQ(get_denmatn2code("052002120811", "", "01"), nullptr);
    term_db(1);

    write_all(data + "zbuy.dat", "2002120805200212081100100000001\r\n");
    // A blank change record with only its key set: the race code and horse number 01. Both files
    // appear between the two opens, so finding their contents shows that each open reads them
    // afresh.
    std::string change(qv::base::rec::denmatnrec::kSize, ' ');
    change.replace(0, 14, "05200212081101");
    write_all(data + "dtrnr.dat", change);
    ASSERT_EQ(init_db(data.c_str(), 1), 0);
    EXPECT_EQ(get_buy_ticket_count(), 1);
    qv::Block found(get_denmatn2code("052002120811", "", "01"));
    EXPECT_TRUE(found);
    term_db(1);
    EXPECT_EQ(get_buy_ticket_count(), -1) << "the close drops the list";
    EXPECT_EQ(get_denmatn2code("052002120811", "", "01"), nullptr);
    EXPECT_EQ(read_all(data + "zbuy.dat"), "2002120805200212081100100000001\r\n") << "and writes nothing";
}

} // namespace
