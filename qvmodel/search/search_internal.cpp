// What the search classes share (namespace qv::model): the result rows made
// from a result block, the kept condition of the entity searches and the
// graded-race name lists.
#include "qvmodel/search/search_internal.h"

#include "qvmodel/objects/ZUtil.h"

namespace qv::model {

namespace {
using rn = qv::base::rec::racenamerec;
} // namespace

void report(ZHorseDB *db, int code)
{
    if (db)
        db->seterror(code, "", 0);
}

void add_condition(Block &kept, const _tagSCMD *given, int reset)
{
    if (reset)
        kept.reset();
    if (!kept) {
        kept.reset(dup_data(given));
        return;
    }
    if (_tagSCMD *joined = add_cmd(static_cast<const _tagSCMD *>(kept.get()), given))
        kept.reset(joined);
}

int GradedNames::load()
{
    if (block_)
        return 0;
    Block names(get_racename());
    if (!names)
        return -1;
    if (names.count() == 0 || names.record_size() != rn::kSize)
        return 0;
    block_ = std::move(names);
    return 1;
}

void GradedNames::clear()
{
    for (std::vector<const char *> &list : lists_)
        list.clear();
}

void GradedNames::rebuild()
{
    clear();
    for (int i = 0; i < block_.count(); ++i) {
        const char *entry = block_.record(i);
        char grade = ConstRecord(entry).byte(rn::GRADE);
        if (grade >= '0' && grade <= '2')
            lists_[grade - '0'].push_back(entry);
    }
}

int GradedNames::select(int grade)
{
    selected_ = grade - 1;
    return count();
}

int GradedNames::count() const { return selected_ < 0 ? -1 : static_cast<int>(lists_[selected_].size()); }

const char *GradedNames::entry(int i) const
{
    return i >= 0 && i < count() ? lists_[selected_][static_cast<std::size_t>(i)] : nullptr;
}

std::string GradedNames::name(int i) const
{
    const char *e = entry(i);
    // The name is NUL-padded within its 31 bytes.
    return e ? ZUtil::delendspc(e, rn::TOKU15.width + rn::NUL.width) : "";
}

} // namespace qv::model
