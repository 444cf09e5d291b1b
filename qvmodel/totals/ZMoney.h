// ZMoney: the betting balance of one year from the stored tickets: what was
// staked and paid back, the balance, the hit and recovery rates; graphs of
// the balance by race date (view 0) and by month (view 1); and record lists
// in six views: 0 by race, 1 by day, 2 by month, 3 by meeting, 4 by bet
// type, 5 hit races. Series 0 is all bet types together, 1 to 7 one ticket
// type each (1 単勝 .. 7 ３連複).
//
// Money is in units of 10 yen (a ticket's stake is its amount × 10); rates
// are per mille. The balance window reads the members directly; pointers
// handed out stay valid until the next exec. A ticket whose race has no
// single result record counts nowhere (a failed lookup leaves 1002 on the
// database object).
#ifndef QVMODEL_ZMONEY_H
#define QVMODEL_ZMONEY_H

#include "qvmodel/totals/ZHaito.h"
#include "qvmodel/totals/ZMoneyGraph.h"
#include "qvmodel/totals/ZMoneyRecord.h"
#include "qvbase/records.h"

#include <map>
#include <string>
#include <vector>

class ZHorseDB;

class ZMoney {
public:
    explicit ZMoney(ZHorseDB *database);
    virtual ~ZMoney();
    ZMoney(const ZMoney &) = default;
    ZMoney &operator=(const ZMoney &) = default;

    // Everything for the year: 0, or -1 when the ticket store has no list
    // loaded (nothing changes).
    virtual int exec(int year);
    // Points of a view (0, 1) and series (0 to 7); -1 out of range.
    virtual int getgraphcount(int view, int series);
    virtual ZMoneyGraph *getgraphdata(int view, int series, int i);
    // The largest and smallest of the balances and running balances of a
    // series (0 for a series without points); -1.0 out of range.
    virtual double getgraphmax(int view, int series);
    virtual double getgraphmin(int view, int series);
    // Lines of a view (0 to 5) and series (0 to 7); -1 out of range.
    virtual int getrecordcount(int view, int series);
    virtual ZMoneyRecord *getrecord(int view, int series, int i);

protected:
    using Payouts = std::map<std::string, ZHaito>;
    virtual void setgraph(const _tagBUYTICKETREC *tickets, int n, Payouts &cache);
    // One ticket: its stake, payout and balance, and its race line when rec
    // is given. False when its race has no single result (or the ticket no
    // valid type): nothing is filled.
    virtual bool getshushi(const _tagBUYTICKETREC *ticket, int &buy, double &pay, double &shushi, ZMoneyRecord *rec,
                           Payouts &cache);
    virtual void setrec(const _tagBUYTICKETREC *tickets, int n, Payouts &cache);

public:
    ZHorseDB *db;
    std::string buytotal; // "12万3000円"
    std::string paytotal;
    int kaishuritsu = 0;
    int tekichu = 0;   // races with a payout
    int futekichu = 0; // races without
    int tekichuritsu = 0;
    std::vector<ZMoneyGraph> graph[2][8];
    double minmax[2][2][8] = {};            // [view][0 smallest, 1 largest][series]
    std::vector<ZMoneyRecord> record[8][8]; // [view][series]; views 0 to 5

private:
    const ZHaito *haito_of(const char *code, Payouts &cache);
};

#endif
