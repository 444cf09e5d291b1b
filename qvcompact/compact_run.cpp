// One run of the database optimiser without its windows: the switch parser,
// the path check, the question, the compaction, the result box and the reply.
#include "qvcompact/compact_run.h"

#include "qvcompact/compact_texts.h"
#include "platform/compact_reply.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <cstdlib>
#include <cstring>

#include <time.h>

namespace qv::compact {

namespace {

long number(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10); }

// The millisecond clock (<chrono> does not compile as CP932).
long long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

std::string default_database() { return qv::database_dir() + "/zxdba.mdb"; }

CompactCommand parse_command(const std::vector<std::string> &args, const std::string &default_path)
{
    CompactCommand c;
    c.path = default_path;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a.empty() || a[0] != '-')
            break;
        char s = a.size() > 1 ? a[1] : 0;
        if (s == 's') {
            c.silent = true;
        } else if (s == 'w' || s == 'm') {
            // Joined ("-w1234") or the next argument, whatever it is.
            long v = 0;
            if (a.size() > 2)
                v = number(a.substr(2));
            else if (i + 1 < args.size())
                v = number(args[++i]);
            if (s == 'w')
                c.window = v;
            else
                c.message = static_cast<int>(v);
        }
    }
    for (; i < args.size(); ++i) {
        // Held in CP932; a name that does not come back the same is refused.
        std::string cp932 = qv::utf8_to_cp932(args[i]);
        c.path = cp932;
        c.path_ok = cp932.size() < kPathBuffer && qv::cp932_to_utf8(cp932) == args[i];
    }
    return c;
}

int run_compact(const CompactCommand &command, Ui *ui, std::FILE *reply)
{
    bool shown = !command.silent && ui;
    if (shown && !ui->ask_yes_no(CompactTexts::question_caption(),
                                 CompactTexts::question(command.window, command.message, command.path))) {
        ui->inform(CompactTexts::declined_caption(), CompactTexts::declined());
        return 0;
    }
    if (shown) {
        ui->open_processing();
        ui->drain();
    }
    long long start = now_ms();
    bool done = false;
    if (command.path_ok && command.path.size() < kPathBuffer) {
        // QVB_compact takes the path buffer itself; the path fits it whole.
        char buffer[kPathBuffer];
        std::memcpy(buffer, command.path.data(), command.path.size());
        buffer[command.path.size()] = 0;
        done = QVB_compact(buffer) != 0;
    }
    long long elapsed = now_ms() - start;
    if (shown) {
        ui->close_processing();
        ui->drain();
        ui->inform(CompactTexts::result_caption(), CompactTexts::result(done, elapsed));
    }
    if (command.replies() && reply) {
        std::fputs(qv::format_compact_reply(command.message, done ? 0 : 1).c_str(), reply);
        std::fflush(reply);
    }
    return done ? 0 : 1;
}

} // namespace qv::compact
