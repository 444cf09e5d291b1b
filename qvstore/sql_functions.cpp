// like, mid and clng for the engine, with Access semantics on CP932 bytes.
#include "qvstore/sql_functions.h"

#include "qvutil/qvutil.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace qv::store {

namespace {

// Supplies the like, mid and clng that adapted statements call in SQLite, working on CP932 bytes.
// register_sql_functions ties the callbacks to a connection; a callback settles NULL and bad
// arguments, then hands the bytes or numbers to a plain function that knows nothing of SQLite. The
// like matcher steps by whole characters, while mid counts bytes. A number outside the int range
// or a bad Mid position ends as an SQL error.
std::size_t char_len(std::string_view s, std::size_t i)
{
    return qv::cp932_char_len(s.data() + i, s.data() + s.size());
}

// For single-byte characters only: the second byte of a double-byte character can have the value
// of a letter, and folding it would make different characters equal.
unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool same_char(std::string_view a, std::size_t ai, std::size_t alen, std::string_view b, std::size_t bi,
               std::size_t blen)
{
    if (alen != blen)
        return false;
    if (alen == 1)
        return fold(static_cast<unsigned char>(a[ai])) == fold(static_cast<unsigned char>(b[bi]));
    // Double-byte characters have to agree byte for byte, so full-width a and A stay different.
    return a.compare(ai, alen, b, bi, blen) == 0;
}

bool is_escape_at(std::string_view pattern, std::size_t p, std::size_t lp, std::string_view escape)
{
    // An empty escape means that the pattern has none.
    return !escape.empty() && lp == escape.size() && pattern.compare(p, lp, escape) == 0;
}

// The length of the character inside a class of one character, "[c]", at p;
// 0 when no such class stands there.
std::size_t one_char_class(std::string_view pattern, std::size_t p)
{
    // p must lie inside the pattern. [%] gives 1, while [ab] or an unclosed [ gives 0, and the
    // matcher then takes the [ as an ordinary character.
    if (pattern[p] != '[' || p + 1 >= pattern.size())
        return 0;
    std::size_t n = char_len(pattern, p + 1);
    return p + 1 + n < pattern.size() && pattern[p + 1 + n] == ']' ? n : 0;
}

} // namespace

// Goes back only to the latest %: star_p is the place after it and star_t the end of the text it
// covers so far. Each failure lets it cover one more character. %12 against 112 matches the first
// 1, fails on 2 against 1, lets % cover that 1 and then matches 12.
bool cp932_like(std::string_view pattern, std::string_view text, std::string_view escape)
{
    const std::size_t npos = std::string_view::npos;
    std::size_t p = 0, t = 0;
    std::size_t star_p = npos, star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            std::size_t lp = char_len(pattern, p);
            std::size_t lt = char_len(text, t);
            // Tested before the wildcards, so that an escaped % or _ is compared as a plain
            // character.
            if (is_escape_at(pattern, p, lp, escape)) {
                std::size_t q = p + lp;
                if (q >= pattern.size())
                    return false;
                std::size_t lq = char_len(pattern, q);
                if (same_char(pattern, q, lq, text, t, lt)) {
                    p = q + lq;
                    t += lt;
                    continue;
                }
            } else if (lp == 1 && pattern[p] == '%') {
                star_p = ++p;
                star_t = t;
                continue;
            } else if (lp == 1 && pattern[p] == '_') {
                ++p;
                t += lt;
                continue;
            } else if (std::size_t lc = lp == 1 ? one_char_class(pattern, p) : 0) {
                // "[%]", "[_]", "[[]": the one character, taken literally.
                if (same_char(pattern, p + 1, lc, text, t, lt)) {
                    p += lc + 2;
                    t += lt;
                    continue;
                }
            } else if (same_char(pattern, p, lp, text, t, lt)) {
                p += lp;
                t += lt;
                continue;
            }
        }
        // Also reached when the pattern is used up but text is left; without a % to widen, the
        // match has failed.
        if (star_p == npos)
            return false;
        star_t += char_len(text, star_t);
        t = star_t;
        p = star_p;
    }
    // The text is used up, so only unescaped % signs may remain, each standing for an empty text.
    // This is how 12% matches 12 itself.
    while (p < pattern.size() && pattern[p] == '%' && !is_escape_at(pattern, p, 1, escape))
        ++p;
    return p == pattern.size();
}

