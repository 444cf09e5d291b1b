// The roots of the main program's window tests (header only, tests): the
// demo's root (tools/demo/desk_root.h) made once per test program and
// options, then copied into a scratch folder for each test.
#ifndef QVDESK_TESTS_DESK_ROOT_H
#define QVDESK_TESTS_DESK_ROOT_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "tools/demo/desk_root.h"

#include <filesystem>
#include <map>
#include <string>

namespace qv::test {

using qv::datagen::DeskRootOptions;

// A copy of the root of these options in a new scratch folder (its "root"
// inside; the caller removes the folder); empty with the reason in error.
// The user files are written as the first instance of the viewers, which
// this test program is.
inline std::filesystem::path copy_desk_root(const DeskRootOptions &o, std::string &error)
{
    namespace fs = std::filesystem;
    // The roots made, removed when the program ends.
    static struct Made : std::map<decltype(o.key()), fs::path> {
        ~Made()
        {
            std::error_code ec;
            for (auto &[key, root] : *this)
                fs::remove_all(root.parent_path(), ec);
        }
    } made;
    auto it = made.find(o.key());
    if (it == made.end()) {
        fs::path dir = scratch_dir("deskroot");
        find_prev_wnd(0);
        if (dir.empty() || !qv::datagen::make_desk_root(dir / "root", o, error))
            return {};
        it = made.emplace(o.key(), dir / "root").first;
    }
    fs::path copy = scratch_dir("desk");
    if (copy.empty()) {
        error = "no scratch folder";
        return {};
    }
    fs::copy(it->second, copy / "root", fs::copy_options::recursive);
    return copy;
}

} // namespace qv::test

#endif
