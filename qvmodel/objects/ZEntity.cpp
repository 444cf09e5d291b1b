// ZEntity: what the horse, jockey, sire, stable and dam-sire objects share:
// their runs as ZRaceHorse (oldest first, owned), the finishing-place totals
// over them, recomputed after every load, and the watch-list flag read when the
// code is set.
#include "qvmodel/objects/ZEntity.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

#include <utility>

// Keeps three things in step for one subject: the run objects, a list of pointers to them, and the
// totals counted from that list. A derived class hands over its code through setcode first, since
// the period search and the watch-list calls work from that stored code. Loaded runs then come in
// through setruns, which replaces the old ones and recounts.
ZEntity::ZEntity(ZHorseDB *database, int watchkind) : ZMainObject(database), watchkind_(watchkind) {}

ZEntity::~ZEntity() = default;

ZRaceHorse *ZEntity::race(int i)
{
    return i >= 0 && i < getracecount() ? &runs_[static_cast<std::size_t>(i)] : nullptr;
}

void ZEntity::setcode(std::string code)
{
    code_ = std::move(code);
    checked_ = false;
    // Kind 0 has no watch list, so the flag stays false without a lookup.
    if (watchkind_ && !code_.empty()) {
        qv::Block entry(get_checkhj2code(code_.c_str(), watchkind_));
        checked_ = entry.count() >= 1;
    }
}

void ZEntity::clearruns()
{
    runs_.clear();
    ptrs_.clear();
    total_.calctotal(ptrs_);
}

int ZEntity::setruns(void *block)
{
    qv::Block runs(block);
    runs_.clear();
    ptrs_.clear();
    int result = -1;
    if (!runs) {
        qv::model::note_lookup_failure(db);
    } else {
        using rh = qv::base::rec::racerhrec;
        qv::Records<const rh> records(runs);
        runs_.reserve(static_cast<std::size_t>(records.size()));
        for (qv::ConstRecord r : records)
            runs_.emplace_back(db, reinterpret_cast<const _tagRACERHREC *>(r.data()));
        result = getracecount();
    }
    // Pointers are taken only once the vector is complete: growth while it fills could move the
    // runs and leave earlier pointers dangling.
    for (ZRaceHorse &h : runs_)
        ptrs_.push_back(&h);
    total_.calctotal(ptrs_);
    return result;
}

int ZEntity::searchperiod(void *(*lookup)(const char *, const char *, const char *), int width, int mode, int n)
{
    // A code of another width also drops the earlier runs, and gives 0, not the -1 of a failed
    // lookup.
    if (code_.size() != static_cast<std::size_t>(width)) {
        clearruns();
        return 0;
    }
    int today = qv::today();
    // Mode 2 with n = 2001 gives 20010101 to 20011231.
    int from = mode == 2 ? n * 10000 + 101 : ZUtil::beforemonth(today, n);
    int to = mode == 2 ? n * 10000 + 1231 : today;
    std::string f = qv::format("%08d", from), t = qv::format("%08d", to);
    return setruns(lookup(code_.c_str(), f.c_str(), t.c_str()));
}

int ZEntity::set_check()
{
    // Without a watch kind or a code the store is not called and the result is -1 too.
    if (!watchkind_ || code_.empty() || set_checkhj(code_.c_str(), watchkind_) != 0)
        return -1;
    checked_ = true;
    return 0;
}

int ZEntity::reset_check()
{
    if (!watchkind_ || code_.empty() || del_checkhj(code_.c_str(), watchkind_) != 0)
        return -1;
    checked_ = false;
    return 0;
}
