// The ticket book: which tickets suit a race, the stored form of a ticket,
// the tickets of a race from the store (added, deleted, written and
// reloaded), payout estimates from the race's odds, and the race days of a
// year with their day objects.
#include "qvmodel/tests/totals_fixture.h"
#include "qvbase/qvbase.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZDaySeiseki.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZUtil.h"
#include "tools/datagen/datagen.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rm = qv::base::rec::racermrec;
using qv::test::Rec;

// Two digits of the racecourse, eight of the date and two of the race: course 05, 2002-12-08, race
// 11.
constexpr const char *kRace = "052002120811";

// A result row of a race with the given runners.
ZRaceList race_row(int runners, const char *code = kRace)
{
    // Only the code, the year and the runner count are filled in. The year stays 2002 whatever
    // code is passed, so a test that changes the year inside the code changes nothing else in the
    // row.
    Rec<rm> r{{rm::RACECD, code}, {rm::NE, "2002"}, {rm::TOSU, qv::format("%02d", runners)}};
    return ZRaceList(nullptr, r.as<_tagRACERMREC>(), false);
}

// The sequence number is always 0 here; the tickets listed by search_record carry their own.
// Numbers a type does not use stay 0.
ZBetRec ticket(int type, int a, int b = 0, int c = 0, int amount = 1) { return ZBetRec{0, type, a, b, c, amount}; }

TEST(BetBook, WhichTicketsSuitARace)
{
    // There are eight brackets, and runners beyond the eighth double them up from bracket 8
    // downwards. A ticket on one bracket twice therefore needs at least 17 minus the bracket
    // number of runners: 9 for 8-8, 10 for 7-7, 16 for 1-1. With fewer than eight runners the
    // brackets end at the runner count, so 6-8 fails with 7. Bracket, quinella, wide and trio
    // numbers must not descend; the exacta takes either order but not the same horse twice.
    struct Case {
        const char *name;
        int runners;
        ZBetRec bet;
        int result;
    } cases[] = {
        {"win within the field", 10, ticket(1, 10), 0},
        {"win past the field", 10, ticket(1, 11), -1},
        {"place of horse 0", 10, ticket(2, 0), -1},
        {"bracket 8-8 with 9 runners", 9, ticket(3, 8, 8), 0},
        {"bracket 8-8 with 8 runners", 8, ticket(3, 8, 8), -1},
        {"bracket 1-1 with 16 runners", 16, ticket(3, 1, 1), 0},
        {"bracket 1-1 with 15 runners", 15, ticket(3, 1, 1), -1},
        {"bracket 7-7 with 10 runners", 10, ticket(3, 7, 7), 0},
        {"bracket 6-7 with 7 runners", 7, ticket(3, 6, 7), 0},
        {"bracket 6-8 with 7 runners", 7, ticket(3, 6, 8), -1},
        {"bracket 5-3 descending", 18, ticket(3, 5, 3), -1},
        {"quinella 3-5", 10, ticket(4, 3, 5), 0},
        {"quinella 5-3", 10, ticket(4, 5, 3), -1},
        {"wide 3-3", 10, ticket(5, 3, 3), -1},
        {"wide 9-11 with 10 runners", 10, ticket(5, 9, 11), -1},
        {"exacta 5-3", 10, ticket(6, 5, 3), 0},
        {"exacta 3-3", 10, ticket(6, 3, 3), -1},
        {"exacta 3-11 with 10 runners", 10, ticket(6, 3, 11), -1},
        {"trio 1-5-10", 10, ticket(7, 1, 5, 10), 0},
        {"trio 1-10-5", 10, ticket(7, 1, 10, 5), -1},
        {"trio 1-5-11 with 10 runners", 10, ticket(7, 1, 5, 11), -1},
        {"amount 9999", 10, ticket(1, 1, 0, 0, 9999), 0},
        {"amount 0", 10, ticket(1, 1, 0, 0, 0), -1},
        {"amount 10000", 10, ticket(4, 1, 2, 0, 10000), -1},
        {"amount 0 of a trio", 10, ticket(7, 1, 2, 3, 0), -1},
        {"type 0", 10, ticket(0, 1), -1},
        {"type 8", 10, ticket(8, 1), -1},
    };
    // Neither the book nor the rows have a database, so the check has to work from the runner
    // count and the ticket alone.
    ZBet book(nullptr);
    for (Case &c : cases) {
        ZRaceList race = race_row(c.runners);
        EXPECT_EQ(book.check_record(&race, &c.bet), c.result) << c.name;
    }
    ZRaceList race = race_row(10);
    ZBetRec bet = ticket(1, 1);
    EXPECT_EQ(book.check_record(nullptr, &bet), -1);
    EXPECT_EQ(book.check_record(&race, nullptr), -1);
}

