// The construction benchmark's races of the generated ten-year database.
#include "bench/bench_construction_races.h"

#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"

namespace bench::construction {

std::string race_codes(int count)
{
    std::string codes;
    if (!bench::races::open_database())
        return codes;
    qv::Block races(get_race2cmd_nk("TF=20220101&TT=20221231"));
    const int n = races.count();
    // Spreads the picks evenly over the season: with n = 3,400 and count = 1,000, i = 1 takes
    // record 3 and i = 999 record 3,396. With no races the result stays empty.
    for (int i = 0; n > 0 && i < count; ++i)
        codes.append(races.record(static_cast<int>(static_cast<long long>(i) * n / count)), 12);
    return codes;
}

} // namespace bench::construction
