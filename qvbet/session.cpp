// The communication with the betting service and the terminal's closing
// messages: waiting out a transfer, reading and answering what the terminal
// says afterwards, fetching the information and closing the terminal.
#include "qvbet/terminal.h"

#include <cctype>

namespace qv::bet {

namespace {

std::int64_t twice(int timeout) { return std::int64_t{timeout} * 2; }

// qvbet2's error messages begin with a five-digit code.
bool begins_with_code(const char *text)
{
    for (int i = 0; i < 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The first search of box's children of the class, repeated until one
// matches.
bool wait_children(WindowId box, const char *class_name, std::int64_t timeout, PatChildSearch &search)
{
    return wait_for(timeout, [&] {
        search = child_block(box, class_name, nullptr, 10);
        child_search(search);
        return search.found >= 1;
    });
}

} // namespace

ClosingMessage read_closing_message(std::int64_t timeout)
{
    const Variant &v = variant();
    if (!v.newer) {
        bool was_error = false;
        WindowId box = find_either_title(v.error_message_title, v.message_title, &was_error, timeout);
        return {box, box && was_error};
    }
    WindowId box = find_dialog(v.main_title, 0, timeout);
    if (!box)
        return {};
    PatChildSearch buttons{}, statics{};
    wait_children(box, box_button_class, timeout, buttons);
    bool has_text = wait_children(box, box_static_class, timeout, statics);
    return {box, has_text && begins_with_code(statics.last_caption)};
}

int wait_comm(int timeout)
{
    if (!find_comm(timeout))
        return fail(no_comm_window);
    // A transfer outlasts one operation's timeout, but not for ever.
    Desktop &d = desktop();
    std::int64_t limit = comm_wait_limit(timeout), start = d.now_ms();
    while (find_comm(0)) {
        if (d.now_ms() - start > limit)
            return fail(comm_not_ended);
        pump_paint();
        d.sleep_ms(100);
    }
    ClosingMessage message = read_closing_message(timeout);
    if (!message.window)
        return 2;
    if (message.error)
        return fail(comm_failed);
    return 1;
}

int terminate(int timeout)
{
    Desktop &d = desktop();
    WindowId main = find_main(timeout);
    if (!main)
        return fail(no_main_window);
    d.post(main, {WM_CLOSE, 0, 0, {}});
    if (variant().newer) {
        ClosingMessage question = read_closing_message(timeout);
        if (!question.window)
            return fail(comm_not_ended);
        answer_box(question.window, IDYES);
        return 1;
    }
    WindowId question = find_message(false, twice(timeout));
    if (!question)
        return fail(comm_not_ended);
    d.sleep_ms(timeout);
    answer_box(question, IDYES);
    if (WindowId farewell = find_end_message(twice(timeout))) {
        d.sleep_ms(twice(timeout));
        answer_box(farewell, IDCANCEL);
    }
    return 1;
}

int get_info_data(bool confirm, int timeout)
{
    WindowId paddock = find_paddock(timeout);
    if (!paddock)
        return fail(no_paddock_window);
    if (click_button(paddock, comm_caption, true, timeout) < 0)
        return fail(comm_not_run);
    if (!confirm)
        return 1;
    WindowId comm = find_comm(timeout);
    if (!comm)
        return fail(no_comm_window);
    if (click_ok(comm, false, timeout) < 0)
        return fail(comm_not_started);
    if (wait_comm(timeout) == 0)
        return fail(comm_not_confirmed);
    return 1;
}

int get_info_data_end(int timeout)
{
    std::int64_t pause = timeout >= 1000 ? timeout / 10 : timeout;
    // Up to two messages are answered: the transfer's and one more.
    for (int i = 0; i < 2; ++i) {
        WindowId box = find_message(false, timeout);
        if (!box)
            break;
        desktop().sleep_ms(pause);
        answer_box(box, IDCANCEL);
    }
    return 1;
}

} // namespace qv::bet
