// Command strings: "name=value&name=value" parsed into 256-byte slots.
#include "qvutil/qvutil.h"

#include "qvutil/boundary.h"

#include <cctype>
#include <cstring>
#include <string>

extern "C" {

// Cuts a command at '&' into items and each item at '=' into name and value, and stores them in
// the caller's table, the value QV_CMD_NAME bytes into its slot. perse_command cuts with
// splitword, which moves the rest of the text to the front, and finds repeated names with
// get_command_val. Names are stored in upper case but compared exactly, so a lookup must ask in
// upper case. URL escapes are not decoded by the parse.
void splitword(char *word, char *text, char delimiter)
{
    char *start = text;
    while (*start == ' ')
        ++start;
    char *p = start;
    char *w = word;
    while (*p && *p != delimiter)
        *w++ = *p++;
    *w = 0;
    if (*p == delimiter)
        ++p;
    while (*p == ' ')
        ++p;
    // The blanks skipped before the word stay in front of the rest.
    std::memmove(start, p, std::strlen(p) + 1);
}

// The result points into the table itself, which lets perse_command append to a value in place.
char *get_command_val(char *table, const char *name, int count)
{
    if (!table || !name)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        char *slot = table + static_cast<std::size_t>(i) * QV_CMD_SLOT;
        if (std::strcmp(slot, name) == 0)
            return slot + QV_CMD_NAME;
    }
    return nullptr;
}

int perse_command(char *table, const char *command, int max_slots)
{
    return qv::no_throw(
        [&]() -> int {
            if (!command)
                return 0;
            if (!table || max_slots < 0)
                return -1;
            // Leading blanks would stay in front of the rest at every cut and never
            // be consumed; after the first cut the rest never starts with a blank.
            while (*command == ' ')
                ++command;
            std::string work(command);
            // A word is never longer than the text it is cut from, so buffers of the whole
            // command's size hold any cut.
            std::string item(work.size() + 1, '\0');
            std::string name(work.size() + 1, '\0');
            int used = 0;
            while (work[0]) {
                splitword(item.data(), work.data(), '&');
                work.resize(std::strlen(work.c_str()));
                // The limit covers name and value together, so the name is sure to fit its part of
                // the slot. Slots filled before a failure stay written.
                if (std::strlen(item.c_str()) >= QV_CMD_NAME)
                    return -1;
                splitword(name.data(), item.data(), '=');
                for (char *c = name.data(); *c; ++c)
                    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
                const char *value = item.c_str();
                std::size_t vlen = std::strlen(value);
                // Only the slots filled so far are searched, since the later ones are not set yet.
                char *found = get_command_val(table, name.c_str(), used);
                if (found) {
                    std::size_t have = std::strlen(found);
                    // The extra 1 is the colon, and >= keeps a byte for the terminator: "a=1&A=2"
                    // gives one slot A holding "1:2".
                    if (have + 1 + vlen >= QV_CMD_VALUE)
                        return -1;
                    found[have] = ':';
                    std::memcpy(found + have + 1, value, vlen + 1);
                } else {
                    if (used >= max_slots)
                        return -1;
                    char *slot = table + static_cast<std::size_t>(used) * QV_CMD_SLOT;
                    std::memset(slot, 0, QV_CMD_SLOT);
                    std::strcpy(slot, name.c_str());
                    std::memcpy(slot + QV_CMD_NAME, value, vlen + 1);
                    ++used;
                }
            }
            return used;
        },
        -1);
}

// Both characters must be hex digits, in either case: "4a" gives 16 * 4 + 10 = 74.
char x2c(const char *hex)
{
    auto digit = [](unsigned char c) { return c <= 64 ? c - '0' : (c & ~0x20) - 55; };
    return static_cast<char>(16 * digit(static_cast<unsigned char>(hex[0])) +
                             digit(static_cast<unsigned char>(hex[1])));
}

// Decoding in place works because the output never gets ahead of the input: "%41+b" becomes "A b".
void unescape_url(char *text)
{
    char *in = text;
    char *out = text;
    while (*in) {
        if (*in == '%' && in[1] && in[2]) {
            *out++ = x2c(in + 1);
            in += 3;
        } else if (*in == '%') {
            // Too short to be an escape: kept as it stands.
            *out++ = *in++;
        } else {
            *out++ = *in == '+' ? ' ' : *in;
            ++in;
        }
    }
    *out = 0;
}

} // extern "C"
