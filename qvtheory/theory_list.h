// TheoryList: the theory list dialog's logic without widgets: the list of
// stored theories and the items of the current one, the enabled state of
// its buttons, and its commands (new, edit, delete, copy, save, load,
// construct, rebuild) over a ListHost that the Qt dialog and the tests
// implement. Also the copy title and the content lines.
// Private to qvtheory and its tests.
#ifndef QVTHEORY_THEORY_LIST_H
#define QVTHEORY_THEORY_LIST_H

#include "qvmodel/theory/ZTheories.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::theory {

// The list dialog's control ids.
enum ListId {
    kIdConstruct = 1, // IDOK, "最適理論構築"
    kIdClose = 2,     // IDCANCEL, "終了"
    kIdTheoryList = 1006,
    kIdContent = 1007,
    kIdRebuild = 1010,
    kIdEdit = 1290,
    kIdNew = 1291,
    kIdDelete = 1292,
    kIdCopy = 1293,
    kIdSave = 1294,
    kIdLoad = 1295,
};

inline constexpr int kMaxTheories = 1000; // New and Load refuse from here on
inline constexpr int kMaxDeleteCodes = 1024;
inline constexpr std::size_t kCopyTitleBytes = 28;
inline constexpr std::size_t kContentNameBytes = 22;

// "コピー ～ " and the title, cut to at most 28 bytes on a character boundary.
std::string copy_title(std::string_view title);
// A content line: the item's name cut to 22 bytes on a character boundary
// and padded with blanks to 22 bytes, then the weight in three places.
std::string content_line(std::string_view name, int weight);
// False for a name no file may carry on the systems the theory files travel
// between (empty, a control character or one of \ / : * ? " < > |).
bool valid_file_name(std::string_view name);

// What the construction dialog is given: nothing but the database for a new
// construction; the theory's code, title and the items it may use (no_item[n
// - 1] = 0 for its own item numbers, 1 for all others) for a rebuild.
struct ConstructRequest {
    bool rebuild = false;
    int code = -1;
    std::string title;
    std::array<unsigned char, 256> no_item{};
};

class ListHost {
public:
    enum class Icon { exclamation, information };
    enum class SaveAnswer { chosen, cancelled, invalid_name };
    virtual ~ListHost() = default;

    // The theory list: the titles in collection order, entry `select`
    // selected (and the caret there) unless it is -1 or past the end.
    virtual void set_entries(const std::vector<std::string> &titles, int select) = 0;
    virtual void select(int index) = 0;
    virtual void set_content(const std::vector<std::string> &lines) = 0;
    virtual void set_enabled(int id, bool enabled) = 0;
    // The caret entry, -1 when there is none; the selected entries in list order.
    virtual int current() const = 0;
    virtual std::vector<int> selected() const = 0;
    virtual void focus_list() = 0;
    virtual void wait_cursor(bool on) = 0;
    virtual void message(std::string_view text, Icon icon) = 0;
    virtual bool ask_yes_no(std::string_view text) = 0;
    // Runs the edit dialog on the theory of `code` (-1 new); the code it
    // stored under, -1 when nothing was stored.
    virtual int edit_theory(ZTheories &theories, int code) = 0;
    // The save dialog with the suggested file name ("" for none).
    virtual SaveAnswer save_path(std::string_view suggested, std::string &path) = 0;
    // The open dialog; false on cancel.
    virtual bool open_path(std::string &path) = 0;
};

class TheoryList {
public:
    // Runs the construction dialog; absent until that dialog exists, and the
    // two commands that open it stay disabled meanwhile.
    using ConstructHook = std::function<void(const ConstructRequest &)>;

    TheoryList(ZTheories &theories, ListHost &host, ConstructHook construct = {});

    // The start: the theories loaded, the first selected and shown.
    void start();
    void fill(int select);
    void show_items(int index);
    void selection_changed();
    void double_click();
    // A button by id (1, 1010, 1290 to 1295); others are ignored.
    void command(int id);

    void edit();
    void add();
    void remove();
    void copy();
    void save();
    void load();
    void construct();
    void rebuild();

    // The code of each list entry, as the list's item data.
    const std::vector<int> &codes() const { return codes_; }
    // The enabled state last given to a button.
    bool enabled(int id) const;

private:
    void enable(int id, bool on);
    // fill(-1), then the entry of `code` selected; its index, or -1.
    int refill_and_select(int code);

    ZTheories &theories_;
    ListHost &host_;
    ConstructHook construct_;
    std::vector<int> codes_;
    std::array<bool, 8> enabled_{};
};

} // namespace qv::theory

#endif