TEST(BetBook, OrderOfTickets)
{
    // By sequence first; among equal ones the second number counts for the
    // pair types and the third for the trio.
    EXPECT_LT(ticket(4, 1, 2), ticket(4, 1, 3));
    EXPECT_FALSE(ticket(2, 1, 5) < ticket(2, 1, 3)) << "a place ticket has no second number";
    // The second numbers, 5 against 2, would give the opposite order; 6 against 7 decides.
    EXPECT_LT(ticket(7, 1, 5, 6), ticket(7, 1, 2, 7)) << "the trio orders by its third number";
    // With everything else equal, the smaller amount comes first.
    EXPECT_LT(ticket(1, 9, 0, 0, 1), ticket(1, 9, 0, 0, 2));
    ZBetRec later = ticket(1, 1);
    // A higher sequence number outweighs the type and all the numbers: a win ticket of sequence 1
    // sorts after a trio of sequence 0.
    later.seq = 1;
    EXPECT_LT(ticket(7, 18, 17, 16), later);
    EXPECT_EQ(ticket(3, 1, 2), ticket(3, 1, 2));
    // Equality includes the amount, so the same pair bought in another amount is a different
    // ticket.
    EXPECT_FALSE(ticket(3, 1, 2) == ticket(3, 1, 2, 0, 2));
}

class Book : public qv::test::TicketInstallation {
protected:
    // terminal() points the odds path into this test's own folder. It is cleared first so that the
    // setting does not outlive the folder's use.
    void TearDown() override
    {
        set_patpath("");
        qv::test::TicketInstallation::TearDown();
    }
    // The stored tickets of the race, as the store holds them.
    std::vector<std::string> stored(const char *code = kRace)
    {
        qv::Block b(get_buy_ticket2code(code));
        std::vector<std::string> out;
        // Takes bytes 4 to 34 only. The four bytes before them and whatever follows are left out
        // of the comparison.
        for (qv::ConstRecord t : qv::Records<const qv::base::rec::buyticketrec>(b))
            out.emplace_back(t.data() + 4, 31);
        return out;
    }
    // The betting terminal's odds file of the race.
    void terminal(const std::string &text)
    {
        std::string folder = dir + "/pat/";
        fs::create_directories(folder);
        // The name holds the parts of kRace in another order: date, course, race. Binary mode
        // keeps the \r\n line ends as given, and the temporary stream closes the file before the
        // path is set.
        std::ofstream(folder + "OD200212080511.JRA", std::ios::binary) << text;
        set_patpath(folder.c_str());
    }
};

TEST_F(Book, TheStoredFormOfATicket)
{
    ZBet book(&db);
    ZRaceList race = race_row(14);
    struct Case {
        ZBetRec bet;
        // Date, course, date again, race, type less one, three two-digit numbers and a four-digit
        // amount. The trio 1-5-12 of 2 units ends in 6, 010512, 0002; unused numbers are written
        // as 00. Four digits also explain why 9999 is the largest amount that fits.
        const char *line; // bytes 4 to 34
    } cases[] = {
        {ticket(7, 1, 5, 12, 2), "2002120805200212081160105120002"},
        {ticket(1, 3, 0, 0, 9999), "2002120805200212081100300009999"},
        {ticket(3, 2, 7, 0, 15), "2002120805200212081120207000015"},
        {ticket(6, 12, 3, 0, 100), "2002120805200212081151203000100"},
    };
    for (Case &c : cases)
        ASSERT_EQ(book.add_record(&race, &c.bet), 0) << c.line;
    std::vector<std::string> lines = stored();
    ASSERT_EQ(lines.size(), 4u);
    // Looks each line up instead of comparing by position, so the order of the store does not
    // matter here.
    for (const Case &c : cases)
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    qv::Block b(get_buy_ticket2code(kRace));
    EXPECT_EQ(b.record(0)[35], '0');
}

