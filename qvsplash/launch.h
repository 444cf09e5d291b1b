// The launcher's start-up without windows: the program folder and the
// target from the command line, the five known programs, the detached start
// with an argument vector (no shell), and the run that decides between the
// splash, the start at once and the cancelled start over injected services.
// Plain C++, no Qt.
// Private to qvsplash and its tests.
#ifndef QVSPLASH_LAUNCH_H
#define QVSPLASH_LAUNCH_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::splash {

// The picture shown, looked for in the program folder.
inline constexpr std::string_view kPictureName = "qvscope.bmp";

struct Target {
    std::string folder; // the launcher's folder with a trailing "/", or ""
    std::string name;   // the command line, a trailing ".exe" dropped
    std::string path;   // folder + name
    int kind = -1;      // 0 to 4 for the known programs, else -1
};

// The folder of the launcher's executable with its trailing "/" (empty when
// the path holds no "/").
std::string program_folder(std::string_view executable);
// The program kind of a name, compared without regard to case, a trailing
// ".exe" ignored: 0 qvdesk, 1 qvloader, 2 qvtheory, 3 qvprint, 4 qvpredict;
// -1 for any other name.
int known_kind(std::string_view name);
// The target of a command line: the arguments after the program's name
// joined by blanks, a trailing ".exe" (any case) dropped; "qvdesk" when
// there are none.
Target make_target(std::string_view executable, const std::vector<std::string> &args);

// Starts a program; failures are not reported.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the file at path with the argument vector {path}, folder as the
    // working folder, detached from this process.
    virtual void start(const std::string &folder, const std::string &path) = 0;
};

// fork, setsid and a second fork, so that the started program outlives the
// launcher and leaves no zombie; execv, never a shell.
class PosixLauncher : public Launcher {
public:
    void start(const std::string &folder, const std::string &path) override;
};

enum class SplashEnd {
    not_shown, // no picture (missing or unreadable) or no window
    done,      // shown to the end, or ended early by a left click or Escape
    cancelled, // a right click
};

// What the run needs of the desktop.
class SplashHost {
public:
    virtual ~SplashHost() = default;
    // find_wnd: whether a program of the kind runs.
    virtual bool running(int kind) = 0;
    // Shows the splash of the picture file until it ends.
    virtual SplashEnd show(const std::string &picture_path) = 0;
    // The information box.
    virtual void inform(std::string_view caption, std::string_view text) = 0;
};

// The launcher's run: a known program that runs is started at once; else
// the splash, then the start, or after a right click the box
// "起動はキャンセルされました。" and no start. Always 0.
int run_launcher(const Target &target, SplashHost &host, Launcher &launcher);

} // namespace qv::splash

#endif
