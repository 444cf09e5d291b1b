// The simulated betting terminal of the qvbet and qvbet2 tests.
#include "platform/sim/terminal_sim.h"

namespace qv::test {

struct SimTerminal::Classes {
    const char *frame, *edit, *button, *combo, *option;
    const char *login_title, *guide_title, *comm_title, *main_title, *ok;
};

namespace {

constexpr const char *dialog_class = "#32770";
constexpr const char *grid_class = "MSFlexGridWndClass";
constexpr const char *venue_names[10] = {"京都", "阪神", "中京", "小倉", "東京",
                                         "中山", "福島", "新潟", "札幌", "函館"};

} // namespace

const SimTerminal::Classes &SimTerminal::classes() const
{
    static const Classes older = {
        .frame = "ThunderRT6FormDC",
        .edit = "ThunderRT6TextBox",
        .button = "ThunderRT6CommandButton",
        .combo = "ThunderRT6ComboBox",
        .option = "ThunderRT6OptionButton",
        .login_title = "JRA PAT  for  Win98/95",
        .guide_title = "JRA PAT for Win",
        .comm_title = "通信中",
        .main_title = "JRA PAT for Win98/95",
        .ok = "ＯＫ",
    };
    static const Classes newer = {
        .frame = "AfxFrameOrView42s",
        .edit = "Edit",
        .button = "Button",
        .combo = "ComboBox",
        .option = "Button",
        .login_title = "JRA PAT for Windows",
        .guide_title = "JRA PAT for Windows",
        .comm_title = "通信",
        .main_title = "JRA PAT for Windows",
        .ok = "OK",
    };
    return this->newer() ? newer : older;
}

SimTerminal::SimTerminal(SimDesktop &desktop, std::string native_path, TerminalScript script)
    : d_(desktop), script_(std::move(script))
{
    d_.add_program(std::move(native_path), [this](const auto &, const auto &) { return start(); });
}

std::string SimTerminal::main_title() const { return classes().main_title; }

void SimTerminal::run_already()
{
    process = d_.new_process();
    show_main();
}

ProcessId SimTerminal::start()
{
    process = d_.new_process();
    // The newer terminal's frame is there from the start, behind its dialogs.
    if (newer())
        show_main();
    if (script_.login_window)
        d_.after(script_.login_after, [this] { show_login(); });
    return process;
}

WindowId SimTerminal::add_button(WindowId parent, const char *class_name, std::string caption,
                                 std::function<void(WindowId)> clicked, bool enabled)
{
    WindowId b = d_.add_child(parent, class_name, std::move(caption), {0, 0, 80, 24});
    d_.set_enabled(b, enabled);
    d_.set_procedure(b, [clicked](WindowId self, const WindowMessage &m) -> std::intptr_t {
        if (m.id == BM_CLICK)
            clicked(self);
        return 0;
    });
    return b;
}

void SimTerminal::show_login()
{
    const Classes &c = classes();
    login = d_.add_window(process, newer() ? dialog_class : c.frame, c.login_title, {300, 200, 700, 500});
    auto add_field = [&](int top) {
        WindowId f = d_.add_child(login, c.edit, "", {400, top, 600, top + 24});
        d_.set_procedure(f, [this](WindowId self, const WindowMessage &m) -> std::intptr_t {
            if (m.id == WM_CHAR)
                d_.set_text(self, d_.window_text(self) + static_cast<char>(m.wparam & 0xFF));
            return 1;
        });
        return f;
    };
    // The member field is the upper one, whatever the creation order.
    if (script_.reversed_fields && script_.fields >= 2)
        password_field_ = add_field(340);
    member_field_ = add_field(300);
    if (!script_.reversed_fields && script_.fields >= 2)
        password_field_ = add_field(340);
    for (int i = 2; i < script_.fields; ++i)
        add_field(340 + 40 * i);
    add_button(login, c.button, c.ok, [this](WindowId) {
        member = d_.window_text(member_field_);
        password = d_.window_text(password_field_);
        d_.destroy(login);
        login = 0;
        d_.after(300, [this] { script_.guide_question ? show_guide() : after_guide(); });
    });
}

void SimTerminal::show_guide()
{
    const Classes &c = classes();
    guide = d_.add_window(process, newer() ? dialog_class : c.frame, c.guide_title, {300, 200, 700, 400});
    if (!script_.guide_buttons)
        return;
    auto answer = [this](const char *caption, bool fetch) {
        return [this, caption, fetch](WindowId) {
            guide_answer = caption;
            d_.destroy(guide);
            guide = 0;
            d_.after(200, [this, fetch] {
                if (fetch)
                    begin_transfer([this] { after_guide(); }, nullptr);
                else
                    after_guide();
            });
        };
    };
    add_button(guide, c.button, "取得する", answer("取得する", true));
    add_button(guide, c.button, "取得しない", answer("取得しない", false));
}

void SimTerminal::after_guide()
{
    if (!main)
        show_main();
    show_venues();
}

void SimTerminal::show_main()
{
    const Classes &c = classes();
    main = d_.add_window(process, c.frame, c.main_title, {0, 0, 800, 600});
    d_.set_procedure(main, [this](WindowId, const WindowMessage &m) -> std::intptr_t {
        if (m.id == WM_CLOSE)
            close_requested();
        return 0;
    });
    add_button(main, c.button, "パドック", [this](WindowId) {
        d_.after(300, [this] {
            if (!paddock && main)
                show_paddock();
        });
    });
}

void SimTerminal::show_venues()
{
    const Classes &c = classes();
    venue_window = d_.add_window(process, c.frame, "開催場案内", {100, 100, 500, 400});
    for (int i = 0; i < 10; ++i) {
        if (script_.venues[i] == 0)
            continue;
        add_button(
            venue_window, c.button, venue_names[i],
            [this, i](WindowId) {
                venue = venue_names[i];
                d_.destroy(venue_window);
                venue_window = 0;
            },
            script_.venues[i] == 2);
    }
}

void SimTerminal::show_paddock()
{
    const Classes &c = classes();
    paddock = d_.add_window(process, c.frame, "パドック", {0, 0, 1300, 900});
    d_.set_procedure(paddock, [this](WindowId, const WindowMessage &m) -> std::intptr_t {
        if (m.id == WM_COMMAND && (m.wparam >> 16 & 0xFFFF) == CBN_SELCHANGE &&
            m.lparam == static_cast<std::intptr_t>(venue_list_)) {
            bool valid = current_item_ >= 0 && current_item_ < static_cast<int>(script_.venue_items.size());
            selections.push_back(valid ? script_.venue_items[current_item_] : std::string());
        }
        return 0;
    });

    venue_list_ = d_.add_child(paddock, c.combo, "", {10, 10, 200, 30});
    d_.set_procedure(venue_list_, [this](WindowId, const WindowMessage &m) -> std::intptr_t {
        const auto &items = script_.venue_items;
        if (m.id == CB_FINDSTRING) {
            // The first item that begins with the text, after the start
            // index (-1: from the first).
            auto start = static_cast<std::intptr_t>(m.wparam);
            for (std::size_t i = start < 0 ? 0 : start + 1; i < items.size(); ++i)
                if (items[i].compare(0, m.text.size(), m.text) == 0)
                    return static_cast<std::intptr_t>(i);
            return CB_ERR;
        }
        if (m.id == CB_SETCURSEL) {
            bool valid = m.wparam < items.size();
            current_item_ = valid ? static_cast<int>(m.wparam) : -1;
            return valid ? current_item_ : CB_ERR;
        }
        return 0;
    });

    for (int i = 0; i < script_.info_mode_buttons; ++i)
        add_button(paddock, c.option, "情報取得", [this](WindowId) { ++info_mode_clicks; });
    add_button(paddock, c.option, "オッズ表示", [](WindowId) {});

    // A small grid first, which the size test passes over.
    d_.add_child(paddock, grid_class, "", newer() ? Rect{10, 40, 160, 90} : Rect{10, 40, 20, 90});
    int gw = script_.grid_width, gh = script_.grid_height, rows = newer() ? 7 : 5;
    WindowId grid = d_.add_child(paddock, grid_class, "", {10, 100, 10 + gw + 4, 100 + gh + 4});
    d_.set_client_size(grid, gw, gh);
    d_.set_procedure(grid, [this, gw, gh, rows](WindowId, const WindowMessage &m) -> std::intptr_t {
        int x = static_cast<int>(m.lparam & 0xFFFF), y = static_cast<int>(m.lparam >> 16 & 0xFFFF);
        if (m.id == WM_LBUTTONDOWN) {
            pressed_x_ = x;
            pressed_y_ = y;
        } else if (m.id == WM_LBUTTONUP && x == pressed_x_ && y == pressed_y_ && gw >= 12 && gh >= rows) {
            grid_clicks.push_back({x, y, x / (gw / 12), y / (gh / rows)});
        }
        return 0;
    });

    add_button(paddock, c.button, "通信", [this](WindowId) {
        d_.after(200, [this] {
            begin_transfer({}, [this] {
                if (script_.second_message)
                    show_transfer_message(false, nullptr);
            });
        });
    });
}

void SimTerminal::begin_transfer(std::function<void()> done, std::function<void()> answered)
{
    if (!script_.comm_window)
        return;
    const Classes &c = classes();
    comm = d_.add_window(process, newer() ? dialog_class : c.frame, c.comm_title, {300, 300, 600, 400});
    add_button(comm, c.button, c.ok, [this, done, answered](WindowId ok) {
        d_.set_enabled(ok, false);
        ++transfers;
        d_.after(script_.transfer_ms, [this, done, answered] {
            d_.destroy(comm);
            comm = 0;
            if (script_.closing_message)
                show_transfer_message(script_.transfer_error, answered);
            if (done)
                done();
        });
    });
}

void SimTerminal::show_transfer_message(bool error, std::function<void()> answered)
{
    auto then = [answered](int) {
        if (answered)
            answered();
    };
    if (newer())
        show_box(main_title(), {"", error ? "10032 通信に失敗しました。" : "データを受信しました。"}, then);
    else
        show_box(error ? "ｴﾗｰﾒｯｾｰｼﾞ" : "ﾒｯｾｰｼﾞ", {error ? "通信に失敗しました。" : "データを受信しました。"}, then);
}

void SimTerminal::show_box(std::string title, std::vector<std::string> texts, std::function<void(int)> answered)
{
    WindowId box = d_.add_window(process, dialog_class, title, {350, 350, 650, 450});
    for (const std::string &t : texts)
        d_.add_child(box, "Static", t, {360, 360, 640, 380});
    d_.add_child(box, "Button", "OK", {450, 400, 530, 424});
    d_.set_procedure(box, [this, title, answered](WindowId self, const WindowMessage &m) -> std::intptr_t {
        if (m.id != WM_COMMAND)
            return 0;
        int button = static_cast<int>(m.wparam & 0xFFFF);
        answers.push_back({title, button});
        d_.destroy(self);
        if (answered)
            answered(button);
        return 1;
    });
}

void SimTerminal::close_requested()
{
    d_.after(script_.close_question_after, [this] {
        if (newer()) {
            show_box(main_title(), {"", "終了しますか？"}, [this](int button) {
                if (button == IDYES)
                    exit();
            });
            return;
        }
        show_box("ﾒｯｾｰｼﾞ", {"終了しますか？"}, [this](int button) {
            if (button != IDYES)
                return;
            d_.after(script_.end_message_after, [this] {
                show_box("JRA PAT for Win 98/95", {"ご利用ありがとうございました。"}, [this](int) { exit(); });
            });
        });
    });
}

void SimTerminal::exit()
{
    exited = true;
    d_.destroy_process(process);
    login = guide = comm = venue_window = main = paddock = 0;
}

} // namespace qv::test
