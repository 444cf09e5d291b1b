// The prediction dialog without widgets over the race-card pick and the
// stored theories.
#include "qvdesk/yosou_pick.h"

#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvutil/qvutil.h"

#include <new>

namespace qv::desk {

// Holds a prediction dialog's choices as indexes: a theory from the stored list and a course among
// the meetings of the day picked in pick_. Run start() first, because it fills both lists; until
// then both indexes are -1. A change of year or day puts the course back to the first one, and
// key() joins the chosen race and theory into one request text.
YosouPick::YosouPick(ZHorseDB &db) : db_(db), pick_(db, false, 0) {}

YosouPick::~YosouPick() = default;

int YosouPick::start()
{
    if (!pick_.start())
        return -1;
    store_.reset(new (std::nothrow) ZTheories(&db_));
    if (!store_)
        return -1;
    store_->search();
    theories_ = theorysel::entries(*store_);
    // Returning here leaves theory_ as it was, -1 on a first start, so key() still gives nothing.
    if (theories_.empty())
        return 0;
    theory_ = 0;
    course_ = pick_.meetings().empty() ? -1 : 0;
    return 1;
}

void YosouPick::choose_theory(int index)
{
    // An index out of range keeps the earlier theory, whereas choose_course turns such an index
    // into -1.
    if (index >= 0 && index < static_cast<int>(theories_.size()))
        theory_ = index;
}

void YosouPick::choose_year(int index)
{
    pick_.choose_year(index);
    // course_ is a position in the meetings list, so it must be set again once the pick has moved
    // to other meetings.
    course_ = pick_.meetings().empty() ? -1 : 0;
}

void YosouPick::choose_day(int index)
{
    pick_.choose_day(index);
    course_ = pick_.meetings().empty() ? -1 : 0;
}

std::vector<std::string> YosouPick::courses() const
{
    std::vector<std::string> out;
    for (const RacePick::Meeting &m : pick_.meetings())
        out.push_back(m.text);
    return out;
}

void YosouPick::choose_course(int index)
{
    // A new course forgets the race chosen on another.
    pick_.forget_race();
    course_ = index >= 0 && index < static_cast<int>(pick_.meetings().size()) ? index : -1;
}

const std::vector<RacePick::Race> &YosouPick::races() const
{
    // The function returns a reference, so the empty answer needs a list that outlives the call.
    static const std::vector<RacePick::Race> none;
    return course_ < 0 ? none : pick_.meetings()[static_cast<std::size_t>(course_)].races;
}

std::string YosouPick::meeting_text() const
{
    return course_ < 0 ? std::string() : pick_.meetings()[static_cast<std::size_t>(course_)].text;
}

void YosouPick::set_check_marks(bool on)
{
    const int course = course_;
    pick_.set_check_marks(on);
    // Choosing the same course again tests its index against the meetings as they now stand, and
    // also forgets the chosen race.
    choose_course(course);
}

void YosouPick::choose_race(int index) { pick_.choose_race(course_, index); }

std::optional<std::string> YosouPick::key() const
{
    ZRaceList *row = pick_.chosen();
    if (!row || theory_ < 0)
        return std::nullopt;
    const std::string code = row->getcode();
    // A 12-character code with theory code 7 gives the code, then "0", then "0007"; a shorter code
    // is padded with spaces on the left.
    return qv::format("%12s0%04d", code.c_str(), theories_[static_cast<std::size_t>(theory_)].code);
}

std::string YosouPick::title() { return "予想"; }
std::string YosouPick::theory_label() { return "理論(&T)"; }
std::string YosouPick::year_label() { return "年(&Y)"; }
std::string YosouPick::day_label() { return "月日(&M)"; }
std::string YosouPick::course_label() { return "場所(&P)"; }
std::string YosouPick::run_text() { return "実行"; }
std::string YosouPick::cancel_text() { return "ｷｬﾝｾﾙ"; }
std::string YosouPick::no_theory()
{
    return "ﾕｰｻﾞ理論が設定されていないため、実行できません。\n理論を作成後、改めて実行してください。";
}
std::vector<std::string> YosouPick::columns() { return {"R", "レース名", "頭", "距離"}; }

} // namespace qv::desk
