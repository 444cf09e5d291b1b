// qvsplash: the splash launcher. Shows qvscope.bmp from its own folder,
// fading in over the screen behind it, then starts the program its command
// line names from that folder (qvdesk by default); a known program that
// already runs is started at once. ASCII only (Qt); its texts come from
// SplashTexts.
#include "qvsplash/launch.h"
#include "qvsplash/splash_window.h"
#include "qvbase/qvbase.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Without any display there is nothing to show: the target starts at once.
class NoDisplayHost : public qv::splash::SplashHost {
public:
    bool running(int kind) override { return find_wnd(kind) == 1; }
    qv::splash::SplashEnd show(const std::string &) override { return qv::splash::SplashEnd::not_shown; }
    void inform(std::string_view, std::string_view) override {}
};

std::string own_executable(const char *argv0)
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return std::string(buffer, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    qv::splash::Target target = qv::splash::make_target(own_executable(argv[0]), args);
    qv::splash::PosixLauncher launcher;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        NoDisplayHost host;
        return qv::splash::run_launcher(target, host, launcher);
    }
    QApplication app(argc, argv);
    qv::splash::QtSplashHost host;
    return qv::splash::run_launcher(target, host, launcher);
}
