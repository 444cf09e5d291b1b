// The runner results of the real race days, registered through the importer.
#ifndef QVBASE_TESTS_REAL_RUNS_H
#define QVBASE_TESTS_REAL_RUNS_H

#include "tools/datagen/datagen.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace qv::test {

// Registers the runner results (kind 8) of every real race day that has
// them and commits; the days registered, none without the real data.
inline std::vector<std::filesystem::path> register_real_runs()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> days;
    for (const fs::path &day : qv::datagen::real_race_days())
        if (fs::exists(day / "zol_sei2.qv2"))
            days.push_back(day);
    for (const fs::path &d : days)
        EXPECT_EQ(QVB_register(8, (d / "zol_sei2.qv2").string().c_str(), nullptr, nullptr), 0) << d;
    QVB_commit(1);
    return days;
}

} // namespace qv::test

#endif
