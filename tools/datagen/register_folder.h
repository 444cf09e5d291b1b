// Registering generated data files as the registration manager does, for the
// demo and the benchmarks (header only: its users link qvstore as well as
// qvdatagen; not part of the product).
#ifndef TOOLS_DATAGEN_REGISTER_FOLDER_H
#define TOOLS_DATAGEN_REGISTER_FOLDER_H

#include "tools/datagen/datagen.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include <time.h>

namespace qv::datagen {

// Registers the data files of one folder kind by kind, in the order of
// kind_writers (the horse file twice: horses, then their past runs); in one
// transaction when it is an archive. after(kind, seconds) hears of each file
// registered. False at the first file that fails: its error on standard
// error, an open archive rolled back.
inline bool register_folder(const std::filesystem::path &dir, bool archive,
                            const std::function<void(int kind, double seconds)> &after = {})
{
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
    };
    if (archive && QVB_begin_archive() != 0) {
        std::fprintf(stderr, "cannot register %s: %s\n", dir.c_str(),
                     qv::cp932_to_utf8(QVB_GetLastErrorText()).c_str());
        return false;
    }
    for (const KindWriter &w : kind_writers()) {
        std::filesystem::path p = dir / w.member;
        if (!std::filesystem::exists(p))
            continue;
        for (int kind : {w.kind, w.kind == QVB_DATA_HORSE ? QVB_DATA_HORSE_PAST_RUNS : -1}) {
            if (kind < 0)
                continue;
            const double start = now();
            if (QVB_register(kind, p.c_str(), nullptr, nullptr) != 0) {
                std::fprintf(stderr, "import of %s (kind %d) failed: %s\n", p.c_str(), kind,
                             qv::cp932_to_utf8(QVB_GetLastErrorText()).c_str());
                if (archive)
                    QVB_end_archive(0);
                return false;
            }
            if (after)
                after(kind, now() - start);
        }
    }
    return !archive || QVB_end_archive(1) == 0;
}

} // namespace qv::datagen

#endif
