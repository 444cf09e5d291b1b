// ZMoneyGraph: one point of a graph of the betting balance: the race date
// (view 0) or month × 100 (view 1), the balance of that date or month and the
// running balance of the year through it, in units of 10 yen.
#ifndef QVMODEL_ZMONEYGRAPH_H
#define QVMODEL_ZMONEYGRAPH_H

class ZMoneyGraph {
public:
    int key = 0;
    double shushi = 0;
    double ruikei = 0;

    // By key, then shushi, then ruikei.
    bool operator<(const ZMoneyGraph &o) const;
    bool operator==(const ZMoneyGraph &o) const;
};

#endif
