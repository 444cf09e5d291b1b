// The options sheet's model: page sets by mode and the copies of the
// members.
#include "qvoption/sheet_model.h"

#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::option {

// Decides which pages the options sheet shows and carries option values between COptionProperty
// and the sheet. The constructor copies most members into the model, open() fills the search years
// and mail pages and marks a page as opened, and the widgets then edit the copies. On OK, apply()
// first asks refused() and then writes back only the opened pages, so a page that was never shown
// leaves its members as they were. The options given to the constructor are kept by reference for
// open() and must outlive the model.
std::vector<Page> sheet_pages(bool mail_mode, bool kaime_mode)
{
    std::vector<Page> pages;
    bool neither = !mail_mode && !kaime_mode;
    if (mail_mode)
        pages.push_back(Page::Mail);
    for (Page p : {Page::Quinella, Page::Bracket, Page::WinPlace, Page::Exacta, Page::Trio})
        pages.push_back(p);
    if (!mail_mode)
        pages.push_back(Page::BetType);
    // RaceCard is pushed in no mode. With neither flag the sheet has 12 pages, with mail alone 7,
    // with kaime alone 6 and with both 6.
    if (neither)
        for (Page p : {Page::Marks, Page::SearchYears, Page::History, Page::Results})
            pages.push_back(p);
    if (!kaime_mode)
        pages.push_back(Page::Paper);
    if (neither)
        pages.push_back(Page::Terminal);
    return pages;
}

SheetModel::SheetModel(const COptionProperty &o) : options_(o)
{
    for (int k = 0; k < 5; ++k)
        patterns[k].load(o.m_KaimeNewt[k]);
    bet_type = o.m_BuyB;
    marks.load(o.m_ExMark);
    // The length stops at the field's end, so an array without a terminator is copied whole and
    // not read beyond.
    history.assign(o.m_HvOption, strnlen(o.m_HvOption, sizeof o.m_HvOption));
    results.assign(o.m_RvOption, strnlen(o.m_RvOption, sizeof o.m_RvOption));
    // Columns a shorter stored text lacks are shown, as by default.
    if (results.size() < static_cast<std::size_t>(kResultBoxes))
        results.resize(kResultBoxes, '1');
    denma5 = o.m_Denma5;
    course = o.m_TsCourse;
    exvs = o.m_TsExVs;
    direction = o.m_Direction;
    color = o.m_ColorMode;
    interval = o.m_Interval;
    margin = o.m_Margin;
    pat_path = o.m_PatPath;
    pat_user = o.m_PatUser;
    pat_pass = o.m_PatPass;
    pat_v50 = o.m_PatV50;
    pat_login = o.m_PatLogin;
    pat_gete = o.m_PatGetE;
    pat_wait = o.m_PatWait;
    pat_opwait = o.m_PatOpWait;
}

void SheetModel::open(Page page)
{
    // The first and last years are asked for only here, not in the constructor. Opening the page
    // again builds it anew and drops the years edited before.
    if (page == Page::SearchYears)
        years.emplace(get_1st_year(), get_last_year(), options_.m_SSYear);
    else if (page == Page::Mail)
        mail.open(options_.m_OpMail, options_.m_UseResDetail);
    opened_[static_cast<int>(page)] = true;
}

// Numbers on unopened pages are not checked, so a stored value out of range there does not block
// OK. Mail is tested last although it comes first in the sheet.
std::optional<Page> SheetModel::refused() const
{
    for (int k = 0; k < 5; ++k) {
        // Relies on Page listing the five pattern pages in the order of patterns[]: k = 3 gives 1
        // + 3 = 4, Exacta.
        Page p = static_cast<Page>(static_cast<int>(Page::Quinella) + k);
        if (opened(p) && patterns[k].invalid_number())
            return p;
    }
    if (opened(Page::Paper) && (!kIntervalRange.holds(interval) || !kMarginRange.holds(margin)))
        return Page::Paper;
    if (opened(Page::Terminal) && (!kPatWaitRange.holds(pat_wait) || !kPatOpWaitRange.holds(pat_opwait)))
        return Page::Terminal;
    if (opened(Page::Mail) && mail.split && !kSplitRange.holds(mail.split_bytes))
        return Page::Mail;
    return std::nullopt;
}

bool SheetModel::apply(COptionProperty &o)
{
    // All pages are checked before the first write, so a refusal cannot leave the members half
    // changed.
    if (refused())
        return false;
    for (int k = 0; k < 5; ++k)
        if (opened(static_cast<Page>(static_cast<int>(Page::Quinella) + k)))
            patterns[k].save(o.m_KaimeNewt[k], k < 3 ? o.m_Kaime[k] : nullptr);
    if (opened(Page::BetType))
        o.m_BuyB = bet_type;
    if (opened(Page::Marks))
        marks.save(o.m_ExMark);
    if (opened(Page::SearchYears) && years)
        for (int i = 0; i < 4; ++i)
            o.m_SSYear[i] = years->year(i);
    if (opened(Page::History)) {
        // Clearing first and copying at most size - 1 bytes keeps the text terminated: up to 30
        // characters here, 29 for the results.
        std::memset(o.m_HvOption, 0, sizeof o.m_HvOption);
        std::memcpy(o.m_HvOption, history.data(), std::min(history.size(), sizeof o.m_HvOption - 1));
    }
    if (opened(Page::Results)) {
        std::memset(o.m_RvOption, 0, sizeof o.m_RvOption);
        std::memcpy(o.m_RvOption, results.data(), std::min(results.size(), sizeof o.m_RvOption - 1));
    }
    if (opened(Page::RaceCard)) {
        o.m_Denma5 = denma5;
        o.m_TsCourse = course;
        o.m_TsExVs = exvs;
    }
    if (opened(Page::Paper)) {
        o.m_Direction = direction;
        o.m_ColorMode = color;
        o.m_Interval = interval;
        o.m_Margin = margin;
    }
    if (opened(Page::Terminal)) {
        o.m_PatPath = cp932_cut(pat_path, kPatPathBytes);
        o.m_PatUser = cp932_cut(pat_user, kPatUserBytes);
        o.m_PatPass = cp932_cut(pat_pass, kPatPassBytes);
        o.m_PatV50 = pat_v50;
        o.m_PatLogin = pat_login;
        o.m_PatGetE = pat_gete;
        o.m_PatWait = pat_wait;
        o.m_PatOpWait = pat_opwait;
    }
    if (opened(Page::Mail))
        mail.save(o.m_OpMail, o.m_UseResDetail);
    return true;
}

} // namespace qv::option
