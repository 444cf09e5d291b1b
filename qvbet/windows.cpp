// Finding the terminal's windows: the waits, the search of a window's
// descendants, the searches of top-level windows and the finders of each
// window the automation uses.
#include "qvbet/terminal.h"

#include <algorithm>
#include <cstring>

namespace qv::bet {

namespace {

std::string read_class(WindowId w) { return desktop().class_name(w, read_buffer - 1); }
std::string read_text(WindowId w) { return desktop().text(w, read_buffer - 1); }

// A prefix compared over its first `length` bytes; a missing prefix or a
// length of 0 accepts everything.
bool begins_with(const std::string &text, const char *prefix, int length)
{
    return !prefix || length <= 0 || std::strncmp(text.c_str(), prefix, static_cast<std::size_t>(length)) == 0;
}

bool same(const std::string &text, const char *wanted) { return wanted && text == wanted; }

// The first top-level window for which pick is true.
template <class Pick> WindowId first_top_level(Pick pick)
{
    for (WindowId w : desktop().top_level_windows())
        if (pick(w))
            return w;
    return 0;
}

WindowId wait_top_level(std::int64_t timeout, const auto &attempt)
{
    WindowId found = 0;
    wait_for(timeout, [&] { return (found = attempt()) != 0; });
    return found;
}

// A search of parent's descendants repeated until at least one matches;
// the window only when exactly one did.
WindowId find_single_child(WindowId parent, const char *class_name, const char *caption, std::int64_t timeout)
{
    PatChildSearch search{};
    bool seen = wait_for(timeout, [&] {
        search = child_block(parent, class_name, caption, 1);
        child_search(search);
        return search.found >= 1;
    });
    return seen && search.found == 1 ? search.handles[0] : 0;
}

} // namespace

void pump_paint() { desktop().pump_messages(); }

PatChildSearch child_block(WindowId parent, const char *class_prefix, const char *caption_prefix, int maximum)
{
    PatChildSearch search{};
    search.parent = parent;
    search.class_prefix = class_prefix;
    search.class_length = class_prefix ? static_cast<int>(std::strlen(class_prefix)) : 0;
    search.caption_prefix = caption_prefix;
    search.caption_length = caption_prefix ? static_cast<int>(std::strlen(caption_prefix)) : 0;
    search.maximum = maximum;
    return search;
}

int child_search(PatChildSearch &search)
{
    Desktop &d = desktop();
    if (!d.is_window(search.parent))
        return 0;
    for (WindowId w : d.descendants(search.parent)) {
        // The handle array bounds the search whatever maximum the caller gave.
        if (search.found < 0 || search.found > search.maximum || search.found >= PAT_CHILD_HANDLES)
            break;
        if (!begins_with(read_class(w), search.class_prefix, search.class_length) ||
            !begins_with(read_text(w), search.caption_prefix, search.caption_length))
            continue;
        search.handles[search.found++] = w;
        if (variant().newer)
            cp932_copy(search.last_caption, sizeof search.last_caption, d.text(w, sizeof search.last_caption - 1));
    }
    return 1;
}

WindowId find_window(const char *class_name, const char *title_prefix, int prefix_length, std::int64_t timeout)
{
    // Only the first window of the class is tested, as the system's own
    // search by class does.
    return wait_top_level(timeout, [&] {
        WindowId w = first_top_level([&](WindowId c) { return !class_name || same(read_class(c), class_name); });
        return w && begins_with(read_text(w), title_prefix, prefix_length) ? w : 0;
    });
}

WindowId find_window_txt(const char *title, std::int64_t timeout)
{
    return wait_top_level(timeout,
                          [&] { return first_top_level([&](WindowId w) { return same(read_text(w), title); }); });
}

WindowId find_class_title(const char *class_name, const char *title, std::int64_t timeout)
{
    return wait_top_level(timeout, [&] {
        return first_top_level(
            [&](WindowId w) { return same(read_class(w), class_name) && same(read_text(w), title); });
    });
}

WindowId find_dialog(const char *title, WindowId skip, std::int64_t timeout)
{
    // One window of the title is tested per attempt; the next attempt goes
    // on after it and starts again from the front at the end of the walk.
    WindowId last = 0;
    return wait_top_level(timeout, [&]() -> WindowId {
        std::vector<WindowId> tops = desktop().top_level_windows();
        auto it = tops.begin();
        if (last) {
            it = std::find(tops.begin(), tops.end(), last);
            if (it == tops.end()) {
                last = 0;
                return 0;
            }
            ++it;
        }
        it = std::find_if(it, tops.end(), [&](WindowId w) { return same(read_text(w), title); });
        if (it == tops.end()) {
            last = 0;
            return 0;
        }
        last = *it;
        return *it == skip || same(read_class(*it), variant().frame_class) ? 0 : *it;
    });
}

WindowId find_either_title(const char *a, const char *b, bool *was_a, std::int64_t timeout)
{
    return wait_top_level(timeout, [&] {
        WindowId w = first_top_level([&](WindowId c) { return same(read_text(c), a); });
        *was_a = w != 0;
        return w ? w : first_top_level([&](WindowId c) { return same(read_text(c), b); });
    });
}

WindowId find_main(std::int64_t timeout)
{
    return find_class_title(variant().frame_class, variant().main_title, timeout);
}

WindowId find_paddock(std::int64_t timeout)
{
    return find_window(variant().frame_class, paddock_title, static_cast<int>(std::strlen(paddock_title)), timeout);
}

WindowId find_place_select(std::int64_t timeout)
{
    return find_window(variant().frame_class, place_title, static_cast<int>(std::strlen(place_title)), timeout);
}

namespace {

// A frame window by title prefix (qvbet) or a dialog by title (qvbet2).
WindowId find_terminal_box(const char *title, std::int64_t timeout)
{
    const Variant &v = variant();
    if (v.newer)
        return find_dialog(title, 0, timeout);
    return find_window(v.frame_class, title, static_cast<int>(std::strlen(title)), timeout);
}

} // namespace

WindowId find_login(std::int64_t timeout) { return find_terminal_box(variant().login_title, timeout); }
WindowId find_guide(std::int64_t timeout) { return find_terminal_box(variant().guide_title, timeout); }
WindowId find_comm(std::int64_t timeout) { return find_terminal_box(comm_title, timeout); }

WindowId find_message(bool error, std::int64_t timeout)
{
    const Variant &v = variant();
    if (v.newer)
        return find_dialog(v.main_title, 0, timeout);
    return find_window_txt(error ? v.error_message_title : v.message_title, timeout);
}

WindowId find_end_message(std::int64_t timeout) { return find_window_txt(variant().end_title, timeout); }

WindowId find_info_grid(WindowId paddock, std::int64_t timeout)
{
    const Variant &v = variant();
    auto large_enough = [&](const Rect &r) {
        return v.newer ? r.width() / 12 > 12 && r.height() / 7 > 7 : r.width() >= 12;
    };
    WindowId grid = 0;
    wait_for(timeout, [&] {
        PatChildSearch search = child_block(paddock, grid_class, nullptr, 10);
        child_search(search);
        for (int i = 0; i < search.found && !grid; ++i)
            if (large_enough(desktop().screen_rect(search.handles[i])))
                grid = search.handles[i];
        return grid != 0;
    });
    return grid;
}

WindowId find_info_mode(WindowId paddock, std::int64_t timeout)
{
    return find_single_child(paddock, variant().option_class, info_mode_caption, timeout);
}

WindowId find_combo(WindowId paddock, std::int64_t timeout)
{
    return find_single_child(paddock, variant().combo_class, nullptr, timeout);
}

bool is_running()
{
    WindowId w = find_main(0);
    if (w)
        desktop().set_foreground(w);
    return w != 0;
}

} // namespace qv::bet
