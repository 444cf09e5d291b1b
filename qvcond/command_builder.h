// The race condition texts of the results condition: query specifications of
// the runner results (kind 8), and after "&&" the class and age items that
// the past-results test of qvbase applies to the runs it read.
// Private to qvcond and its tests.
//
// The text of one runner is the date part followed by the other-conditions
// part; each item ends with "&". The only "&&" a text holds stands before
// its class and age items, which always come last.
#ifndef QVCOND_COMMAND_BUILDER_H
#define QVCOND_COMMAND_BUILDER_H

#include "qvcond/cond_records.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cond {

// One value: "name=v&"; several: "name+(=v1&", "name+O=v&" for each middle
// one, "name+O)=vn&". No value: nothing.
std::string or_group(std::string_view name, const std::vector<std::string> &values);
std::string or_group(std::string_view name, const std::vector<int> &values);

// The race codes of the past runnings of a graded race, by its name and grade
// character ("0" + grade index).
using GradedRuns = std::function<std::vector<std::string>(const std::string &name, char grade)>;

class CommandBuilder {
public:
    // result: the 320-byte results condition; race_date: yyyymmdd of the card.
    CommandBuilder(const char *result, int target_kind, int race_date);

    // True when the date part is made per runner from its last runs
    // (period of 1 to 5 races).
    bool date_per_runner() const;
    // How many of a runner's last runs the date part names.
    int period_races() const;

    // The date part shared by every runner (empty per runner or for a mode
    // without one). graded gives the runnings for the graded-race mode.
    std::string date_part(const GradedRuns &graded) const;
    // The date part of one runner from the race codes of its last runs,
    // most recent first (at most period_races() of them are used).
    std::string runner_date_part(const std::vector<std::string> &recent_race_codes) const;
    // Distance, track, turn, inside or outside, course, pace and going, then
    // "&" and the age and class items; no final "&".
    std::string other_part() const;

private:
    std::int32_t get(Field f) const { return qv::ConstRecord(result_).int32(f); }
    const char *result_;
    int target_kind_;
    int race_date_;
};

} // namespace qv::cond

#endif
