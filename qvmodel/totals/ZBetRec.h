// ZBetRec: one bought ticket of the ticket book, as the bet entry dialog and
// the book exchange it. Bet types: 1 単勝, 2 複勝, 3 枠連, 4 馬連, 5 ワイド,
// 6 馬単, 7 ３連複 (the stored ticket holds the type less 1). A number the
// type does not use is 0; the amount is in units of 100 yen.
#ifndef QVMODEL_ZBETREC_H
#define QVMODEL_ZBETREC_H

class ZBetRec {
public:
    int seq = 0; // the stored ticket's sequence number
    int type = 0;
    int num1 = 0, num2 = 0, num3 = 0;
    int amount = 0;

    // All six members.
    bool operator==(const ZBetRec &o) const;
    // By seq, type and num1; then num2 for types 3 to 6 or num3 for type 7;
    // then amount.
    bool operator<(const ZBetRec &o) const;
};

#endif
