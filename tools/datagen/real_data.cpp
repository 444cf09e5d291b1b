// Where the real race data of the tests and the demo lives.
#include "tools/datagen/datagen.h"

#include <algorithm>

namespace qv::datagen {

std::filesystem::path real_data_folder() { return std::filesystem::path(QV_REALDATA_DIR) / "jra-2026"; }

std::vector<std::filesystem::path> real_race_days()
{
    std::vector<std::filesystem::path> days;
    std::error_code ec;
    if (!std::filesystem::is_directory(real_data_folder(), ec))
        return days;
    for (const auto &e : std::filesystem::directory_iterator(real_data_folder(), ec))
        if (e.is_directory())
            days.push_back(e.path());
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace qv::datagen
