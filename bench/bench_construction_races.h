// The race set of the construction benchmark: races of the generated
// ten-year race database (race_bench_database.h), opened in a CP932 unit of
// their own (the benchmark itself is a Qt unit).
#ifndef BENCH_BENCH_CONSTRUCTION_RACES_H
#define BENCH_BENCH_CONSTRUCTION_RACES_H

#include <string>

namespace bench::construction {

// `count` races spread over the last season, 12-character codes packed;
// empty without the database.
std::string race_codes(int count);

} // namespace bench::construction

#endif
