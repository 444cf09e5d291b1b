// The exported conversions, over the library's own: each writes into the
// caller's buffer of out_size bytes or fails when it is too small.
#include "qvmail/encoded_word.h"
#include "qvmail/jis.h"
#include "qvmail/mail_state.h"

#include "qvutil/boundary.h"

#include <cstring>
#include <string>

namespace qv::mail {

namespace {

// Copies text into out (with a terminator when terminate): 0, or with a
// null out the size needed; -1 (100005) when out_size is too small.
int deliver(const std::string &text, char *out, int out_size, bool terminate, int success)
{
    std::size_t needed = text.size() + (terminate ? 1 : 0);
    if (!out)
        return static_cast<int>(needed);
    if (out_size < 0 || static_cast<std::size_t>(out_size) < needed) {
        if (out_size > 0)
            out[0] = 0;
        return fail(MAIL_ERR_ARGUMENT, -1);
    }
    std::memcpy(out, text.data(), text.size());
    if (terminate)
        out[text.size()] = 0;
    return success;
}

template <class F> int convert(const char *in, char *out, int out_size, F f)
{
    if (!in)
        return fail(MAIL_ERR_ARGUMENT, -1);
    int result = qv::no_throw([&] { return f(std::string_view(in)); }, -2);
    return result == -2 ? fail(MAIL_ERR_MEMORY, -1) : result;
}

} // namespace

} // namespace qv::mail

using qv::mail::deliver;

int SJisToJis(const char *sjis, char *out, int out_size)
{
    return qv::mail::convert(sjis, out, out_size, [&](std::string_view in) {
        return deliver(qv::mail::sjis_to_jis(in), out, out_size, true, 0);
    });
}

int JisToSJis(const char *jis, char *out, int out_size)
{
    return qv::mail::convert(jis, out, out_size, [&](std::string_view in) {
        return deliver(qv::mail::jis_to_sjis(in), out, out_size, true, 0);
    });
}

int jisencode(const char *jis, char *out, int out_size)
{
    return qv::mail::convert(jis, out, out_size, [&](std::string_view in) {
        return deliver(qv::mail::encoded_word(in), out, out_size, true, 0);
    });
}

int jisdecode(const char *base64, char *out, int out_size)
{
    return qv::mail::convert(base64, out, out_size, [&](std::string_view in) {
        std::string bytes;
        if (!qv::mail::base64_decode(in, bytes))
            return qv::mail::fail(MAIL_ERR_ARGUMENT, -1);
        return deliver(bytes, out, out_size, false, static_cast<int>(bytes.size()));
    });
}
