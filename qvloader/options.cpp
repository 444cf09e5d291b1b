// The registration manager's profile (the INI file of the key
// "Sorahane\Fudo\qvloader"), its folders, and the option values the option
// sheet edits.
#include "qvloader/options.h"

#include "platform/secret_store.h"
#include "qvfetch/qvfetch.h"
#include "qvutil/qvutil.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace qv::loader {

// The path is resolved once here, and each later read or write through this object uses it.
Profile::Profile() : file_(qv::registry_file("Sorahane\\Fudo\\qvloader")) {}

int Profile::get_int(const char *section, const char *key, int def) const
{
    return get_profile_int(section, key, def, file_.c_str());
}

std::string Profile::get_string(const char *section, const char *key, const std::string &def) const
{
    // The buffer starts zero-filled and its size is passed along, which bounds the value that can
    // be read; the result ends at the first zero byte.
    std::vector<char> buf(4096);
    get_profile_string(section, key, def.c_str(), buf.data(), static_cast<int>(buf.size()), file_.c_str());
    return buf.data();
}

bool Profile::write_int(const char *section, const char *key, int value) const
{
    return write_profile_int(section, key, value, file_.c_str()) != 0;
}

namespace {

// The reader drops one pair of quotes around a value: a value that is
// itself quoted ("C:\Program Files\x" as one argument) gets another.
std::string stored_form(const std::string &value)
{
    // The length test keeps a lone quote character from counting as a pair. "C:\a b" with its
    // double quotes is stored with single quotes around them, so the reader strips only the outer
    // pair and the inner one survives.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return "'" + value + "'";
    return value;
}

} // namespace

bool Profile::write_string(const char *section, const char *key, const std::string &value) const
{
    return write_profile_string(section, key, stored_form(value).c_str(), file_.c_str()) != 0;
}

bool Profile::write_values(const char *section, const qv::ProfileValues &values) const
{
    // Works on a copy, leaving the caller's values unquoted. Entries without a value are passed on
    // untouched, since they ask for the key to be removed.
    qv::ProfileValues stored = values;
    for (auto &v : stored)
        if (v.second)
            v.second = stored_form(*v.second);
    return qv::write_profile_values(section, stored, file_.c_str());
}

LoaderPaths LoaderPaths::under(const std::string &root)
{
    std::filesystem::path r(root);
    // Only builds the three path strings; no folder is created here.
    return {(r / "program").string(), (r / "lzh").string(), (r / "lzhback").string()};
}

LoaderPaths LoaderPaths::from_root() { return under(qv::native_path(qv::root())); }

namespace {

// The switches of the download page with their keys, in the order the
// sheet writes them.
struct Switch {
    const char *key;
    // A pointer to member, so that load, save and kind_switch can all walk the one table.
    int LoaderOptions::*value;
};
// A new switch needs its field in LoaderOptions and a row here; loading, saving and lookup by key
// then follow. The row order is also the order of writing.
constexpr Switch kSwitches[] = {
    {"SEISEKI", &LoaderOptions::seiseki}, {"KISYU", &LoaderOptions::kisyu},       {"KYUSYA", &LoaderOptions::kyusya},
    {"KETTOU", &LoaderOptions::kettou},   {"SYUBO", &LoaderOptions::syubo},       {"SYUCOM", &LoaderOptions::syucom},
    {"SEICOM", &LoaderOptions::seicom},   {"TOKUBETU", &LoaderOptions::tokubetu}, {"SUNDAY", &LoaderOptions::sunday},
    {"YODDS", &LoaderOptions::yodds},     {"KODDS", &LoaderOptions::kodds},       {"DLLIST", &LoaderOptions::dllist},
    {"OWRITE", &LoaderOptions::owrite},
};

} // namespace

LoaderOptions LoaderOptions::load(const Profile &p)
{
    // Each missing key falls back to a default, such as 5000 for LINE and -1 for a connection type
    // not yet set. LINE is taken as read, without a range check; OptionSheet::valid does that
    // before a save through the sheet.
    LoaderOptions o;
    o.navipath = p.get_string("OPTION", "NAVIPATH");
    o.naviargs = p.get_string("OPTION", "NAVIARGS");
    o.line = p.get_int("OPTION", "LINE", 5000);
    o.id = p.get_string("OPTION", "ID");
    o.connecttype = p.get_int("OPTION", "CONNECTTYPE", -1);
    o.isp = p.get_string("OPTION", "ISP");
    o.dialupname = p.get_string("OPTION", "DIALUPNAME");
    o.showinfo = p.get_int("OPTION", "SHOWINFO", 1);
    for (const Switch &s : kSwitches)
        o.*s.value = p.get_int("OPTION", s.key, 0);
    return o;
}

