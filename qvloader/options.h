// The registration manager's profile (the INI file of the key
// "Sorahane\Fudo\qvloader"), its folders, and the option values the option
// sheet edits.
// Private to qvloader and its tests.
#ifndef QVLOADER_OPTIONS_H
#define QVLOADER_OPTIONS_H

#include "qvutil/qvutil.h"

#include <string>
#include <vector>

namespace qv {
class SecretStore;
}

namespace qv::loader {

// One program's profile file.
class Profile {
public:
    // The registration manager's own (registry_file of "Sorahane\Fudo\qvloader").
    Profile();
    explicit Profile(std::string file) : file_(std::move(file)) {}

    int get_int(const char *section, const char *key, int def) const;
    std::string get_string(const char *section, const char *key, const std::string &def = {}) const;
    // Several keys of a section in one write of the file (a key without a
    // value is removed from every section of that name).
    bool write_values(const char *section, const qv::ProfileValues &values) const;
    bool write_int(const char *section, const char *key, int value) const;
    bool write_string(const char *section, const char *key, const std::string &value) const;
    const std::string &file() const { return file_; }

private:
    std::string file_;
};

// The folders: everything below one root. The download folder takes the
// archives of every download and of the navigator; the backup folder takes
// registered ones.
struct LoaderPaths {
    std::string program_dir;        // native
    std::string download_dir;       // <root>/lzh
    std::string backup_dir;         // <root>/lzhback
    static LoaderPaths from_root(); // qv::root()
    static LoaderPaths under(const std::string &root);
};

// The values of the option sheet (section OPTION). The password is not
// among them: it lives in the secret store.
struct LoaderOptions {
    std::string navipath; // the navigator program
    std::string naviargs; // its arguments, blank-separated, "..." for one with blanks
    int line = 5000;      // LINE: most lines of the message log
    std::string id;       // ID
    int connecttype = -1; // 0 LAN, 1 dial-up, -1 not set
    std::string isp;      // "BIGLOBE" or "@nifty"
    std::string dialupname;
    int showinfo = 1;
    int sunday = 0, seiseki = 0, yodds = 0, kodds = 0, kisyu = 0, kyusya = 0, syubo = 0, kettou = 0, syucom = 0,
        seicom = 0, tokubetu = 0, dllist = 0, owrite = 0;

    static LoaderOptions load(const Profile &profile);
    // Writes every value in the sheet's order; the stored password form of
    // earlier versions is removed.
    bool save(const Profile &profile) const;
    // The kind switch of an OPTION key ("SUNDAY", ...), for the download page.
    int *kind_switch(const char *key);
};

enum { kLineMin = 100, kLineMax = 10000 };

// Splits the navigator's argument text into an argument vector: blanks
// separate, double quotes group (no other escape).
std::vector<std::string> split_arguments(const std::string &text);

// The network page's lists: the supported names (the stored one first when
// offered), the first one selected.
std::vector<std::string> isp_choices(const std::string &stored);
std::vector<std::string> dialup_choices(const std::string &stored);
// Puts the stored value first when the offered list holds it.
std::vector<std::string> stored_first(std::vector<std::string> offered, const std::string &stored);

// The option sheet without its widgets: the values it edits, the password
// (plain, from and to the secret store), and its checks.
class OptionSheet {
public:
    OptionSheet(const LoaderOptions &options, std::string password);
    LoaderOptions values;
    std::string password;
    // LINE within 100 to 10000 (else the page refuses and the sheet stays).
    bool valid() const;
    // OK: writes the profile and the password; false when a check failed
    // or a write did.
    bool accept(const Profile &profile, qv::SecretStore &secrets);
    // The dial-up entry list is enabled unless LAN is chosen.
    bool dialup_list_enabled() const { return values.connecttype != 0; }
};

// The name the member password is kept under in the store of secrets
// (platform/secret_store.h), never in the profile.
inline constexpr const char *kPasswordKey = "qvloader/member-password";

} // namespace qv::loader

#endif