TEST_F(Book, TicketsOfARaceAddedDeletedWrittenAndReloaded)
{
    ZBet book(&db);
    ZRaceList race = race_row(12);
    ZRaceList other = race_row(12, "052002120812");
    // The types run 4, 1, 7, so a listing sorted by type would not pass for one sorted by
    // sequence.
    ZBetRec bets[] = {ticket(4, 2, 9, 0, 5), ticket(1, 7, 0, 0, 3), ticket(7, 1, 2, 3)};
    for (ZBetRec &b : bets)
        ASSERT_EQ(book.add_record(&race, &b), 0);
    ZBetRec refused = ticket(1, 13);
    // A ticket that fails the check gives 1, while a store that refuses gives -1 and sets an error
    // code.
    EXPECT_EQ(book.add_record(&race, &refused), 1) << "refused by the check";
    ZBetRec elsewhere = ticket(2, 4, 0, 0, 2);
    ASSERT_EQ(book.add_record(&other, &elsewhere), 0);
    EXPECT_EQ(book.getrecordcount(), 0) << "adding does not list";

    // Returns the number of tickets listed. The ticket of the other race is in the same store but
    // must not be counted.
    ASSERT_EQ(book.search_record(&race), 3);
    // Sorted by sequence: the order they were added in.
    EXPECT_EQ(*book.getrecord(0), (ZBetRec{0, 4, 2, 9, 0, 5}));
    EXPECT_EQ(*book.getrecord(1), (ZBetRec{1, 1, 7, 0, 0, 3}));
    EXPECT_EQ(*book.getrecord(2), (ZBetRec{2, 7, 1, 2, 3, 1}));
    EXPECT_EQ(book.getrecord(3), nullptr);
    EXPECT_EQ(book.getrecord(-1), nullptr);

    // This commit is the state that the rollback further down goes back to, so it has to come
    // before the deletion.
    ASSERT_EQ(book.commit(), 0);
    EXPECT_TRUE(fs::exists(data_folder() + "zbuy.dat"));
    // Copied by value with its sequence number 1, so it does not depend on the list, which is
    // searched again below.
    ZBetRec second = *book.getrecord(1);
    ASSERT_EQ(book.delete_record(&race, &second), 0);
    ASSERT_EQ(book.search_record(&race), 2);
    EXPECT_EQ(book.getrecord(1)->type, 7);

    // Closing without OK drops the deletion.
    ASSERT_EQ(book.rollback(), 0);
    EXPECT_EQ(book.search_record(&race), 3);
    EXPECT_EQ(book.search_record(&other), 1);
    EXPECT_EQ(book.getrecord(0)->type, 2);
    // A null race fails without touching the database's error code, which is still 0 on the next
    // line.
    EXPECT_EQ(book.search_record(nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Book, ARaceWithoutACodeLeavesNoTicketsOfTheRaceBefore)
{
    // search_record of a row without a code kept the last race's tickets,
    // which the dialog then listed under the new race.
    ZBet book(&db);
    ZRaceList race = race_row(12);
    ZBetRec bet = ticket(1, 1);
    ASSERT_EQ(book.add_record(&race, &bet), 0);
    ASSERT_EQ(book.search_record(&race), 1);
    // The cast picks the constructor that takes a record and hands it none. The row exists but has
    // no code, which counts as a race with no tickets (0), unlike a null race (-1).
    ZRaceList nocode(nullptr, static_cast<const _tagRACERMREC *>(nullptr), false);
    EXPECT_EQ(book.search_record(&nocode), 0);
    EXPECT_EQ(book.getrecordcount(), 0);
}

TEST_F(Book, AStoreWithoutAListFails)
{
    ZBet book(&db);
    ZRaceList race = race_row(12);
    ZBetRec bet = ticket(1, 1);
    ASSERT_EQ(book.add_record(&race, &bet), 0);
    // Fills the list first, so that the count of 0 after the failed search shows that it was
    // emptied.
    ASSERT_EQ(book.search_record(&race), 1);
    term_buy_ticket();
    EXPECT_EQ(book.search_record(&race), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(book.getrecordcount(), 0);
    // Without this the 1002 left by the search would hide whether delete_record sets its own
    // error.
    db.clearerror();
    EXPECT_EQ(book.delete_record(&race, &bet), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(book.delete_record(nullptr, &bet), -1);
    // The store takes no ticket of an assumed race card (a year below 1000).
    ASSERT_EQ(book.rollback(), 0);
    // The year 0999 is in the code alone; horse 1 of 12 passes the check, so the result is the
    // store's -1 and not 1.
    ZRaceList assumed = race_row(12, "050999120811");
    db.clearerror();
    EXPECT_EQ(book.add_record(&assumed, &bet), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
}

TEST_F(Book, PayoutEstimatesFromTheOdds)
{
    // In the rows below, the leading digit is 0 for win, 1 for place, 3 for quinella and 4 for
    // wide. Then come the horse numbers and the lowest and highest odds in tenths: 00045 is 4.5.
    terminal("052002120811 1542 1\r\n"
             "0 03 00 00 00045 00045\r\n"
             "1 03 00 00 00012 00018\r\n"
             "1 04 00 00 00015 -    \r\n"
             "3 01 03 00 00210 00210\r\n"
             "4 03 07 00 00032 00051\r\n");
    ZBet book(&db);
    ZRaceList race = race_row(10);
    struct Case {
        const char *name;
        ZBetRec bet;
        // An estimate is the amount times the odds in tenths: 3 units at 4.5 give 3 x 45 = 135.
        // The return value equals the low one. A win or quinella has a single price and leaves the
        // high one at INT_MAX; a place without highest odds repeats the lowest, 2 x 15 = 30.
        int estimate, low, high;
    } cases[] = {
        {"win 3 units at 4.5", ticket(1, 3, 0, 0, 3), 135, 135, INT_MAX},
        {"place 10 units at 1.2 to 1.8", ticket(2, 3, 0, 0, 10), 120, 120, 180},
        {"place without its highest odds: the lowest", ticket(2, 4, 0, 0, 2), 30, 30, 30},
        {"quinella 1-3 at 21.0", ticket(4, 1, 3, 0, 2), 420, 420, INT_MAX},
        {"wide 3-7 at 3.2 to 5.1", ticket(5, 3, 7, 0, 1), 32, 32, 51},
        {"a win without odds", ticket(1, 5), INT_MAX, INT_MAX, INT_MAX},
        {"bracket without odds", ticket(3, 1, 2), INT_MAX, INT_MAX, INT_MAX},
    };
    for (Case &c : cases) {
        // No estimate can be -7, so a value still at -7 was never written.
        int low = -7, high = -7;
        EXPECT_EQ(book.calc_yosou(&race, &c.bet, &low, &high), c.estimate) << c.name;
        EXPECT_EQ(low, c.low) << c.name;
        EXPECT_EQ(high, c.high) << c.name;
    }
    // Exacta and trio have no estimate: the outputs are not written.
    for (ZBetRec bet : {ticket(6, 3, 1), ticket(7, 1, 3, 7)}) {
        int low = -7, high = -7;
        EXPECT_EQ(book.calc_yosou(&race, &bet, &low, &high), INT_MAX);
        EXPECT_EQ(low, -7);
        EXPECT_EQ(high, -7);
    }
    ZBetRec refused = ticket(1, 11);
    // -1 means the ticket does not suit the race (horse 11 of 10); INT_MAX means it does but has
    // no estimate.
    EXPECT_EQ(book.calc_yosou(&race, &refused, nullptr, nullptr), -1);
    ZBetRec win = ticket(1, 3, 0, 0, 2);
    EXPECT_EQ(book.calc_yosou(&race, &win, nullptr, nullptr), 90) << "null outputs";

    // A race without odds: no estimate, the outputs untouched.
    ZRaceList bare = race_row(10, "052002120812");
    int low = -7;
    EXPECT_EQ(book.calc_yosou(&bare, &win, &low, nullptr), INT_MAX);
    EXPECT_EQ(low, -7);
}

// A generated season of two days with two meetings each; the first day is
// registered whole, the second with its race cards only.
class BookDays : public qv::test::TicketInstallation {
protected:
    qv::datagen::Season season;

    void SetUp() override
    {
        qv::test::TicketInstallation::SetUp();
        qv::datagen::SeasonOptions o;
        o.seed = 5;
        o.year = 2002;
        o.race_days = 2;
        o.meetings_per_day = 2;
        season = qv::datagen::make_season(o);
        qv::datagen::SeasonFileOptions f;
        // Puts each day's files in a folder named after its date, which lets the loop below
        // register the two days differently.
        f.per_day = true;
        f.kinds = {5, 12, 4, 8};
        qv::datagen::write_season(season, dir + "/season", f);
        for (std::size_t d = 0; d < season.days.size(); ++d) {
            std::string day = dir + "/season/" + std::to_string(season.days[d].date) + "/";
            std::vector<std::pair<int, const char *>> files = {{5, "zol_den1.qv2"}, {12, "zol_den2.qv2"}};
            // Kinds 4 and 8 are the results. Leaving them out for the second day makes it a day of
            // race cards only.
            if (d == 0)
                files.insert(files.end(), {{4, "zol_sei1.qv2"}, {8, "zol_sei2.qv2"}});
            for (auto [kind, name] : files)
                ASSERT_EQ(QVB_register(kind, (day + name).c_str(), nullptr, nullptr), 0) << day << name;
        }
        QVB_commit(1);
    }
};

TEST_F(BookDays, RaceDaysOfAYearLatestFirst)
{
    ZBet book(&db);
    ASSERT_EQ(book.searchrace_year(2002), 2);
    ASSERT_EQ(book.getdatecount(), 2);
    int first = season.days[0].date, second = season.days[1].date;
    // The season lists its days in ascending order and the book in descending order, so the
    // indexes are reversed.
    EXPECT_EQ(book.getdaten(0), second);
    EXPECT_EQ(book.getdaten(1), first);
    EXPECT_EQ(book.getdate(1), ZUtil::getdate(first));
    // Six bytes are four digits and one two-byte character, so these texts are in a double-byte
    // encoding; in UTF-8 the character would take three.
    EXPECT_EQ(book.getdate(1).substr(0, 6), "2002年");
    EXPECT_EQ(book.getplacecnt(0), 2);
    EXPECT_NE(book.getplace(0, 1), "");
    // Each day has two meetings, so 2 is the first index past the end. Indexes out of range give
    // an empty text or 0, not an error.
    EXPECT_EQ(book.getplace(0, 2), "");
    EXPECT_EQ(book.getplace(2, 0), "");
    EXPECT_EQ(book.getdate(2), "");
    EXPECT_EQ(book.getdaten(-1), 0);
    EXPECT_EQ(book.getplacecnt(2), 0);

    // The day with race cards only gives its cards; the day with results
    // (and cards) its results.
    ZDayRace *cards = book.getdayrace(0);
    ASSERT_NE(cards, nullptr);
    // The class of the object tells which data the day has, so the casts check the choice made by
    // getdayrace.
    EXPECT_NE(dynamic_cast<ZDayDenma *>(cards), nullptr);
    EXPECT_EQ(cards->getracecount(0), 12);
    ZDayRace *results = book.getdayrace(1);
    ASSERT_NE(dynamic_cast<ZDaySeiseki *>(results), nullptr);
    ASSERT_NE(results->list(0, 0), nullptr);
    EXPECT_NE(results->list(0, 0)->getlongkaisai(), "");
    ZDayRace *brief = book.getdayrace_min(1);
    ASSERT_NE(brief, nullptr);
    EXPECT_EQ(brief->list(0, 0)->getlongkaisai(), "") << "the short form has no long texts";
    EXPECT_EQ(book.getdayrace(2), nullptr);
    EXPECT_EQ(book.getdayrace(-1), nullptr);

    // A ticket of a result race of the day, with its field.
    ZRaceList *race = book.getdayrace(1)->list(0, 0);
    // The runner count is also the highest horse number the check lets through, so this fails if
    // the row's field is read too small.
    ZBetRec bet = ticket(1, race->gethorsecount());
    ASSERT_EQ(book.add_record(race, &bet), 0);
    EXPECT_EQ(book.search_record(race), 1);

    // A year without race days empties the list.
    EXPECT_EQ(book.searchrace_year(1999), 0);
    EXPECT_EQ(book.getdatecount(), 0);
    // The ticket listed just before goes as well: a new year clears the tickets along with the
    // days.
    EXPECT_EQ(book.getrecordcount(), 0);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(BookDays, AFailedSearchKeepsTheDays)
{
    ZBet book(&db);
    ASSERT_EQ(book.searchrace_year(2002), 2);
    // Closes the data base under the book so that the next search fails. The two days found before
    // must survive that, whereas a successful search without days empties the list.
    QVB_end();
    EXPECT_EQ(book.searchrace_year(2002), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(book.getdatecount(), 2);
}

} // namespace
