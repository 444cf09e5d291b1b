// ZBet: the ticket book behind the bet entry dialog. It lists the race days
// of a year (result days and days with race cards only), hands out the races
// of a day, lists the stored tickets of a race, checks, stores and deletes
// tickets, estimates a ticket's payout from the race's odds and writes the
// ticket store to its file or reloads it.
//
// The tickets live in the ticket store of qvbase (add_buy_ticket and its
// siblings): adding and deleting change the store in memory at once; commit
// writes it, rollback reloads the file. Failures leave error 1002 (a lookup
// or the store failed) or 1003 (a day row could not be made) on the
// database object; null arguments and indexes out of range give -1, null,
// 0 or "" without an error.
//
// The book owns its day rows, the day object it hands out and the odds it
// estimates with; it cannot be copied.
#ifndef QVMODEL_ZBET_H
#define QVMODEL_ZBET_H

#include "qvmodel/totals/ZBetDate.h"
#include "qvmodel/totals/ZBetRec.h"
#include "qvbase/records.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZDayRace;
class ZHorseDB;
class ZOdds;
class ZRaceList;

class ZBet {
public:
    explicit ZBet(ZHorseDB *database);
    virtual ~ZBet();
    ZBet(const ZBet &) = delete;
    ZBet &operator=(const ZBet &) = delete;

    // The race days of the year, latest first; a date with results and race
    // cards is a result day. Their count, or -1 (the day list unchanged).
    virtual int searchrace_year(int year);
    virtual int getdatecount();
    // The races of day i, owned by the book until the next call of either,
    // deletevector or the destructor; null out of range. getdayrace_min
    // reads a result day without the long texts.
    virtual ZDayRace *getdayrace(int i);
    virtual ZDayRace *getdayrace_min(int i);
    // The stored tickets of the race, sorted: their count, or -1 (null race,
    // or the store failed with 1002). A race without a 12-character code has
    // no tickets: 0. Either way the previous race's tickets are gone.
    virtual int search_record(ZRaceList *race);
    virtual int getrecordcount();
    // Ticket i of the last search_record; null out of range.
    virtual ZBetRec *getrecord(int i);
    // 0 stored, 1 refused by check_record, -1 (null arguments; 1002 when the
    // store refuses). The ticket gets its sequence number from the store;
    // search_record shows it.
    virtual int add_record(ZRaceList *race, ZBetRec *bet);
    // Removes the stored ticket with the ticket's sequence number: 0, or -1.
    virtual int delete_record(ZRaceList *race, ZBetRec *bet);
    // 0 when the ticket suits the race: its numbers lie within the race's
    // runners (brackets: up to 8, a same-bracket pair only where the bracket
    // holds two horses), pairs and trios ascend where the type is unordered,
    // the amount is 1 to 9999. Else -1.
    virtual int check_record(ZRaceList *race, ZBetRec *bet);
    // The estimated payout in units of 10 yen (amount × odds in tenths), or
    // INT_MAX without an estimate (馬単 and ３連複, no odds for the race or
    // the combination); -1 for a ticket check_record refuses. 複勝 and ワイド
    // give the range in *low and *high (either may be null).
    virtual int calc_yosou(ZRaceList *race, ZBetRec *bet, int *low, int *high);
    // Writes the store to the ticket file / reloads it: 0, or -1 with 1002.
    virtual int commit();
    virtual int rollback();
    // Writes nothing.
    virtual void print(std::ostream &out);

protected:
    // Deletes the day object and the day rows, empties the days and the
    // tickets; the odds stay.
    virtual void deletevector();
    // The stored form of a ticket of the race.
    virtual void setstruct(_tagBUYTICKETREC *rec, ZRaceList *race, ZBetRec *bet);

public:
    // The date text of day i ("2002年 1月 5日"), "" out of range.
    std::string getdate(int i);
    // Day i's date yyyymmdd, 0 out of range.
    int getdaten(int i);
    int getplacecnt(int i);
    // Racecourse k of day i, "" out of range.
    std::string getplace(int i, int k);

protected:
    ZHorseDB *db;
    std::vector<ZBetDate> days;
    ZDayRace *dayrace = nullptr;
    std::vector<ZBetRec> records;
    ZOdds *odds = nullptr;
    std::string oddscode;

private:
    ZDayRace *make_dayrace(int i, bool shortform);
    void fail(int code);
};

#endif
