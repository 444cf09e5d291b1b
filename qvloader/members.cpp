// The names the registration manager knows: the data members of an archive with
// the import each one goes to, and the archive kinds of the data service with
// their names, history characters and download kinds.
#include "qvloader/members.h"

#include <algorithm>
#include <cctype>

namespace qv::loader {

namespace {

bool iequals(std::string_view a, std::string_view b)
{
    // The sizes must match first, because std::equal takes no end for b and would read past a
    // shorter one. The casts keep bytes above 0x7F from reaching tolower as negative values, which
    // is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool iends_with(std::string_view s, std::string_view tail)
{
    // The size test comes first: with a name shorter than the tail the subtraction would wrap and
    // substr would throw.
    return s.size() >= tail.size() && iequals(s.substr(s.size() - tail.size()), tail);
}

} // namespace

const std::vector<MemberKind> &member_table()
{
    // Built on the first call and then shared by reference. The second column sorts the
    // registration, the third picks the import, and the two differ: zol_ket.qv2 is registered
    // fourth but goes to import 6.
    static const std::vector<MemberKind> table = {
        {"zol_kyu.qv2", 1, 3},    {"zol_kis.qv2", 2, 2},    {"zol_syu.qv2", 3, 1},    {"zol_ket.qv2", 4, 6},
        {"zol_uma.qv2", 5, 0},    {"zol_uma2.qv2", 6, 9},   {"zol_den1.qv2", 7, 5},   {"zol_den2.qv2", 8, 12},
        {"zol_sei1.qv2", 9, 4},   {"zol_sei2.qv2", 10, 8},  {"zol_ods.qv2", 11, 7},   {"zol_kod.qv2", 12, 10},
        {"zol_com1.qv2", 13, 13}, {"zol_tok1.qv2", 14, 14}, {"zol_tok2.qv2", 15, 15}, {"zbd_cal.qv2", 100, 11},
        {"zol_rec.qv2", 101, 99},
    };
    return table;
}

int member_kind(std::string_view stored_name)
{
    // Linear search, first match wins. Kinds in the table start at 1, which leaves 0 free to mean
    // an unknown name.
    for (const MemberKind &m : member_table())
        if (iequals(stored_name, m.name))
            return m.kind;
    return 0;
}

const MemberKind *member_of_kind(int kind)
{
    for (const MemberKind &m : member_table())
        if (m.kind == kind)
            return &m;
    return nullptr;
}

bool is_data_member_name(std::string_view name) { return iends_with(name, ".qv2"); }

std::vector<OrderedMember> registration_order(const std::vector<std::string> &names)
{
    // Names are kept as passed, not lowered here. For zbd_cal.qv2, zol_uma.qv2 and zol_kyu.qv2 the
    // kinds are 100, 5 and 1; the horse file adds kind 6, and the sorted result runs 1, 5, 6, 100.
    std::vector<OrderedMember> out;
    for (const std::string &n : names) {
        int k = member_kind(n);
        if (k > 0)
            out.push_back({n, k});
    }
    // The second pass is keyed on the horse file being present. The lookup is dereferenced
    // unchecked, so the row of kind 6 must stay in the table.
    if (std::any_of(out.begin(), out.end(), [](const OrderedMember &m) { return m.kind == kMemberHorse; }))
        out.push_back({member_of_kind(kMemberHorseSecondPass)->name, kMemberHorseSecondPass});
    // Stable, so entries of equal kind keep the order they came in.
    std::stable_sort(out.begin(), out.end(),
                     [](const OrderedMember &a, const OrderedMember &b) { return a.kind < b.kind; });
    return out;
}

const std::vector<ArchiveKind> &archive_kinds()
{
    // A row's position must equal its history index, because archive_kind_of_name subscripts this
    // vector with it. The download kind is a separate numbering: index 7 has download kind 12.
    static const std::vector<ArchiveKind> kinds = {
        {0, '0', "出馬＋馬(日曜重賞付)", 8, "hz", false},
        {1, '1', "出馬＋馬", 6, "hb", false},
        {2, '2', "予想オッズ", 3, "j", false},
        {3, '3', "成績＋馬", 10, "ib", false},
        {4, '4', "確定オッズ", 4, "kd", false},
        {5, '5', "騎手", 1, "dkis.lzh", true},
        {6, '6', "厩舎", 2, "ekyu.lzh", true},
        {7, '7', "種牡馬", 12, "gsyu.lzh", true},
        {8, '8', "３代血統図", 13, "fket.lzh", true},
        {9, '9', "出馬コメント", 14, "mb", false},
        {10, 'A', "成績コメント", 15, "lb", false},
        {11, 'B', "成績", 11, "ab", false},
        {12, 'C', "特別登録", 16, "nd", false},
    };
    return kinds;
}

const ArchiveKind *archive_kind_of_history_char(char c)
{
    // The match is exact, so 'A' finds index 10 while 'a' gives null.
    for (const ArchiveKind &k : archive_kinds())
        if (k.history_char == c)
            return &k;
    return nullptr;
}

const ArchiveKind *archive_kind_of_download_kind(int download_kind)
{
    for (const ArchiveKind &k : archive_kinds())
        if (k.download_kind == download_kind)
            return &k;
    return nullptr;
}

ArchiveName archive_kind_of_name(std::string_view name)
{
    const std::vector<ArchiveKind> &kinds = archive_kinds();
    auto by_index = [&kinds](int index) -> const ArchiveKind & { return kinds[static_cast<std::size_t>(index)]; };
    // Fixed names must match whole and in the listed case, as there is no date part to check.
    for (int fixed : {5, 6, 8, 7})
        if (name == by_index(fixed).prefix)
            return {true, by_index(fixed).download_kind, fixed};
    // The prefixes in the order the service's names are told apart.
    for (int index : {10, 9, 4, 3, 11, 1, 0, 2, 12}) {
        std::string_view prefix = by_index(index).prefix;
        // On a name shorter than the prefix, substr returns what there is and the comparison
        // simply fails.
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view rest = name.substr(prefix.size());
        // Ten characters are six digits plus ".lzh"; testing the length first keeps substr(6) and
        // begin() + 6 in range. "hb240106.lzh" leaves "240106.lzh" and gives index 1, download
        // kind 6. The digits are not checked as a calendar date.
        bool dated = rest.size() == 10 && rest.substr(6) == ".lzh" &&
                     std::all_of(rest.begin(), rest.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
        // The first matching prefix decides: a bad remainder ends the search without trying the
        // others.
        if (!dated)
            return {};
        return {true, by_index(index).download_kind, index};
    }
    return {};
}

bool is_archive_file_name(std::string_view name) { return iends_with(name, ".lzh"); }

} // namespace qv::loader