// Steps by whole characters, as changing a second byte that looks like a small letter would give
// another character.
std::string upper_ascii(std::string_view text)
{
    std::string u(text);
    for (std::size_t i = 0; i < u.size();) {
        std::size_t n = char_len(u, i);
        if (n == 1 && u[i] >= 'a' && u[i] <= 'z')
            u[i] = static_cast<char>(u[i] - 'a' + 'A');
        i += n;
    }
    return u;
}

// start is a byte position counted from 1, and a negative length means the rest. For 20240105 with
// start 5 and length 2, from is 4, n drops from 4 to 2 and the result is 01. A start past the end
// gives an empty text.
std::string access_mid(std::string_view text, long long start, long long length)
{
    if (start < 1 || static_cast<unsigned long long>(start) > text.size())
        return {};
    std::size_t from = static_cast<std::size_t>(start - 1);
    std::size_t n = text.size() - from;
    if (length >= 0 && static_cast<unsigned long long>(length) < n)
        n = static_cast<std::size_t>(length);
    return std::string(text.substr(from, n));
}

bool access_clng_number(double value, int *out)
{
    double r = std::nearbyint(value); // the default rounding: half to even
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The negated test also
    // refuses NaN, which fails both comparisons.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        return false;
    *out = static_cast<int>(r);
    return true;
}

// Text after the number is ignored: 12.5kg gives 12, the half going to the even side. Exponents
// are not read, so 1e3 gives 1.
bool access_clng_text(std::string_view text, int *out)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // The leading number: sign, digits, a fraction.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number += text[i++];
            ++digits;
        }
    }
    // Text without a leading number, a lone sign or dot included, counts as 0 and is no error.
    if (digits == 0) {
        *out = 0;
        return true;
    }
    return access_clng_number(std::strtod(number.c_str(), nullptr), out);
}

namespace {

std::string_view value_text(sqlite3_value *v)
{
    // Fetched before the length, because this call may convert the value and the length must be
    // that of the converted text.
    const unsigned char *t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v)) : std::string_view();
}

void like_function(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    // SQLite passes X LIKE Y as like(Y, X), so the pattern comes first.
    std::string pattern(value_text(argv[0]));
    std::string text(value_text(argv[1]));
    std::string escape;
    if (argc == 3) {
        escape = std::string(value_text(argv[2]));
        if (escape.empty() || char_len(escape, 0) != escape.size())
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    sqlite3_result_int(ctx, cp932_like(pattern, text, escape) ? 1 : 0);
}

void mid_function(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    long long start = sqlite3_value_int64(argv[1]);
    // -1 asks access_mid for the rest of the text; a negative length given in the statement is
    // refused below.
    long long length = argc == 3 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc == 3 && length < 0))
        return sqlite3_result_error(ctx, "Mid: invalid start or length", -1);
    std::string text(value_text(argv[0]));
    std::string part = access_mid(text, start, length);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as part is gone once this function returns.
    sqlite3_result_text(ctx, part.data(), static_cast<int>(part.size()), SQLITE_TRANSIENT);
}

void clng_function(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int out = 0;
    bool ok = true;
    switch (sqlite3_value_type(argv[0])) {
    // NULL becomes 0 here, whereas like and mid return NULL.
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        out = static_cast<int>(v);
        break;
    }
    case SQLITE_FLOAT: ok = access_clng_number(sqlite3_value_double(argv[0]), &out); break;
    default: ok = access_clng_text(value_text(argv[0]), &out); break;
    }
    if (!ok)
        return sqlite3_result_error(ctx, "CLng: overflow", -1);
    sqlite3_result_int(ctx, out);
}

} // namespace

// Functions belong to one connection, so each connection that runs adapted statements needs this
// call. Replacing like also stops SQLite from using an index for LIKE by itself, which is why
// adapt_access_sql writes prefix patterns as ranges.
int register_sql_functions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    } fns[] = {
        {"like", 2, like_function}, {"like", 3, like_function}, {"mid", 2, mid_function},
        {"mid", 3, mid_function},   {"clng", 1, clng_function},
    };
    for (const Fn &f : fns) {
        // The first failure ends the loop, and functions registered before it stay in place.
        int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace qv::store
