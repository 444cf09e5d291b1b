// Search commands (a command string parsed into named values) and search-
// condition blocks (the table flags and the SQL condition text), with
// add_cmd, which joins two blocks.
#include "qvbase/lookups/search_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::base {

// ---- Search commands --------------------------------------------------------------------

bool SearchCommand::parse(const char *command)
{
    // The count is cleared before anything can fail, so after a failed parse size() is 0 and
    // find() returns null instead of serving values of an earlier command.
    count_ = 0;
    if (!command)
        return false;
    // Refilling all slots with zero bytes keeps the tail of a longer earlier value from showing
    // behind a shorter new one.
    slots_.assign(static_cast<std::size_t>(QV_CMD_SLOTS) * QV_CMD_SLOT, '\0');
    int n = perse_command(slots_.data(), command, QV_CMD_SLOTS);
    if (n <= 0)
        return false;
    count_ = n;
    return true;
}

std::string_view SearchCommand::name(int i) const
{
    // The name takes the first QV_CMD_NAME bytes of a slot and the value follows it. The index is
    // not checked, so callers stay below size(). The view points into slots_ and does not outlive
    // the next parse().
    const char *slot = slots_.data() + static_cast<std::size_t>(i) * QV_CMD_SLOT;
    return std::string_view(slot, strnlen(slot, QV_CMD_NAME));
}

std::string_view SearchCommand::value(int i) const
{
    const char *slot = slots_.data() + static_cast<std::size_t>(i) * QV_CMD_SLOT + QV_CMD_NAME;
    return std::string_view(slot, strnlen(slot, QV_CMD_VALUE));
}

const char *SearchCommand::find(const char *wanted) const
{
    for (int i = 0; i < count_; ++i)
        if (name(i) == wanted)
            return value(i).data();
    return nullptr;
}

int SearchCommand::number(const char *wanted, int absent) const
{
    const char *v = find(wanted);
    return v ? qv::to_int(v) : absent;
}

int SearchCommand::match_mode() const
{
    int t = number("T", 1);
    return t >= 1 && t <= 4 ? t : 1;
}

int find_keyword(std::string_view name, const char *const *table)
{
    // Callers use the index as an enum value, so a table and its enum must keep the same order.
    for (int i = 0; table[i]; ++i)
        if (name == table[i])
            return i;
    return -1;
}

// ---- Search-condition blocks -------------------------------------------------------------

_tagSCMD *make_scmd(int flags, std::string_view text, int size)
{
    // The extra byte is for the terminator. A smaller size, including the default 0, is raised to
    // this need.
    int need = qv::base::rec::scmd::kText + static_cast<int>(text.size()) + 1;
    if (size < need)
        size = need;
    void *block = alloc_data(1, size);
    if (!block)
        return nullptr;
    char *p = static_cast<char *>(block);
    // The zero fill also terminates the text, because the copy below writes no terminator.
    std::memset(p, 0, static_cast<std::size_t>(size));
    qv::Record(p).put_int32(qv::base::rec::scmd::FLAGS, flags);
    std::memcpy(p + qv::base::rec::scmd::kText, text.data(), text.size());
    return static_cast<_tagSCMD *>(block);
}

int scmd_flags(const _tagSCMD *block)
{
    return qv::ConstRecord(reinterpret_cast<const char *>(block)).int32(qv::base::rec::scmd::FLAGS);
}

const char *scmd_text(const _tagSCMD *block)
{
    return reinterpret_cast<const char *>(block) + qv::base::rec::scmd::kText;
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

_tagSCMD *add_cmd(const _tagSCMD *first, const _tagSCMD *second)
{
    if (!first || !second)
        return nullptr;
    return no_throw(
        [&]() -> _tagSCMD * {
            std::string a = scmd_text(first), b = scmd_text(second);
            std::string text;
            // Texts "a" and "b" give "(a AND b)"; the outer brackets keep the pair one unit when
            // the result is joined again. If one is empty, the other is taken unchanged.
            if (!a.empty() && !b.empty())
                text = "(" + a + " AND " + b + ")";
            else
                text = a.empty() ? b : a;
            // The flags are united so that the joined block stands for the tables of both.
            return make_scmd(scmd_flags(first) | scmd_flags(second), text, static_cast<int>(a.size() + b.size()) + 18);
        },
        nullptr);
}

} // extern "C"
