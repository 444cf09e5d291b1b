// Records of any content in the totals, the ticket book and the balance:
// runner records as runs counted in every category, race results as payout
// tables, stored tickets in the book and in the balance of their year.
// Nothing is read outside a record and nothing undefined is computed (this
// test also runs under AddressSanitizer and UBSan).
#include "qvmodel/tests/hostile_fixture.h"
#include "qvmodel/tests/totals_fixture.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/totals/ZHaito.h"
#include "qvmodel/totals/ZMoney.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/totals/ZResultTotal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace rec = qv::base::rec;
using qv::test::Rec;

using qv::test::fillings;

// Takes runs of records directly.
class Runs : public ZResultTotal {
public:
    Runs() : ZResultTotal(nullptr) {}
    // The record goes straight into the inherited runs instead of being loaded through a database;
    // runs stays sorted and horses is rebuilt to match.
    void add(const std::string &record)
    {
        ZResultTotalRaceHorse r;
        r.set(reinterpret_cast<const _tagRACERHREC *>(record.data()));
        runs.push_back(r);
        // Runs that compare equal keep the order in which they were added, since the sort is
        // stable.
        std::stable_sort(runs.begin(), runs.end());
        // The sort may have moved any run, so horses is filled anew; horses[i] then belongs to
        // runs[i].
        horses.clear();
        for (const ZResultTotalRaceHorse &x : runs) {
            ZResultTotalHorse h;
            h.set(x);
            horses.push_back(h);
        }
    }
};

TEST(HostileTotals, RunsOfAnyRecordInEveryCategory)
{
    std::vector<std::string> records;
    for (std::uint32_t seed = 1; seed < 60; ++seed)
        for (std::string &r : fillings(rec::racerhrec::kSize, seed))
            records.push_back(r);
    Runs total;
    for (const std::string &r : records)
        total.add(r);
    for (int c = 0; c < total.getcategorycount(); ++c) {
        ASSERT_EQ(total.exec(c), 0) << c;
        for (int i = 0; i < total.getresultcount(); ++i) {
            const ZResultTotalRec &row = *total.getresult(i);
            EXPECT_EQ(row.total, row.chaku1 + row.chaku2 + row.chaku3 + row.chakugai);
            // The rate is in tenths of a percent, so 1000 means that every counted run was a win.
            EXPECT_LE(row.winrate, 1000);
        }
    }
    // Only the return code is checked under these filters, as records of any content give no
    // expected counts.
    total.setfilter(1, 3, 0x55, 10, 500, 0x0F0, 5);
    total.setfilter(0, 0, 0x7FFFFFFF, 0, 0, 1, 2);
    for (int c = 0; c < total.getcategorycount(); ++c)
        ASSERT_EQ(total.exec(c), 0) << c;
    ZRaceHorse out(nullptr);
    total.race(0, out);
}

TEST(HostileTotals, PayoutTablesOfAnyRaceResult)
{
    for (std::uint32_t seed = 1; seed < 60; ++seed)
        for (std::string &r : fillings(rec::racermrec::kSize, seed)) {
            ZHaito h;
            h.set(reinterpret_cast<const _tagRACERMREC *>(r.data()));
            // The number asked for comes from the table itself, so it can be whatever the record
            // yields, and it is tried with every type, not just the one it belongs to.
            for (int type = 0; type <= 8; ++type)
                EXPECT_GE(h.payout(type, h.tansho[0][0]), 0);
            // A race code has 12 characters, so index 12 must hold the terminator even when the
            // record contains no zero byte.
            EXPECT_EQ(h.code[12], '\0');
        }
}

