// The race-card window's command rules and the race pick's day texts.
#include "qvdesk/denma_rules.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <cstdio>

namespace qv::desk {

std::optional<std::string> adjacent_race(const std::string &code, int step)
{
    if (code.size() != qv::RaceCode::kSize)
        return std::nullopt;
    const int n = mui(code.c_str() + qv::RaceCode::RACE.off, qv::RaceCode::RACE.width) + step;
    if (n < 1 || n > 12)
        return std::nullopt;
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    std::string next = code;
    next.replace(qv::RaceCode::RACE.off, qv::RaceCode::RACE.width, b);
    return next;
}

PredictRule predict_rule(int runners)
{
    if (runners >= 99)
        return PredictRule::refuse;
    return runners > 32 ? PredictRule::ask : PredictRule::go;
}

std::string predict_text(const std::string &code, int card_kind) { return code + (card_kind == 2 ? "2" : "0"); }

int pace_class(const std::string &pace)
{
    if (pace == "Ｈ")
        return 0;
    if (pace == "Ｍ")
        return 1;
    return pace == "Ｓ" ? 2 : 3;
}

long predict_param(int going, int pace)
{
    return static_cast<long>((static_cast<unsigned long>(pace & 0xFFFF) << 16) | (going & 0xFFFF));
}

std::string day_text(int month_day)
{
    const int month = month_day / 100, day = month_day % 100;
    return ZUtil::getzennum(month) + "月" + ZUtil::getzennum(day) + "日";
}

} // namespace qv::desk
