// The prediction demo on a tiny input: one real race day (when the real data
// is there) and a search of two generations over a few generated races.
#include "platform/tests/scratch_dir.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the demo through the shell on the two folders, asking for a search of two generations, and
// returns everything it printed, errors included. The paths stand in single quotes so that blanks
// in them do not split them into more arguments.
std::string run(const fs::path &real, const fs::path &work, int &status)
{
    // Kept beside the work folder, not in it, so the capture never mixes with what the demo writes
    // there. The shell opens this file before the demo starts, so the parent folder must already
    // exist.
    fs::path out = work.parent_path() / "demo.out";
    std::string command = std::string(QV_PREDICT_DEMO) + " '" + real.string() + "' '" + work.string() + "' 2 24 > '" +
                          out.string() + "' 2>&1";
    // This is the raw result of std::system, not a plain exit code, so callers compare it only
    // with zero.
    status = std::system(command.c_str());
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(QvpredictDemo, TheFavouriteAndATwoGenerationSearchOnATinyInput)
{
    fs::path scratch = qv::test::scratch_dir("predict");
    ASSERT_FALSE(scratch.empty());
    fs::path real = scratch / "tiny_real";
    fs::create_directories(real);
    std::vector<fs::path> days = qv::datagen::real_race_days();
    if (!days.empty())
        fs::copy(days.front(), real / days.front().filename());
    int status = 0;
    std::string out = run(real, scratch / "work", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("generation  1:"), std::string::npos) << out;
    EXPECT_NE(out.find("generation  2:"), std::string::npos) << out;
    // The missing third line shows that the search stops at the number of generations it was
    // given.
    EXPECT_EQ(out.find("generation  3:"), std::string::npos) << out;
    // So small a search may well find nothing, so either ending passes.
    EXPECT_TRUE(out.find("best theory") != std::string::npos || out.find("no theory") != std::string::npos) << out;
    EXPECT_NE(out.find("next:"), std::string::npos) << out;
    if (!days.empty()) {
        // The output is UTF-8; the literals here are CP932.
        EXPECT_NE(out.find(qv::cp932_to_utf8("単勝")), std::string::npos) << out;
        EXPECT_NE(out.find(qv::cp932_to_utf8("回収率")), std::string::npos) << out;
    } else {
        EXPECT_NE(out.find("no real races"), std::string::npos) << out;
    }
    EXPECT_TRUE(fs::exists(scratch / "work" / "data" / "theory_search.dat"));

    int usage = std::system((std::string(QV_PREDICT_DEMO) + " > /dev/null 2>&1").c_str());
    EXPECT_NE(usage, 0) << "no arguments: the usage";
    // A failed EXPECT does not end the test, so the folder is removed after those failures too.
    fs::remove_all(scratch);
}

} // namespace
