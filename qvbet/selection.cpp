// Choosing in the terminal: the venue of the day, the paddock window and
// the races and kinds of information to fetch.
#include "qvbet/terminal.h"

#include "qvutil/qvutil.h"

#include <vector>

namespace qv::bet {

namespace {

struct Race {
    int place = 0;  // 0 to 9, the order of the venue names
    int date = 0;   // yyyymmdd
    int number = 0; // 1 to 12
};

bool read_digits(const char *p, int n, int &value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// A row the library can act on; any other is passed over.
bool read_row(const PatRaceRow &row, Race &race)
{
    return read_digits(row.code, 2, race.place) && race.place <= 9 && read_digits(row.code + 2, 8, race.date) &&
           race.date / 100 % 100 >= 1 && jd2ut(ut2jd(race.date)) == race.date &&
           read_digits(row.code + 10, 2, race.number) && race.number >= 1 && race.number <= 12;
}

// The grid rows one information word asks for: the newer terminal keeps the
// odds in rows 0 to 3 and the body weights in row 5; the older one has a
// row per bit.
std::vector<int> grid_rows(int word)
{
    std::vector<int> rows;
    if (variant().newer) {
        if (word & 3)
            rows = {0, 1, 2, 3};
        if (word & 8)
            rows.push_back(5);
        return rows;
    }
    for (int r = 0; r < 5; ++r)
        if (word & (1 << r))
            rows.push_back(r);
    return rows;
}

// A point as mouse messages carry it: y in the high 16 bits, x in the low.
std::intptr_t point(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFF) << 16 |
                                      (static_cast<std::uint32_t>(x) & 0xFFFF));
}

} // namespace

int open_paddock(int timeout)
{
    if (find_paddock(timeout))
        return 1;
    WindowId main = find_main(timeout);
    if (!main)
        return fail(no_main_window);
    // The main window's button carries the paddock window's title.
    if (click_button(main, paddock_title, timeout != 0, 1) < 0)
        return fail(paddock_not_opened);
    return 1;
}

int select_place(int venue, int timeout)
{
    WindowId place = find_place_select(timeout);
    if (!place)
        return fail(no_place_window);
    int result = -2;
    if (venue >= 0 && venue <= 9) {
        result = click_button(place, qv::venue_name(venue).data(), timeout != 0, 1);
    } else if (venue == -1) {
        for (std::string_view name : qv::venue_names())
            if ((result = click_button(place, name.data(), timeout != 0, 1)) == 0)
                break;
    }
    if (result < 0)
        return fail(no_venue);
    return 1;
}

bool has_current_race(const PatRaceRow *rows, int count)
{
    Race race;
    for (int i = 0; rows && i < count; ++i)
        if (read_row(rows[i], race) && race.date >= qv::today())
            return true;
    return false;
}

int select_info(const PatRaceRow *rows, const int *words, int count, int timeout)
{
    // Each window in turn; the first one missing ends the selection.
    auto need = [](WindowId w, int error) {
        if (!w)
            set_error(error);
        return w;
    };
    WindowId paddock = 0, grid = 0, mode = 0, combo = 0;
    if (!(paddock = need(find_paddock(timeout), no_paddock_window)) ||
        !(grid = need(find_info_grid(paddock, timeout), no_info_grid)) ||
        !(mode = need(find_info_mode(paddock, timeout), no_info_mode)) ||
        !(combo = need(find_combo(paddock, timeout), no_venue_choice)))
        return 0;

    Desktop &d = desktop();
    Rect client = d.client_rect(grid);
    int w = client.width() / 12, h = client.height() / variant().grid_rows;
    int today = ut2jd(qv::today());
    d.set_foreground(paddock);

    int selected = 0;
    for (int i = 0; rows && i < count; ++i) {
        Race race;
        if (!read_row(rows[i], race))
            continue;
        int days = ut2jd(race.date) - today;
        if (days < 0)
            continue;
        std::string venue(qv::venue_name(race.place));
        if (days >= 1)
            venue += previous_day;
        std::intptr_t item = d.send(combo, {CB_FINDSTRING, static_cast<std::uintptr_t>(-1), 0, venue});
        if (item < 0)
            continue;
        d.send(combo, {CB_SETCURSEL, static_cast<std::uintptr_t>(item), 0, {}});
        d.send(paddock, {WM_COMMAND, std::uintptr_t{CBN_SELCHANGE} << 16, static_cast<std::intptr_t>(combo), {}});
        d.send(mode, {BM_CLICK, 0, 0, {}});
        int x = w / 2 + (race.number - 1) * w;
        for (int r : grid_rows(words ? words[i] : 0)) {
            int y = h / 2 + r * h;
            d.send(grid, {WM_LBUTTONDOWN, 0, point(x, y), {}});
            d.send(grid, {WM_LBUTTONUP, 0, point(x, y), {}});
        }
        ++selected;
    }
    if (!selected)
        return fail(no_race_selected);
    return 1;
}

} // namespace qv::bet
