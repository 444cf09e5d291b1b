// The launcher's start-up without windows: the target rule, the detached
// start and the run over injected services.
#include "qvsplash/launch.h"

#include "qvsplash/splash_texts.h"

#include <array>
#include <cctype>
#include <cerrno>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::splash {

namespace {

// Turns the launcher's own path and arguments into a Target and decides whether the splash comes
// before the start. make_target fills folder, name and path, and known_kind supplies the kind;
// run_launcher uses that kind to ask the host about a running program, then hands folder and path
// to the Launcher. PosixLauncher does the start in a separate process, so a failed start never
// changes the launcher's result.
bool ends_with_exe(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string_view tail = name.substr(name.size() - 4);
    static constexpr std::string_view exe = ".exe";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != exe[i])
            return false;
    return true;
}

bool equal_no_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string program_folder(std::string_view executable)
{
    std::size_t slash = executable.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(executable.substr(0, slash + 1));
}

int known_kind(std::string_view name)
{
    static constexpr std::array<std::string_view, 5> names = {"qvdesk", "qvloader", "qvtheory", "qvprint", "qvpredict"};
    if (ends_with_exe(name))
        name.remove_suffix(4);
    // The position in names is the kind itself, so the order of the list is fixed by the numbers
    // the host is asked about.
    for (std::size_t k = 0; k < names.size(); ++k)
        if (equal_no_case(name, names[k]))
            return static_cast<int>(k);
    return -1;
}

Target make_target(std::string_view executable, const std::vector<std::string> &args)
{
    Target t;
    t.folder = program_folder(executable);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            t.name += ' ';
        t.name += args[i];
    }
    // Dropped before the test for an empty name, so a lone ".exe" also falls back to "qvdesk".
    if (ends_with_exe(t.name))
        t.name.resize(t.name.size() - 4);
    if (t.name.empty())
        t.name = "qvdesk";
    t.path = t.folder + t.name;
    t.kind = known_kind(t.name);
    return t;
}

void PosixLauncher::start(const std::string &folder, const std::string &path)
{
    pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // _exit ends the forked copy without running the exit handlers or flushing the stdio
            // buffers it inherited from the launcher.
            if (!folder.empty() && chdir(folder.c_str()) != 0)
                _exit(127);
            char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
            execv(path.c_str(), argv);
            _exit(127);
        }
        // The middle process ends at once, so the wait below is short and the grandchild is left
        // to be reaped by another process.
        _exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait; only EINTR repeats it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

int run_launcher(const Target &target, SplashHost &host, Launcher &launcher)
{
    if (target.kind >= 0 && host.running(target.kind)) {
        launcher.start(target.folder, target.path);
        return 0;
    }
    SplashEnd end = host.show(target.folder + std::string(kPictureName));
    if (end == SplashEnd::cancelled) {
        host.inform(SplashTexts::cancelled_caption(), SplashTexts::cancelled());
        return 0;
    }
    // Both done and not_shown come here: a picture that cannot be shown does not stop the start.
    launcher.start(target.folder, target.path);
    return 0;
}

} // namespace qv::splash
