// Wildcard matching of CP932 texts: the pattern is translated into a small
// regular expression, compiled into a byte program and run by a backtracking
// matcher. The last pattern and its program are kept, so a keyword tested
// against many texts is compiled once.
#include "qvutil/qvutil.h"
#include "qvutil/wildcard.h"

#include "qvutil/boundary.h"

#include <cstring>
#include <vector>

namespace {

enum Node : unsigned char { kEnd = 0, kByte = 1, kPair = 2, kStart = 3, kEndAnchor = 4, kAny = 5, kRepeat = 6 };

constexpr std::size_t kPatternMax = 511;

char g_kept_pattern[1024];
unsigned char g_kept_program[2048];
int g_compiles = 0;

bool is_lead_byte(unsigned char c) { return qv::cp932_is_lead(c); }
bool is_line_feed(unsigned char c) { return c == 0x0A; }

// Pattern to expression: "^", the pattern with * as ".*", ? as "." and the
// expression's own operators escaped, then "$".
void translate(const unsigned char *p, char *expr)
{
    char *o = expr;
    *o++ = '^';
    while (*p) {
        unsigned char c = *p;
        if (is_lead_byte(c) && qv::cp932_is_trail(p[1])) {
            *o++ = static_cast<char>(p[0]);
            *o++ = static_cast<char>(p[1]);
            p += 2;
        } else if (c == '*') {
            *o++ = '.';
            *o++ = '*';
            ++p;
        } else if (c == '?') {
            *o++ = '.';
            ++p;
        } else if (std::strchr("$+.[]^{}", c)) {
            *o++ = '\\';
            *o++ = static_cast<char>(c);
            ++p;
        } else if (c == '\\' && is_lead_byte(p[1]) && p[2] && qv::cp932_is_trail(p[2])) {
            // A backslash before a double-byte character stands for itself.
            *o++ = '\\';
            *o++ = '\\';
            *o++ = static_cast<char>(p[1]);
            *o++ = static_cast<char>(p[2]);
            p += 3;
        } else if (c == '\\') {
            // A final backslash has nothing to escape: it stands for itself.
            *o++ = '\\';
            *o++ = p[1] ? static_cast<char>(p[1]) : '\\';
            p += p[1] ? 2 : 1;
        } else {
            *o++ = static_cast<char>(c);
            ++p;
        }
    }
    *o++ = '$';
    *o = 0;
}

// The value of the literal item at *i (escapes resolved); leaves *i on the
// item's last byte.
int read_literal(const unsigned char *expr, std::size_t *i)
{
    unsigned char c = expr[*i];
    if (c != '\\')
        return c;
    if (!expr[*i + 1])
        return '\\';
    ++*i;
    switch (expr[*i]) {
    case 'n':
    case 'N':
    case 'r':
    case 'R': return 0x0A;
    case 't':
    case 'T': return 0x09;
    default: return expr[*i];
    }
}

std::size_t node_size(const unsigned char *node)
{
    switch (node[0]) {
    case kByte: return 2;
    case kPair: return 3;
    case kRepeat: return 3 + node_size(node + 3);
    default: return 1;
    }
}

int compile_expression(const unsigned char *expr, unsigned char *prog)
{
    std::size_t out = 0;
    std::size_t last = 0;
    bool have_last = false;
    std::size_t i = 0;
    for (; expr[i]; ++i) {
        unsigned char c = expr[i];
        if (c == '.') {
            last = out;
            have_last = true;
            prog[out++] = kAny;
        } else if (c == '^' && i == 0) {
            last = out;
            have_last = true;
            prog[out++] = kStart;
        } else if (c == '$' && expr[i + 1] == 0) {
            last = out;
            have_last = true;
            prog[out++] = kEndAnchor;
        } else if (c == '*' && i > 0 && have_last) {
            std::memmove(prog + last + 3, prog + last, out - last);
            prog[last] = kRepeat;
            prog[last + 1] = 0;
            prog[last + 2] = 255;
            out += 3;
        } else if (is_lead_byte(c) && expr[i + 1]) {
            last = out;
            have_last = true;
            prog[out++] = kPair;
            prog[out++] = c;
            prog[out++] = expr[++i];
        } else {
            last = out;
            have_last = true;
            int v = read_literal(expr, &i);
            prog[out++] = kByte;
            prog[out++] = static_cast<unsigned char>(v);
        }
    }
    prog[out] = kEnd;
    return expr[i] == 0;
}

bool match_node(const unsigned char *t, int *pos, const unsigned char *node)
{
    const unsigned char c = t[*pos];
    if (c == 0)
        return node[0] == kEndAnchor;
    switch (node[0]) {
    case kByte:
        if (is_line_feed(node[1]) || is_lead_byte(c) || c != node[1])
            return false;
        *pos += 1;
        return true;
    case kPair:
        if (c != node[1] || t[*pos + 1] != node[2])
            return false;
        *pos += 2;
        return true;
    case kStart: return *pos == 0;
    case kEndAnchor: return is_line_feed(c);
    case kAny:
        if (is_line_feed(c))
            return false;
        // A lone lead byte at the very end counts as one character.
        *pos += (is_lead_byte(c) && t[*pos + 1]) ? 2 : 1;
        return true;
    default: return false;
    }
}

int match_from(const unsigned char *t, int pos, const unsigned char *prog)
{
    for (;;) {
        if (prog[0] == kEnd)
            return pos;
        if (prog[0] == kRepeat) {
            const unsigned char *node = prog + 3;
            const unsigned char *rest = node + node_size(node);
            // Back-track over whole characters only: the rest of the program
            // is tried at each character boundary the run passed, never at a
            // trail byte.
            int local[256];
            std::vector<int> more;
            int n = 0;
            auto keep = [&](int p) {
                if (n < 256)
                    local[n] = p;
                else
                    more.push_back(p);
                ++n;
            };
            keep(pos);
            while (t[pos] && match_node(t, &pos, node))
                keep(pos);
            for (int k = n - 1; k >= 0; --k) {
                int at = k < 256 ? local[k] : more[static_cast<std::size_t>(k - 256)];
                int r = match_from(t, at, rest);
                if (r != -1)
                    return r;
            }
            return -1;
        }
        if (!match_node(t, &pos, prog))
            return -1;
        prog += node_size(prog);
    }
}

} // namespace

namespace qv {
int wildcard_compile_count() { return g_compiles; }
} // namespace qv

extern "C" int strcmpw(const char *pattern, const char *text)
{
    return qv::no_throw(
        [&]() -> int {
            if (!pattern || !text || std::strlen(pattern) > kPatternMax)
                return 0;
            if (std::strcmp(pattern, g_kept_pattern) != 0) {
                char expr[2048];
                std::strcpy(g_kept_pattern, pattern);
                translate(reinterpret_cast<const unsigned char *>(pattern), expr);
                compile_expression(reinterpret_cast<const unsigned char *>(expr), g_kept_program);
                ++g_compiles;
            }
            return match_from(reinterpret_cast<const unsigned char *>(text), 0, g_kept_program) != -1;
        },
        0);
}
