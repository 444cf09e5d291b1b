// The class and age-class numbers of a race, in memory and as SQL.
#include "qvbase/lookups/race_class.h"

#include "qvutil/qvutil.h"

namespace qv::base {

namespace {

// Age bands and breed limits of each age class, as one-character codes.
constexpr const char *kAgeBands[5] = {"", "0", "1", "357", "2468"};
constexpr const char *kBreedLimits[4] = {"", "15", "26", "378"}; // class 4: any other

// "('a','b',...)" of the characters of codes.
std::string in_list(std::string_view codes)
{
    std::string out = "(";
    for (char c : codes) {
        if (out.size() > 1)
            out += ',';
        out += '\'';
        out += c;
        out += '\'';
    }
    return out + ")";
}

} // namespace

int race_class_number(const char *jyoken1, char grade)
{
    if (jyoken1[0] == ' ' || jyoken1[0] == '\0')
        return 0;
    int n = mui(jyoken1, 5);
    if (n == 1 || n == 2)
        return 1;
    if (n == 3)
        return 2;
    if (n == 4) {
        switch (grade) {
        case '0':
        case '3': return 9;
        case '1':
        case '4': return 8;
        case '2':
        case '5': return 7;
        default: return 6;
        }
    }
    if (n >= 4000 && n <= 7000)
        return 3;
    if (n >= 8000 && n <= 14000)
        return 4;
    if (n >= 15000 && n <= 19000)
        return 5;
    return 0;
}

int race_age_class_number(char jyons, char nseigen)
{
    if (jyons >= '0' && jyons <= '8') {
        for (int k = 1; k <= 4; ++k)
            if (std::string_view(kAgeBands[k]).find(jyons) != std::string_view::npos)
                return k;
    }
    for (int k = 1; k <= 3; ++k)
        if (nseigen != '\0' && std::string_view(kBreedLimits[k]).find(nseigen) != std::string_view::npos)
            return k;
    return 4;
}

std::string race_class_sql(std::string_view table, unsigned wanted)
{
    const std::string t(table);
    const std::string code = "CLng(" + t + ".JYOKEN1)";
    auto range = [&](int lo, int hi) {
        return "(" + code + ">=" + std::to_string(lo) + " AND " + code + "<=" + std::to_string(hi) + ")";
    };
    auto open = [&](const char *grades) { return "(" + code + "=4 AND (" + t + ".GRADE) IN " + in_list(grades) + ")"; };
    const std::string alternatives[10] = {
        "",
        "(" + code + " IN (1,2))",
        "(" + code + "=3)",
        range(4000, 7000),
        range(8000, 14000),
        range(15000, 19000),
        "(" + code + "=4 AND ((" + t + ".GRADE) IS NULL OR (" + t + ".GRADE) NOT IN " + in_list("012345") + "))",
        open("25"),
        open("14"),
        open("03"),
    };
    std::string any;
    for (int k = 1; k <= 9; ++k) {
        if (!(wanted & (1u << k)))
            continue;
        if (!any.empty())
            any += " OR ";
        any += alternatives[k];
    }
    if (any.empty())
        return {};
    // A code that starts with a blank has no class, whatever its number.
    return "((Mid(" + t + ".JYOKEN1,1,1)<>' ') AND (" + any + "))";
}

std::string race_age_class_sql(std::string_view table, unsigned wanted)
{
    const std::string t(table);
    std::string bands, limits, other_limits;
    for (int k = 1; k <= 4; ++k) {
        if (wanted & (1u << k))
            bands += kAgeBands[k];
    }
    for (int k = 1; k <= 3; ++k)
        ((wanted & (1u << k)) ? limits : other_limits) += kBreedLimits[k];
    if (bands.empty())
        return {};
    // Without an age band the breed and age limit decides; class 4 takes every
    // limit the other classes do not name, a missing one included.
    std::string by_limit;
    if (wanted & (1u << 4))
        by_limit = other_limits.empty()
                       ? std::string("(1=1)")
                       : "((" + t + ".NSEIGEN) IS NULL OR (" + t + ".NSEIGEN) NOT IN " + in_list(other_limits) + ")";
    else
        by_limit = "((" + t + ".NSEIGEN) IN " + in_list(limits) + ")";
    return "(((" + t + ".JYONS) IN " + in_list(bands) + ") OR (((" + t + ".JYONS) IS NULL OR (" + t +
           ".JYONS) NOT IN " + in_list("012345678") + ") AND " + by_limit + "))";
}

} // namespace qv::base
