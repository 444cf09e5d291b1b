// The library's settings: built-in defaults, overlaid by the INI file
// $XDG_CONFIG_HOME/Sorahane/qvfetch.ini (section [Download]).
#include "qvfetch/qvfetch.h"
#include "qvfetch/text.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace qv::fetch {
namespace {

// Builds a Settings value in two layers: the built-in defaults, then the entries of the INI file's
// [Download] section laid over them. read_settings_file finds the path, has read_section turn the
// section into a map with lower-cased keys, and copies the entries it knows. A missing file or key
// leaves the default standing, so a caller gets a usable value and no error. Nothing is cached
// here; another call reads the file again.
constexpr const char *default_settings_url = "https://settei.example.jp/viveroradu/settei/settei.txt";
constexpr long smallest_log = 4096;

std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A variable that is set but empty counts as unset. The empty result means there is no place to
// look, and read_settings_file then returns the plain defaults.
std::string settings_file()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return std::string(config) + "/Sorahane/qvfetch.ini";
    const char *home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/Sorahane/qvfetch.ini";
    return {};
}

// The entries of one section, keys lower-cased; values unquoted.
std::map<std::string, std::string> read_section(const std::string &file, std::string_view wanted)
{
    std::map<std::string, std::string> entries;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return entries;
    bool inside = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text = trim_blanks(without_cr(line));
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[' && ends_with_char(text, ']')) {
            // Blanks inside the brackets and letter case don't matter, so "[ download ]" matches
            // too. A section that appears twice adds to the same map.
            inside = lower_ascii(trim_blanks(text.substr(1, text.size() - 2))) == lower_ascii(wanted);
            continue;
        }
        std::size_t eq = text.find('=');
        if (!inside || eq == std::string_view::npos)
            continue;
        std::string_view value = trim_blanks(text.substr(eq + 1));
        // The size test keeps a lone quote from serving as both ends. Blanks were trimmed before
        // this step, so those inside the quotes survive.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A key given again replaces the earlier value.
        entries[lower_ascii(trim_blanks(text.substr(0, eq)))] = std::string(value);
    }
    return entries;
}

} // namespace

Settings default_settings()
{
    Settings s;
    s.settings_url = default_settings_url;
    return s;
}

Settings read_settings_file()
{
    Settings s = default_settings();
    std::string file = settings_file();
    if (file.empty())
        return s;
    auto entries = read_section(file, "Download");
    auto text = [&](const char *key, std::string &out, bool path) {
        auto it = entries.find(key);
        if (it != entries.end())
            out = path ? native_path(it->second) : it->second;
    };
    auto flag = [&](const char *key, bool &out) {
        auto it = entries.find(key);
        if (it != entries.end())
            out = leading_int(it->second) != 0;
    };
    auto number = [&](const char *key, long &out, long smallest) {
        auto it = entries.find(key);
        if (it == entries.end())
            return;
        long value = leading_int(it->second);
        // Zero and negative numbers leave the default; a positive one below the floor is raised to
        // it, so logmaxbytes=100 gives 4096.
        if (value > 0)
            out = value < smallest ? smallest : value;
    };
    // Keys are written in lower case here because read_section lower-cases them before storing.
    text("settingsurl", s.settings_url, false);
    flag("allowhttpsettings", s.allow_http_settings);
    flag("alwayshttps", s.always_https);
    text("cabundle", s.ca_bundle, true);
    text("logfile", s.log_file, true);
    number("logmaxbytes", s.log_max_bytes, smallest_log);
    number("connecttimeout", s.connect_timeout_s, 1);
    number("lowspeedtime", s.low_speed_time_s, 1);
    return s;
}

} // namespace qv::fetch
