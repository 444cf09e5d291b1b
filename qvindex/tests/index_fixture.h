// Past-race histories for the index tests: 68-byte run records written
// through their fields, newest first.
#pragma once

#include "qvbase/records.h"
#include "qvindex/calc.h"
#include "qvutil/qvutil.h"

#include <cstring>
#include <string>
#include <vector>

namespace index_fixture {

using hi = qv::base::rec::racehistrec;

struct PastRun {
    const char *code; // place(2) date(8) race(2)
    int date;
    const char *surface, *time, *base1, *base2, *going;
    int distance, weight;
    const char *place, *margin;
};

inline qv::Block history(const std::vector<PastRun> &runs)
{
    qv::Block b = qv::Block::alloc(hi::kSize, static_cast<int>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        qv::Record r(b.record(static_cast<int>(i)));
        std::memset(r.data(), ' ', hi::kSize);
        const PastRun &u = runs[i];
        r.put(hi::RACECD, u.code);
        r.put(hi::NEGAHI, u.date);
        r.put(hi::SHIBADA, u.surface);
        r.put(hi::KYORI, u.distance);
        r.put(hi::BABA, u.going);
        r.put(hi::KINRYO, u.weight);
        r.put(hi::KTIME, u.time);
        r.put(hi::TIMESA, u.margin);
        r.put(hi::CYAKJUN, u.place);
        r.put(hi::BTIME1, u.base1);
        r.put(hi::BTIME2, u.base2);
    }
    return b;
}

inline std::int32_t int32_at(const std::vector<char> &result, int off)
{
    return qv::ConstRecord(result.data()).int32(qv::Field{"", off, 4, 0, false});
}

// A text of a past-race block read only up to the next offset.
inline std::string text_at(const std::vector<char> &result, int k, int off, int end)
{
    const char *p = result.data() + qv::index::kHeadSize + qv::index::kPastSize * k + off;
    std::string_view v(p, static_cast<std::size_t>(end - off));
    return std::string(v.substr(0, std::min(v.find('\0'), v.size())));
}

} // namespace index_fixture
