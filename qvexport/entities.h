// The entity tables of an export (horses, jockeys, stables, sires): one row
// per code seen among the exported runners, with the totals of those runs.
// Private to qvexport and its tests.
#ifndef QVEXPORT_ENTITIES_H
#define QVEXPORT_ENTITIES_H

#include "qvmodel/objects/ZTidy.h"

#include <functional>
#include <unordered_map>
#include <span>
#include <string>

namespace qv::exporter {

std::span<const ZTidyColumn> horse_columns();
std::span<const ZTidyColumn> jockey_columns();
std::span<const ZTidyColumn> stable_columns();
std::span<const ZTidyColumn> sire_columns();

class Entities {
public:
    // Counts one runner row (ZTidy::runner_columns), in race order.
    void add(const ZTidyRow &runner);
    // Writes the rows of the table of that name ("horses", "jockeys",
    // "stables", "sires") in code order through put; true for another name.
    // False as soon as put fails.
    bool write(const std::string &table, const std::function<bool(const ZTidyRow &)> &put) const;

private:
    struct Totals {
        std::string name, sex, sire, stable;
        int starts = 0, wins = 0, seconds = 0, thirds = 0;
        int first = 0, last = 0;
    };
    std::unordered_map<std::string, Totals> horses_, jockeys_, stables_, sires_;
};

} // namespace qv::exporter

#endif
