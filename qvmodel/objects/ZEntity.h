// ZEntity: what the horse, jockey, sire, stable and dam-sire objects share:
// their runs as ZRaceHorse (oldest first, owned), the finishing-place totals
// over them, recomputed after every load, and the watch-list flag read when
// the code is set.
#ifndef QVMODEL_ZENTITY_H
#define QVMODEL_ZENTITY_H

#include "qvmodel/objects/ZMainObject.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZRaceTotal.h"

#include <string>
#include <vector>

class ZEntity : public ZMainObject {
public:
    ~ZEntity() override;
    ZEntity(const ZEntity &) = delete;
    ZEntity &operator=(const ZEntity &) = delete;

    int getracecount() const { return static_cast<int>(runs_.size()); }
    // Run i from 0 (the oldest); null outside the range.
    ZRaceHorse *race(int i);
    ZRaceTotal *total() { return &total_; }

protected:
    // watchkind: the kind of the watch list (1 horse, 2 jockey, 3 sire,
    // 4 stable), 0 for none.
    ZEntity(ZHorseDB *database, int watchkind);

    // Takes the entity's code (empty: not found) and reads its watch flag.
    void setcode(std::string code);
    // Replaces the runs by the runner results of a block, which it frees,
    // and recomputes the totals. A null block (a failed lookup) leaves no
    // runs and error 1002: -1. Else the number of runs.
    int setruns(void *block);
    // No runs, zero totals.
    void clearruns();
    // Drops the runs, then loads those of a period through a lookup of
    // (code, from, to): mode 2 the calendar year n, any other mode the n
    // months up to today. 0 without a code of that width; else setruns.
    int searchperiod(void *(*lookup)(const char *, const char *, const char *), int width, int mode, int n);

    // On the watch list: the flag of the last setcode. set_check and
    // reset_check store the change: 0, or -1 when the store fails (the flag
    // then stays).
    bool is_check() const { return checked_; }
    int set_check();
    int reset_check();

private:
    std::vector<ZRaceHorse> runs_;
    std::vector<ZRaceHorse *> ptrs_;
    ZRaceTotal total_;
    int watchkind_;
    bool checked_ = false;
};

#endif
