// The database optimiser as seen from the registration manager: the command
// line of qvcompact, its reply on standard output, and the 30-second watch that
// gives up at the second tick that finds the child gone.
#include "qvloader/optimiser.h"

#include "qvloader/loader_texts.h"

namespace qv::loader {

std::vector<std::string> compact_arguments(long window, int message, const std::string &database_path)
{
    return {"-s", "-w", std::to_string(window), "-m", std::to_string(message), database_path};
}

std::string OptimiserWatch::start(long long now_ms)
{
    running_ = true;
    missed_ = false;
    start_ms_ = now_ms;
    return std::string(LoaderTexts::optimise_start());
}

std::string OptimiserWatch::tick(bool child_running, long long now_ms)
{
    if (!child_running) {
        if (missed_)
            return {};
        missed_ = true;
    }
    return LoaderTexts::optimise_running(now_ms - start_ms_);
}

std::string OptimiserWatch::finish(int failed, long long now_ms)
{
    running_ = false;
    long long elapsed = now_ms - start_ms_;
    return failed ? LoaderTexts::optimise_failed(elapsed) : LoaderTexts::optimise_done(elapsed);
}

} // namespace qv::loader
