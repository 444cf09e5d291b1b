// ZBetDate: one race day of the ticket book: its meeting row and whether the
// day has race cards only (no results yet). The book owns the row; copies
// share it.
#ifndef QVMODEL_ZBETDATE_H
#define QVMODEL_ZBETDATE_H

class ZMainraceList;

class ZBetDate {
public:
    char denma = 0; // 1: race cards but no results; 0: results
    ZMainraceList *list = nullptr;

    // By denma, then by the row's date.
    bool operator<(const ZBetDate &o) const;
};

#endif
