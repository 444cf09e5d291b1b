// One run of the database optimiser without its windows: the switch parser,
// the path check, the question, the compaction with QVB_compact, the result
// box and the reply line. The windows come in through Ui, so that the
// program shows Qt boxes and tests answer them; a silent run touches no Ui.
// Private to qvcompact and its tests.
#ifndef QVCOMPACT_COMPACT_RUN_H
#define QVCOMPACT_COMPACT_RUN_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv::compact {

// The path buffer of the optimiser: a path must fit it with its terminator.
inline constexpr std::size_t kPathBuffer = 1024;

struct CompactCommand {
    long window = 0;     // -w: the starter to reply to (0: none)
    int message = 0;     // -m: the reply's message number (0: none)
    bool silent = false; // -s: no question, no window, no box
    std::string path;    // CP932
    // False when the path given on the command line cannot be held as it
    // is (longer than the buffer, or a name CP932 cannot spell): it is then
    // refused, never cut or changed into another file's name.
    bool path_ok = true;

    bool replies() const { return window != 0 && message != 0; }
};

// The default database: qv::database_dir()/zxdba.mdb (CP932).
std::string default_database();

// Parses the arguments after the program name, as the OS gives them (file
// names in UTF-8): "-s" silent; "-w" and "-m" with their number joined or as
// the next argument (read as strtol reads a decimal number: not a number is
// 0); any other "-..." ignored; the first argument that does not begin with
// "-" and every one after it are the path in turn, so the last one wins.
CompactCommand parse_command(const std::vector<std::string> &args, const std::string &default_path);

// What a run needs of the windows. Called only when the run is not silent.
class Ui {
public:
    virtual ~Ui() = default;
    // A Yes/No question with the question icon: true for Yes.
    virtual bool ask_yes_no(std::string_view caption, std::string_view text) = 0;
    // A box with the information icon.
    virtual void inform(std::string_view caption, std::string_view text) = 0;
    // The processing window: shown before the compaction, closed after it.
    virtual void open_processing() = 0;
    virtual void close_processing() = 0;
    // Lets the windows paint what is waiting (before and after the compaction).
    virtual void drain() = 0;
};

// Runs the command: unless silent asks first ("No" ends it with 0 and
// nothing done), compacts, unless silent shows the result, and when both the
// window and the message are set writes the reply line to `reply` and
// flushes it. `ui` may be null for a silent run. Returns the exit code: 1
// after a failed compaction (a refused path included), else 0.
int run_compact(const CompactCommand &command, Ui *ui, std::FILE *reply);

} // namespace qv::compact

#endif
