// The notice and the archive lists of the settings text, and the settings
// URL of the next connect.
#include "qvfetch/settei.h"
#include "qvfetch/state.h"

#include <cstring>

using namespace qv::fetch;

namespace {

constexpr std::size_t max_settings_url = 1023;

// The order of the checks decides which error is stored: kind 0 is a wrong argument even when
// disconnected, while kind 17 gives ZAD_ERR_KIND only once connected and with a usable count. Null
// rows skip the count check, since they only ask for the number.
int list_files(int kind, ZAD_FILEREC *rows, int count, bool newest)
{
    if (kind == 0) {
        set_error(ZAD_ERR_ARGUMENT);
        return -1;
    }
    if (!state().connected || !state().settings_text) {
        set_error(ZAD_ERR_NOT_CONNECTED);
        return -1;
    }
    if (rows && count <= 0) {
        set_error(ZAD_ERR_MEMORY);
        return 0;
    }
    if (!kind_header(kind)) {
        set_error(ZAD_ERR_KIND);
        return -1;
    }
    // Needs a known kind and, with rows, a count of at least 1; the checks above ensure both.
    return list_archives(*state().settings_text, kind, is_member(), newest, rows, count);
}

} // namespace

extern "C" {

int ZAD_GetZOLInformation(char *buffer, int size)
{
    return guarded(
        [&] {
            if (!state().connected || !state().settings_text) {
                set_error(ZAD_ERR_NOT_CONNECTED);
                return -1;
            }
            // Tested before size, so a null buffer with size 0 asks for the length and is no
            // error.
            if (!buffer)
                return notice_length(*state().settings_text);
            if (size <= 0) {
                set_error(ZAD_ERR_MEMORY);
                return 0;
            }
            return copy_notice(*state().settings_text, buffer, size);
        },
        -1);
}

int ZAD_GetFileName_New(int kind, ZAD_FILEREC *rows, int count)
{
    return guarded([&] { return list_files(kind, rows, count, true); }, -1);
}

int ZAD_GetFileName_All(int kind, ZAD_FILEREC *rows, int count)
{
    return guarded([&] { return list_files(kind, rows, count, false); }, -1);
}

void ZAD_SetSetteiText(const char *url)
{
    bool done = guarded(
        [&] {
            // The limit leaves out the terminator: 1023 bytes pass, 1024 are refused and the
            // earlier URL stays in force. The caller sees a refusal only through the last error.
            if (!url || std::strlen(url) > max_settings_url) {
                set_error(ZAD_ERR_ARGUMENT);
                return true;
            }
            state().settings_url = url;
            return true;
        },
        false);
    (void)done;
}

} // extern "C"