bool LoaderOptions::save(const Profile &p) const
{
    // One replace of the file for the whole sheet (a profile of many lines
    // is read and written once, not once a key). The password of earlier
    // versions leaves every [OPTION] section the file holds.
    qv::ProfileValues v = {
        {"NAVIPATH", navipath},
        {"NAVIARGS", naviargs},
        {"LINE", std::to_string(line)},
        {"ID", id},
        {"PASSW", std::nullopt},
        {"CONNECTTYPE", std::to_string(connecttype)},
        {"SHOWINFO", std::to_string(showinfo)},
        {"ISP", isp},
        {"DIALUPNAME", dialupname},
    };
    // The switches are appended after the fixed keys, so they go out in the same single write.
    for (const Switch &s : kSwitches)
        v.emplace_back(s.key, std::to_string(this->*s.value));
    return p.write_values("OPTION", v);
}

int *LoaderOptions::kind_switch(const char *key)
{
    // Keys compare exactly. The pointer returned leads into this object, so writing through it
    // changes the option and it must not outlive the object. A key that is no switch, such as
    // "LINE", gives null.
    for (const Switch &s : kSwitches)
        if (std::string_view(s.key) == key)
            return &(this->*s.value);
    return nullptr;
}

std::vector<std::string> split_arguments(const std::string &text)
{
    std::vector<std::string> out;
    std::string cur;
    // The flag "have" records that an argument has begun even if it is still empty. The text -f "a
    // b" "" therefore yields three arguments: -f, a b and an empty one, while a run of blanks
    // yields none.
    bool in_quotes = false, have = false;
    for (char c : text) {
        if (c == '"') {
            // A quote only toggles grouping and is dropped from the text, also in mid-word: a"b
            // c"d becomes the one argument ab cd.
            in_quotes = !in_quotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !in_quotes) {
            if (have)
                out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    // The last argument has no blank after it to end it. An unclosed quote also ends here, with
    // everything after it in one argument.
    if (have)
        out.push_back(cur);
    return out;
}

std::vector<std::string> stored_first(std::vector<std::string> offered, const std::string &stored)
{
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == stored) {
            // Copied before the erase, which destroys or overwrites the element. With BIGLOBE and
            // @nifty offered and @nifty stored, the result is @nifty, BIGLOBE; the others keep
            // their order, and a stored value not offered changes nothing.
            std::string s = offered[i];
            offered.erase(offered.begin() + static_cast<long>(i));
            offered.insert(offered.begin(), s);
            break;
        }
    return offered;
}

std::vector<std::string> isp_choices(const std::string &stored)
{
    std::vector<std::string> names;
    // The first call, with no buffer, asks for the count; the second fills a buffer of that size.
    int n = ZAD_GetSupportISPList(nullptr, 0);
    if (n <= 0)
        return names;
    std::vector<int32_t> codes(static_cast<std::size_t>(n));
    // A count that differs from the first call's gives an empty list rather than a partly filled
    // one.
    if (ZAD_GetSupportISPList(codes.data(), n) != n)
        return names;
    // Codes other than these two are skipped, so the list can be shorter than the count.
    for (int32_t c : codes)
        if (c == ZAD_ISP_BIGLOBE)
            names.push_back("BIGLOBE");
        else if (c == ZAD_ISP_NIFTY)
            names.push_back("@nifty");
    return stored_first(std::move(names), stored);
}

std::vector<std::string> dialup_choices(const std::string &stored)
{
    std::vector<std::string> names;
    int n = ZAD_GetDialupName(nullptr, 0);
    if (n <= 0)
        return names;
    std::vector<DIALUPNAMEREC> rows(static_cast<std::size_t>(n));
    int got = ZAD_GetDialupName(rows.data(), n);
    // Bounded by both counts: a larger second count cannot run past the rows, and a negative one
    // skips the loop.
    for (int i = 0; i < got && i < n; ++i) {
        const char *name = rows[static_cast<std::size_t>(i)].szEntryName;
        // The length is capped at 257 bytes, so a name without a terminator is not read beyond
        // that.
        names.emplace_back(name, strnlen(name, 257));
    }
    return stored_first(std::move(names), stored);
}

OptionSheet::OptionSheet(const LoaderOptions &options, std::string pw) : values(options), password(std::move(pw)) {}

// Both limits are included: 100 and 10000 pass, 99 and 10001 do not.
bool OptionSheet::valid() const { return values.line >= kLineMin && values.line <= kLineMax; }

bool OptionSheet::accept(const Profile &profile, qv::SecretStore &secrets)
{
    // Refused before anything is written, so a bad LINE leaves both the profile and the secret
    // store as they were.
    if (!valid())
        return false;
    bool ok = values.save(profile);
    // The password call stands left of the &&, so it runs even when the profile write failed. An
    // empty password removes the stored one. Neither write is rolled back when the other fails;
    // false only reports that at least one did.
    ok = (password.empty() ? secrets.remove(kPasswordKey) : secrets.store(kPasswordKey, password)) && ok;
    return ok;
}

} // namespace qv::loader
