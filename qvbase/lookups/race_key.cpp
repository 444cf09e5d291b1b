// Race titles of meeting-based race keys and the packing of date-and-number
// keys into pairs.
#include "qvbase/lookups/internal.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace qv::base {

// Returns destination on success, or null when the buffer is missing, the key is malformed, the
// place lookup fails or the title does not fit.
char *make_race_title(char *destination, std::size_t size, const char *key)
{
    if (!destination || size == 0)
        return nullptr;
    // Emptied before the checks, so each later failure leaves an empty string.
    destination[0] = 0;
    using mk = qv::MeetingKey;
    // The length test comes first, so the digit test runs only on a key with all its characters.
    if (strnlen(key, mk::kSize) < mk::kSize || !qv::digits_at(key, mk::kSize))
        return nullptr;
    const qv::ConstRecord k(key);
    char place[20];
    if (get_ncode2val(5, k.number(mk::PLACE), place, sizeof place) != 0)
        return nullptr;
    std::string title = qv::race_title(std::to_string(k.number(mk::YEAR)), k.number(mk::KAI), place,
                                       k.number(mk::KAISAI), k.number(mk::RACE));
    if (title.size() >= size)
        return nullptr; // a cut title would name another race
    std::memcpy(destination, title.c_str(), title.size() + 1);
    return destination;
}

void pack_date_time(DateNumPair *destination, const char *text)
{
    using dtk = qv::base::rec::datetimekey;
    qv::ConstRecord t(text);
    destination->date = t.number(dtk::DATE);
    destination->number = static_cast<std::int16_t>(t.number(dtk::TIME));
}

void pack_date_num100(DateNumPair *destination, const char *text)
{
    using dnk = qv::base::rec::datenumkey;
    qv::ConstRecord t(text);
    destination->date = t.number(dnk::DATE);
    // Scaling leaves the low two digits zero: number 12 is stored as 1200, and 99 as 9900, which
    // still fits 16 bits.
    destination->number = static_cast<std::int16_t>(t.number(dnk::NUMBER) * 100);
}

void unpack_date_num100(char *destination, DateNumPair pair)
{
    // Needs 11 bytes: eight date digits, two number digits and the terminator. The remainders keep
    // each part within its width.
    std::snprintf(destination, 11, "%08u%02u", static_cast<unsigned>(pair.date) % 100000000u,
                  static_cast<unsigned>(pair.number / 100) % 100u);
}

void unpack_date_time(char *destination, DateNumPair pair)
{
    std::snprintf(destination, 13, "%08u%04u", static_cast<unsigned>(pair.date) % 100000000u,
                  static_cast<unsigned>(pair.number) % 10000u);
}

int cmp_date_time(const DateNumPair &a, const DateNumPair &b)
{
    if (a.date != b.date)
        return a.date < b.date ? -1 : 1;
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// Compares hundreds only, so 1200 and 1259 on the same date are equal.
int cmp_date_num100(const DateNumPair &a, const DateNumPair &b)
{
    if (a.date != b.date)
        return a.date < b.date ? -1 : 1;
    int x = a.number / 100, y = b.number / 100;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Tests only the first character and writes two bytes without a terminator: " 5" becomes "99",
// "05" stays.
void fix_two_digits(char *field)
{
    if (!std::isdigit(static_cast<unsigned char>(field[0])))
        std::memcpy(field, "99", 2);
}

// Maps 1980 to 0 and 2079 to 99.
int year2index(int year) { return year >= 1980 && year <= 2079 ? year - 1980 : -1; }

// Has no range check: -1 would give 1979.
int index2year(int index) { return index + 1980; }

} // namespace qv::base
