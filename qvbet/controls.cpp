// Typing, clicking and answering: what the automation does to a window once
// it has found it.
#include "qvbet/terminal.h"

#include <utility>

namespace qv::bet {

std::intptr_t send_chars(WindowId w, const char *text)
{
    std::intptr_t result = 0;
    for (const char *p = text ? text : ""; *p; ++p)
        result = desktop().send(w, {WM_CHAR, static_cast<unsigned char>(*p), 0, {}});
    return result;
}

std::intptr_t answer_box(WindowId w, int button_id)
{
    return desktop().send(w, {WM_COMMAND, static_cast<std::uintptr_t>(button_id) & 0xFFFF, 0, {}});
}

int click_button(WindowId parent, const char *caption, bool synchronous, std::int64_t timeout)
{
    if (!caption)
        return -2;
    PatChildSearch search{};
    bool seen = wait_for(timeout, [&] {
        search = child_block(parent, nullptr, caption, 1);
        child_search(search);
        return search.found >= 1;
    });
    if (!seen)
        return -2;
    Desktop &d = desktop();
    WindowId button = search.handles[0];
    if (!d.is_enabled(button))
        return -3;
    // The newer terminal gets every click posted.
    if (synchronous && !variant().newer)
        d.send(button, {BM_CLICK, 0, 0, {}});
    else
        d.post(button, {BM_CLICK, 0, 0, {}});
    return 0;
}

int click_ok(WindowId w, bool synchronous, std::int64_t timeout)
{
    return click_button(w, variant().ok_caption, synchronous, timeout);
}

int login(WindowId w, const char *member, const char *password, std::int64_t timeout)
{
    if (timeout < 0)
        return -1;
    Desktop &d = desktop();
    // The member number and the password go only into a window of the
    // terminal this library started, never into a look-alike.
    if (!started_process() || d.process_of(w) != started_process())
        return -1;
    // Exactly two fields: a third one means the window is not ready yet.
    PatChildSearch search{};
    wait_for(timeout, [&] {
        search = child_block(w, variant().edit_class, nullptr, 2);
        child_search(search);
        return search.found == 2;
    });
    if (search.found < 2)
        return -1;
    WindowId upper = search.handles[0], lower = search.handles[1];
    if (d.screen_rect(lower).top < d.screen_rect(upper).top)
        std::swap(upper, lower);
    send_chars(upper, member);
    send_chars(lower, password);
    return click_ok(w, true, timeout);
}

int answer_guide(WindowId w, bool fetch, std::int64_t timeout)
{
    return fetch ? click_button(w, fetch_caption, true, timeout) : click_button(w, no_fetch_caption, false, timeout);
}

} // namespace qv::bet
