// The cut of a converted body into parts. Each part begins where the
// previous one ended; a part that continues a two-byte run begins with
// ESC $ B and so has 3 bytes less room.
#include "qvmail/split.h"

#include "qvmail/jis.h"
#include "qvmail/qvmail.h"

namespace qv::mail {

namespace {

// Where one part ends: `take` bytes of the rest, closed with ESC ( B when
// the next part continues the run.
struct Cut {
    long take = 0;
    bool continues_run = false;
    bool last = false;
};

bool at(std::string_view rest, long i, std::string_view seq) { return rest.substr(i).starts_with(seq); }

Cut find_cut(std::string_view rest, long room, bool continuing)
{
    const long n = static_cast<long>(rest.size());
    bool in_run = continuing;
    long run_start = 0;
    long i = 0;
    while (i < room) {
        if (i >= n)
            return {n, false, true};
        if (at(rest, i, esc_kanji)) {
            // Too little room for the sequence, one character and the
            // closing sequence: the run starts in the next part.
            if (room - i < 8)
                return {i, false, false};
            in_run = true;
            run_start = i + 3;
            i += 3;
            continue;
        }
        if (at(rest, i, esc_ascii)) {
            // No room for the closing sequence: the run's last character
            // moves to the next part, which continues the run.
            if (room - i < 3)
                return {i - 2, true, false};
            in_run = false;
            i += 3;
            continue;
        }
        if (rest[i] == '\r' && i + 1 < n && rest[i + 1] == '\n') {
            if (i + 2 > room)
                return {i, false, false};
            i += 2;
            continue;
        }
        i++;
    }
    if (!in_run)
        return {room, false, false};
    // Back to the last whole character that leaves room for ESC ( B.
    return {room - ((room - run_start) % 2 == 0 ? 4 : 3), true, false};
}

} // namespace

int split_body(std::string_view body, int max_bytes, std::vector<std::string> &parts)
{
    parts.clear();
    std::size_t pos = 0;
    bool continuing = false;
    while (pos < body.size()) {
        if (parts.size() == max_parts)
            return MAIL_ERR_TOO_MANY_PARTS;
        std::string_view rest = body.substr(pos);
        if (!continuing && rest.size() <= static_cast<std::size_t>(max_bytes)) {
            parts.emplace_back(rest);
            break;
        }
        long room = max_bytes - (continuing ? 3 : 0);
        Cut cut = find_cut(rest, room, continuing);
        if (cut.take <= 0 || (continuing && room < 5 && cut.continues_run))
            return MAIL_ERR_SPLIT;
        std::string part;
        if (continuing)
            part += esc_kanji;
        part += rest.substr(0, static_cast<std::size_t>(cut.take));
        if (cut.continues_run)
            part += esc_ascii;
        parts.push_back(std::move(part));
        pos += static_cast<std::size_t>(cut.take);
        continuing = cut.continues_run;
        if (cut.last)
            break;
    }
    return 0;
}

} // namespace qv::mail
