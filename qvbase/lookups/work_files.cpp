// Deletes the work files ("wrk*.*") that programs leave in the user data
// folder.
#include "qvbase/qvbase.h"
#include "qvutil/boundary.h"

#include <filesystem>
#include <string>
#include <vector>

extern "C" {

int del_work_files()
{
    return qv::no_throw(
        [&]() -> int {
            std::string folder = get_data_path();
            // Without a data folder the search would run in the current directory.
            if (folder.empty())
                return -1;
            namespace fs = std::filesystem;
            std::error_code ec;
            fs::directory_iterator it(qv::native_path(folder), ec);
            if (ec)
                return -1;
            std::vector<fs::path> work_files;
            bool found = false;
            for (; it != fs::directory_iterator(); it.increment(ec)) {
                if (ec)
                    break;
                std::string name = it->path().filename().string();
                // File names compare without case, as the original platform did.
                if (name.size() < 3 || (name[0] | 0x20) != 'w' || (name[1] | 0x20) != 'r' || (name[2] | 0x20) != 'k')
                    continue;
                found = true;
                // Only regular files go; a folder or a link named like a work file stays.
                if (it->symlink_status(ec).type() == fs::file_type::regular)
                    work_files.push_back(it->path());
            }
            if (!found)
                return -1;
            for (const fs::path &p : work_files)
                fs::remove(p, ec); // a file that cannot be deleted stays, as before
            return 1;
        },
        -1);
}

} // extern "C"