// Takes ticket records directly, past the store's checks.
class AnyTickets : public ZMoney {
public:
    using ZMoney::ZMoney;
    void run(const std::vector<std::string> &tickets)
    {
        // The tickets are laid end to end because setgraph and setrec take a pointer to the first
        // record and a count. Each string must be kSize bytes long: a longer one would run into
        // the next record.
        qv::Block block = qv::Block::alloc(rec::buyticketrec::kSize, static_cast<int>(tickets.size()));
        for (std::size_t i = 0; i < tickets.size(); ++i)
            std::copy(tickets[i].begin(), tickets[i].end(), block.record(static_cast<int>(i)));
        const auto *first = reinterpret_cast<const _tagBUYTICKETREC *>(block.record(0));
        Payouts cache;
        setgraph(first, block.count(), cache);
        setrec(first, block.count(), cache);
    }
};

class HostileTickets : public qv::test::TicketInstallation {};

TEST_F(HostileTickets, TicketsOfAnyContentInTheBookAndTheBalance)
{
    using qv::test::lit;
    const std::string code = "052002120811";
    qv::test::add_race(code, {{"KAI", lit("05")},
                              {"KAISAI", lit("04")},
                              {"TOKU15", lit("\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81")},
                              {"JYOKEN1", lit("99999")},
                              {"TOSU", "18"},
                              {"THAI1", lit("05000350")},
                              {"HHAI1", lit("99999999")},
                              {"UHAI1", lit("99999999999999")},
                              {"TRENHAI1", lit("9999999999999999")}});
    // Tickets of that race and of codes of any content, their other bytes of
    // any content too: as the balance reads them and as the store hands them
    // to the book.
    std::vector<std::string> tickets;
    for (std::uint32_t seed = 1; seed < 40; ++seed)
        for (std::string &t : fillings(rec::buyticketrec::kSize, seed)) {
            // Odd seeds carry the code of the race added above and a digit from 0 to 6 at byte 24
            // (seed 9 gives 2), so they can meet its payouts; even seeds keep whatever code the
            // filling gave them.
            if (seed % 2) {
                t.replace(12, 12, code);
                t[24] = static_cast<char>('0' + seed % 7);
            }
            tickets.push_back(t);
            _tagBUYTICKETREC stored;
            std::copy(t.begin(), t.end(), stored.bytes);
            // The stored copy names the known race for every seed: its code at bytes 12 to 23 and
            // its date, characters 2 to 9 of the code (20021208), at bytes 4 to 11.
            std::copy(code.begin(), code.end(), stored.bytes + 12);
            std::copy(code.begin() + 2, code.begin() + 10, stored.bytes + 4);
            stored.bytes[24] = static_cast<char>('0' + seed % 7);
            // The result is not checked, since the store may refuse a ticket; search_record below
            // shows that at least one can be found.
            add_buy_ticket(&stored);
        }
    AnyTickets balance(&db);
    balance.run(tickets);
    // With no records at all the loops below would pass without comparing anything.
    EXPECT_GT(balance.getrecordcount(0, 0), 0);
    for (int view = 0; view < 6; ++view)
        for (int series = 0; series < 8; ++series)
            for (int i = 0; i < balance.getrecordcount(view, series); ++i)
                EXPECT_EQ(balance.getrecord(view, series, i)->shushi,
                          balance.getrecord(view, series, i)->pay - balance.getrecord(view, series, i)->buy);
    // Unlike balance, which was handed its tickets, this one has to get them through the database.
    ZMoney year(&db);
    EXPECT_EQ(year.exec(2002), 0);

    ZBet book(&db);
    Rec<rec::racermrec> row{{rec::racermrec::RACECD, code}, {rec::racermrec::NE, "2002"}, {rec::racermrec::TOSU, "18"}};
    ZRaceList race(nullptr, row.as<_tagRACERMREC>(), false);
    EXPECT_GT(book.search_record(&race), 0);
    for (int i = 0; i < book.getrecordcount(); ++i) {
        int low = 0, high = 0;
        book.calc_yosou(&race, book.getrecord(i), &low, &high);
        book.check_record(&race, book.getrecord(i));
    }
}

} // namespace
