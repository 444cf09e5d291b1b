// PatGet: the acquisition dialog's races and checks over the race-card days
// from today on. Compiled as CP932.
#include "qvdesk/pat_get.h"

#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/search/ZSearchDenma.h"
#include "qvutil/qvutil.h"

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// Turns a search for race days into a flat list of races, then a choice of list positions into
// matching arrays of race codes and information words. Prepare must run before fill, which walks
// the search results and keeps the day objects alive behind the row pointers. accept resolves
// positions against those same rows, so the list must not be refilled between showing it and
// accepting.
constexpr const char *kSection = "OPTION";

} // namespace

PatGet::PatGet(ZHorseDB &db, std::string profile) : db_(db), profile_(std::move(profile))
{
    // Without a profile the defaults stand, odds on and the rest off, and accept stores nothing.
    if (profile_.empty())
        return;
    const char *file = profile_.c_str();
    m_bLogin = get_profile_int(kSection, "PATLOGIN", 0, file);
    m_bGetE = get_profile_int(kSection, "PATGETE", 0, file);
    m_bTerm = get_profile_int(kSection, "PATTERM", 0, file);
    m_bOdds = get_profile_int(kSection, "PATGODDS", 1, file);
    m_bWeight = get_profile_int(kSection, "PATGWEIGHT", 0, file);
}

PatGet::~PatGet()
{
    // Rows go first because they point at races owned by the day objects.
    rows_.clear();
    day_objects_.clear();
    search_.reset();
}

int PatGet::Prepare()
{
    search_.reset(new (std::nothrow) ZSearchDenma(&db_));
    if (!search_)
        return -1;
    const int n = search_->exec(0);
    // A negative count becomes 0 days, which leaves -1 for a failed allocation alone; 14 results
    // give 10.
    days_ = n < 0 ? 0 : std::min(n, kMaxDays);
    return days_;
}

void PatGet::fill()
{
    rows_.clear();
    day_objects_.clear();
    if (!search_)
        return;
    const int today = qv::today();
    day_objects_.resize(static_cast<std::size_t>(days_));
    // Counting down while inserting at the front leaves result 0 on top of the list. With three
    // days, n = 2 fills slot 0 and n = 0 fills slot 2.
    for (int n = days_ - 1; n >= 0; --n) {
        ZMainraceList *row = search_->result(n);
        if (!row)
            continue;
        auto &day = day_objects_[static_cast<std::size_t>(days_ - 1 - n)];
        day.reset(new (std::nothrow) ZDayDenma(&db_, row));
        if (!day)
            continue;
        for (int i = 0; i < day->getplacecount(); ++i) {
            // Each meeting's races go before the ones added earlier.
            std::size_t at = 0;
            for (int k = 0;; ++k) {
                ZRaceList *race = day->list(i, k);
                if (!race)
                    break;
                if (race->getdate() > today && !race->getmaeuri())
                    continue;
                // The position restarts at 0 for each meeting, so its own races keep their order:
                // A1 A2, then B1 B2, ends as B1 B2 A1 A2.
                rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at++), Row{race_item(*race), race});
            }
        }
    }
}

int PatGet::info_word(bool odds, bool weight) { return (odds ? 3 : 0) | (weight ? 8 : 0); }

std::string PatGet::accept(const std::vector<int> &chosen)
{
    // Cleared before the checks, so a refusal leaves nothing of an earlier choice.
    race_rows_.clear();
    info_.clear();
    if (!m_bOdds && !m_bWeight)
        return no_kind();
    if (chosen.empty())
        return no_race();
    // The library takes at most 100 rows: more are refused, not cut.
    if (static_cast<int>(chosen.size()) > kMaxRows)
        return too_many();
    for (int i : chosen) {
        if (i < 0 || i >= static_cast<int>(rows_.size()) || !rows_[static_cast<std::size_t>(i)].race)
            continue;
        const std::string code = rows_[static_cast<std::size_t>(i)].race->getcode();
        PatRaceRow row{};
        // The zeroed row pads a short code, and a long one is cut to the field.
        std::memcpy(row.code, code.data(), std::min(code.size(), sizeof row.code));
        row.nul = '\0';
        race_rows_.push_back(row);
    }
    if (race_rows_.empty())
        return no_rows();
    // Every row gets the same word: three rows with both kinds give 11, 11, 11.
    info_.assign(race_rows_.size(), info_word(m_bOdds != 0, m_bWeight != 0));
    if (!profile_.empty()) {
        const char *file = profile_.c_str();
        write_profile_int(kSection, "PATTERM", m_bTerm, file);
        write_profile_int(kSection, "PATGODDS", m_bOdds, file);
        write_profile_int(kSection, "PATGWEIGHT", m_bWeight, file);
    }
    return "";
}

std::string PatGet::title() { return "PATデータの取得"; }

std::string PatGet::check_text(int id)
{
    switch (id) {
    case 1095: return "PATの起動";
    case 1091: return "投票要項を取得";
    case 1092: return "データ取得後に終了";
    case 1093: return "オッズ";
    case 1094: return "馬体重";
    default: return "";
    }
}

std::string PatGet::no_kind() { return "取得したいデータ種別を選択してください。"; }
std::string PatGet::no_race() { return "レースを選択してください。"; }
std::string PatGet::no_rows() { return "レースの取得に失敗しました。"; }
std::string PatGet::too_many() { return "一度に選択できるレースは100レースまでです。"; }
std::string PatGet::cancel() { return "ｷｬﾝｾﾙ"; }

} // namespace qv::desk
