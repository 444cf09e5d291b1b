// Helpers shared by the prediction classes of qvmodel (namespace qv::model):
// the codes read from the race records, the run order of a theory's items,
// place counts and the cell formats of the item texts.
#include "qvmodel/theory/theory_internal.h"

#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/objects/ZUtil.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qv::model {

// The grade decides first and the condition number is read only for a blank grade, so grade '1'
// with 15000 gives 2, while a blank with 15000 gives 5.
int race_class_code(char grade, int jyoken)
{
    switch (grade) {
    case '0': return 1;
    case '1': return 2;
    case '2': return 3;
    case ' ':
        switch (jyoken) {
        case 4: return 4;
        case 15000:
        case 16000: return 5;
        case 9000:
        case 10000: return 6;
        case 4000:
        case 5000: return 7;
        default: return 0;
        }
    default: return 4;
    }
}

int sire_class_code(char grade, int jyoken)
{
    switch (grade) {
    case '0': return 1;
    case '1': return 2;
    case '2': return 3;
    case ' ': return jyoken == 4 ? 4 : 0;
    default: return 4;
    }
}

namespace {
using hy = base::rec::racerhyrec;
} // namespace

int PastRun::number(Field f) const { return ZUtil::getnum(r.at(f), f.width); }

int PastRun::date() const
{
    return ZUtil::getnum(r.inner<qv::RaceCode>(hy::RACECD).at(qv::RaceCode::DATE), qv::RaceCode::DATE.width);
}

int PastRun::place() const
{
    return ZUtil::getnum(r.inner<qv::RaceCode>(hy::RACECD).at(qv::RaceCode::PLACE), qv::RaceCode::PLACE.width);
}

char PastRun::coursetype() const { return r.byte(hy::HIRSYO) == '1' ? '2' : r.byte(hy::SHIBADA); }

char PastRun::grade() const { return r.byte(hy::GRADE); }

int PastRun::raceclass() const { return race_class_code(grade(), number(hy::JYOKEN1)); }

void PastRun::code(Field f, char *out) const
{
    // Clears the width plus one byte, so out must have room for f.width + 1 characters. Only the
    // first byte is tested for a blank.
    std::memset(out, 0, static_cast<std::size_t>(f.width) + 1);
    if (r.byte(f) != ' ')
        std::memcpy(out, r.at(f), static_cast<std::size_t>(f.width));
}

int search_group(int number) { return ZTheories::getcategory_no(ZTheories::getitemofst(number)); }

std::vector<int> run_order(const int *numbers, const int *param2, int count)
{
    std::vector<int> order;
    std::vector<int> group;
    for (int i = 0; i < count; ++i) {
        order.push_back(i);
        // Indexed by item, not by position: the sort below moves only order, and group and param2
        // stay as they were.
        group.push_back(search_group(numbers[i]));
    }
    // Strict on purpose of ties: items equal in both keys are not swapped with each other, yet a
    // swap with a third can reverse them. Groups 2, 2, 1 with equal parameters give the order 2,
    // 1, 0, where a stable sort would give 2, 0, 1.
    auto first = [&](int a, int b) { return group[a] < group[b] || (group[a] == group[b] && param2[a] > param2[b]); };
    for (int p = 0; p + 1 < count; ++p)
        for (int q = p + 1; q < count; ++q)
            if (first(order[q], order[p]))
                std::swap(order[p], order[q]);
    return order;
}

namespace {
int t(double v) { return static_cast<int>(v); }
} // namespace

void put_int(std::string &out, int v, int width, bool zero)
{
    // Ten digits hold the largest 32-bit unsigned value. The magnitude is taken in unsigned
    // arithmetic because negating the smallest int would overflow.
    char digits[10];
    int n = 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    // The sign counts towards the width. Blanks go before it and zeros after it, so -5 in width 4
    // becomes "  -5" or "-005". A longer number is never cut.
    const int length = n + (v < 0);
    const std::size_t pad = width > length ? static_cast<std::size_t>(width - length) : 0;
    if (!zero)
        out.append(pad, ' ');
    if (v < 0)
        out.push_back('-');
    if (zero)
        out.append(pad, '0');
    while (n > 0)
        out.push_back(digits[--n]);
}

std::string int_cell(int v, int width)
{
    std::string out;
    put_int(out, v, width, false);
    return out;
}

std::string point_cell(int whole, int width, int fraction, int digits)
{
    std::string out;
    put_int(out, whole, width, false);
    out.push_back('.');
    put_int(out, fraction, digits, true);
    return out;
}

// Both parts are truncated, not rounded: 1.2567 gives 1 and 1256 % 1000 = 256, hence "1.256". v *
// 1000 has to fit an int.
std::string rate_cell(double v) { return point_cell(t(v), 1, t(v * 1000) % 1000, 3); }

std::string wide_rate_cell(double v) { return point_cell(t(v), 2, t(v * 1000) % 1000, 3); }

std::string ratio_cell(double v) { return point_cell(t(v), 2, t(v * 100) % 100, 2); }

std::string place_cell(double v) { return point_cell(t(v), 2, t(v * 10) % 10, 1); }

// A width other than 4 is taken as 3.
std::string count_cell(int n, int width) { return int_cell(n, width == 4 ? 4 : 3); }

void put_count_cell(std::string &out, int n, int width)
{
    out.clear();
    put_int(out, n, width == 4 ? 4 : 3, false);
}

std::string run_cell(int place, int runners)
{
    std::string out;
    put_int(out, place, 2, false);
    out.push_back('/');
    put_int(out, runners, 2, false);
    return out;
}

CourseRuns::Run CourseRuns::of(const _tagRACERHYREC *record)
{
    PastRun run(record);
    // Zeroed first, so a race code shorter than the array is padded with zero bytes. A full
    // 12-byte code leaves no terminator: compare it by length, not as a C string.
    Run kept{};
    const std::string_view code = run.r.bytes(hy::RACECD);
    std::memcpy(kept.code, code.data(), std::min(code.size(), sizeof kept.code));
    kept.place = run.number(hy::CYAKJUN);
    kept.number = run.number(hy::UMABAN);
    return kept;
}

} // namespace qv::model
