// The simulated desktop of the betting-terminal tests.
#include "platform/sim/desktop_sim.h"

#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::test {

WindowId SimDesktop::make_window(WindowId parent, ProcessId process, std::string class_name, std::string text,
                                 Rect rect)
{
    WindowId id = ++last_window_;
    Window &w = windows_[id];
    w.parent = parent;
    w.process = process;
    w.class_name = std::move(class_name);
    w.text = std::move(text);
    w.rect = rect;
    w.client_width = rect.width();
    w.client_height = rect.height();
    return id;
}

WindowId SimDesktop::add_window(ProcessId process, std::string class_name, std::string title, Rect rect)
{
    WindowId id = make_window(0, process, std::move(class_name), std::move(title), rect);
    front_to_back_.insert(front_to_back_.begin(), id);
    return id;
}

WindowId SimDesktop::add_child(WindowId parent, std::string class_name, std::string text, Rect rect)
{
    auto p = windows_.find(parent);
    if (p == windows_.end())
        return 0;
    ProcessId process = p->second.process;
    WindowId id = make_window(parent, process, std::move(class_name), std::move(text), rect);
    windows_[parent].children.push_back(id);
    return id;
}

void SimDesktop::set_procedure(WindowId w, Procedure procedure)
{
    if (auto it = windows_.find(w); it != windows_.end())
        it->second.procedure = std::move(procedure);
}

void SimDesktop::set_client_size(WindowId w, int width, int height)
{
    if (auto it = windows_.find(w); it != windows_.end()) {
        it->second.client_width = width;
        it->second.client_height = height;
    }
}

void SimDesktop::set_enabled(WindowId w, bool enabled)
{
    if (auto it = windows_.find(w); it != windows_.end())
        it->second.enabled = enabled;
}

void SimDesktop::set_text(WindowId w, std::string text)
{
    if (auto it = windows_.find(w); it != windows_.end())
        it->second.text = std::move(text);
}

void SimDesktop::destroy(WindowId w)
{
    auto it = windows_.find(w);
    if (it == windows_.end())
        return;
    std::vector<WindowId> children = it->second.children;
    for (WindowId c : children)
        destroy(c);
    it = windows_.find(w);
    if (WindowId parent = it->second.parent; parent && windows_.count(parent)) {
        auto &siblings = windows_[parent].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    }
    windows_.erase(it);
    front_to_back_.erase(std::remove(front_to_back_.begin(), front_to_back_.end(), w), front_to_back_.end());
}

void SimDesktop::destroy_process(ProcessId process)
{
    std::vector<WindowId> tops;
    for (WindowId w : front_to_back_)
        if (windows_[w].process == process)
            tops.push_back(w);
    for (WindowId w : tops)
        destroy(w);
}

std::string SimDesktop::window_text(WindowId w) const
{
    const Window *win = find(w);
    return win ? win->text : std::string();
}

void SimDesktop::at(std::int64_t when, std::function<void()> event) { events_.emplace(when, std::move(event)); }

void SimDesktop::add_program(std::string native_path, Launcher launcher)
{
    programs_[std::move(native_path)] = std::move(launcher);
}

void SimDesktop::queue_for_caller(CallerMessage kind, std::string name)
{
    caller_queue_.emplace_back(kind, std::move(name));
}

std::vector<SimDesktop::Delivery> SimDesktop::deliveries_of(std::uint32_t id, WindowId w) const
{
    std::vector<Delivery> out;
    for (const Delivery &d : deliveries)
        if (d.message.id == id && (!w || d.window == w))
            out.push_back(d);
    return out;
}

std::vector<WindowId> SimDesktop::top_level_windows()
{
    ++top_level_reads;
    return front_to_back_;
}

std::vector<WindowId> SimDesktop::descendants(WindowId parent)
{
    ++child_reads;
    std::vector<WindowId> out;
    collect(parent, out);
    return out;
}

std::string SimDesktop::class_name(WindowId w, std::size_t limit)
{
    const Window *win = find(w);
    return win ? cp932_cut(win->class_name, limit) : std::string();
}

std::string SimDesktop::text(WindowId w, std::size_t limit)
{
    const Window *win = find(w);
    return win ? cp932_cut(win->text, limit) : std::string();
}

ProcessId SimDesktop::process_of(WindowId w)
{
    const Window *win = find(w);
    return win ? win->process : 0;
}

bool SimDesktop::is_enabled(WindowId w)
{
    const Window *win = find(w);
    return win && win->enabled;
}

Rect SimDesktop::screen_rect(WindowId w)
{
    const Window *win = find(w);
    return win ? win->rect : Rect{};
}

Rect SimDesktop::client_rect(WindowId w)
{
    const Window *win = find(w);
    return win ? Rect{0, 0, win->client_width, win->client_height} : Rect{};
}

std::intptr_t SimDesktop::send(WindowId w, const WindowMessage &m) { return deliver(w, m, false); }

bool SimDesktop::post(WindowId w, const WindowMessage &m)
{
    if (!find(w))
        return false;
    posted_.emplace_back(w, m);
    return true;
}

bool SimDesktop::set_foreground(WindowId w)
{
    if (!find(w))
        return false;
    foreground.push_back(w);
    if (!windows_[w].parent) {
        front_to_back_.erase(std::remove(front_to_back_.begin(), front_to_back_.end(), w), front_to_back_.end());
        front_to_back_.insert(front_to_back_.begin(), w);
    }
    return true;
}

ProcessId SimDesktop::start_program(const std::vector<std::string> &argv, const std::string &folder)
{
    starts.push_back({argv, folder});
    auto it = argv.empty() ? programs_.end() : programs_.find(argv[0]);
    return it == programs_.end() ? 0 : it->second(argv, folder);
}

void SimDesktop::sleep_ms(std::int64_t ms)
{
    sleeps.push_back(ms);
    advance_to(now_ + std::max<std::int64_t>(ms, 0));
}

void SimDesktop::pump_messages()
{
    ++pumps;
    // Painting, timers and requests run; user input is dropped.
    while (!caller_queue_.empty()) {
        auto [kind, name] = caller_queue_.front();
        caller_queue_.pop_front();
        (kind == CallerMessage::input ? caller_dropped : caller_handled).push_back(name);
    }
    advance_to(now_ + pump_step_);
}

const SimDesktop::Window *SimDesktop::find(WindowId w) const
{
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

void SimDesktop::collect(WindowId parent, std::vector<WindowId> &out) const
{
    const Window *p = find(parent);
    if (!p)
        return;
    for (WindowId c : p->children) {
        out.push_back(c);
        collect(c, out);
    }
}

std::intptr_t SimDesktop::deliver(WindowId w, const WindowMessage &m, bool posted)
{
    const Window *win = find(w);
    if (!win)
        return 0;
    deliveries.push_back({w, m, posted, now_});
    Procedure procedure = win->procedure; // the procedure may destroy its window
    return procedure ? procedure(w, m) : 0;
}

void SimDesktop::deliver_posted()
{
    while (!posted_.empty()) {
        auto [w, m] = posted_.front();
        posted_.pop_front();
        deliver(w, m, true);
    }
}

void SimDesktop::advance_to(std::int64_t when)
{
    deliver_posted();
    while (!events_.empty() && events_.begin()->first <= when) {
        auto it = events_.begin();
        now_ = std::max(now_, it->first);
        std::function<void()> event = std::move(it->second);
        events_.erase(it);
        event();
        deliver_posted();
    }
    now_ = std::max(now_, when);
}

} // namespace qv::test
