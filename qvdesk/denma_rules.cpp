// The race-card window's command rules and the race pick's day texts.
#include "qvdesk/denma_rules.h"

#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <algorithm>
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

namespace {

template <class... A> std::string format(const char *f, A... a)
{
    const int n = std::snprintf(nullptr, 0, f, a...);
    std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(s.data(), s.size(), f, a...);
    s.resize(static_cast<std::size_t>(std::max(n, 0)));
    return s;
}

} // namespace

std::vector<std::string> denma_print_header(const ZDenma &card, int going)
{
    std::vector<std::string> lines = {"出馬表", " "};
    const int count = card.gethorsecount();
    const char *const sale = card.maeuri ? "前売りあり" : "";
    const std::string full =
        format("  %s %s %s %d頭", card.datetext.c_str(), card.conditions.c_str(), card.course.c_str(), count);
    if (card.kind == 0) {
        if (!card.racename.empty())
            lines.push_back(
                format("  %s %s 発走 %s %s", card.kaisai.c_str(), card.racename.c_str(), card.hasou.c_str(), sale));
        else
            lines.push_back(format("  %s 発走 %s %s", card.kaisai.c_str(), card.hasou.c_str(), sale));
        lines.push_back(full);
    } else if (card.kind == 1) {
        lines.push_back(format("  %s %s", card.kaisai.c_str(), card.racename.c_str()));
        lines.push_back(format("  %s %d頭", card.course.c_str(), count));
    } else {
        lines.push_back(card.racename.empty() ? format("  %s", card.kaisai.c_str())
                                              : format("  %s %s", card.kaisai.c_str(), card.racename.c_str()));
        lines.push_back(full);
    }
    lines.push_back("");
    static const char *const kGoing[] = {"  馬場　: 良   ", "  馬場　: 稍重 ", "  馬場　: 重   ", "  馬場　: 不良 "};
    std::string g = kGoing[going >= 0 && going <= 3 ? going : 3];
    if (card.kind == 0)
        g += format("ペース:%s  推定タイム: 良 %s 重 %s", card.pace.c_str(), card.stimer.c_str(), card.stimeo.c_str());
    lines.push_back(g);
    lines.push_back("");
    if (card.kind != 0)
        return lines;
    const ZTimeRecord &c = card.records[0];
    if (c.exist)
        lines.push_back(format("  %-14s: %-6s %-30s %-4s %-8s %s", c.label.c_str(), c.time.c_str(), c.horse.c_str(),
                               c.weight.c_str(), c.jockey.c_str(), c.date.c_str()));
    static const char *const kRecordLines[] = {"  ＪＲＡレコード: %-6s %-30s %-4s %-8s %-14s %s",
                                               "  レースレコード: %-6s %-30s %-4s %-8s %-14s %s"};
    for (int i = 1; i < 3; ++i) {
        const ZTimeRecord &r = card.records[i];
        if (r.exist)
            lines.push_back(format(kRecordLines[i - 1], r.time.c_str(), r.horse.c_str(), r.weight.c_str(),
                                   r.jockey.c_str(), r.date.c_str(), r.place.c_str()));
    }
    lines.push_back("");
    std::size_t w = 12;
    for (const std::string &p : card.prizes)
        w = std::max(w, p.size());
    static const char *const kLabels[] = {"賞金  １着:", "２着:", "３着:", "４着:", "５着:"};
    for (int i = 0; i < 5 && !card.prizes[i].empty(); ++i) {
        const std::string f = format("  %11s %%%ds", kLabels[i], static_cast<int>(w));
        lines.push_back(format(f.c_str(), card.prizes[i].c_str()));
    }
    lines.push_back("");
    return lines;
}

} // namespace qv::desk
