// make_season: writes the data files of a synthetic season, for the demo and
// for hand-run benchmarks.
//
//   make_season --out DIR [--seed N] [--year Y] [--days D] [--meetings M]
//               [--races R] [--per-day] [--kinds 5,12,...]
//   make_season --layouts-md     prints the layout tables of docs/records.md
#include "tools/datagen/datagen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Returns the exit status 2 for main to pass on, which keeps a wrong command line apart from a
// failed run (1).
int usage()
{
    std::fprintf(stderr, "usage: make_season --out DIR [--seed N] [--year Y] [--days D] [--meetings M]\n"
                         "                   [--races R] [--per-day] [--kinds 5,12,...]\n"
                         "       make_season --layouts-md\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace qv::datagen;
    SeasonOptions o;
    SeasonFileOptions f;
    std::string out;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            // Takes the argument after the option and moves i onto it, so that the loop does not
            // read it as an option. Each option must call it at most once.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            // Answered at once: arguments after it are not looked at, and --out is not needed.
            if (a == "--layouts-md") {
                std::fputs(layouts_markdown().c_str(), stdout);
                return 0;
            } else if (a == "--out")
                out = value();
            else if (a == "--seed")
                o.seed = std::stoull(value());
            else if (a == "--year")
                o.year = std::stoi(value());
            else if (a == "--days")
                o.race_days = std::stoi(value());
            else if (a == "--meetings")
                o.meetings_per_day = std::stoi(value());
            else if (a == "--races")
                o.races_per_meeting = std::stoi(value());
            else if (a == "--per-day")
                f.per_day = true;
            else if (a == "--kinds") {
                std::string list = value();
                // Runs while at <= size, so an empty item is met as well and std::stoi throws on
                // it. For "5,12": the comma at 1 gives 5 and at = 2; then no comma is found, the
                // rest gives 12, and at = 5 ends the loop.
                for (std::size_t at = 0; at <= list.size();) {
                    std::size_t comma = list.find(',', at);
                    f.kinds.push_back(std::stoi(list.substr(at, comma - at)));
                    at = comma == std::string::npos ? list.size() + 1 : comma + 1;
                }
            } else
                return usage();
        }
        if (out.empty())
            return usage();
        // The whole season is made in memory first, so options that make_season refuses end the
        // run before write_season is called.
        Season s = make_season(o);
        std::vector<std::string> files = write_season(s, out, f);
        std::printf("%zu race days, %zu races, %zu runners, %zu horses; %zu files in %s\n", s.days.size(),
                    s.races.size(), s.runner_count(), s.horses.size(), files.size(), out.c_str());
        return 0;
    } catch (const std::exception &e) {
        // Reached by a missing value, a number that does not parse or is out of range, refused
        // options and failed writes alike.
        std::fprintf(stderr, "make_season: %s\n", e.what());
        return 1;
    }
}
