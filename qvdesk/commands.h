// The command and kind tables of the main program (private to qvdesk): every
// command id with its menu text and key, the menus, the toolbar order, the
// frame kinds with their menus, and the enable rules of the main frame's
// own commands. Plain data and functions, no Qt: the windows build their
// QActions from these tables and the tests read them directly.
#ifndef QVDESK_COMMANDS_H
#define QVDESK_COMMANDS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::desk {

// Commands of the main menu (menu 128) and of the feature-window menus that
// the main frame carries too.
enum Command : int {
    kCmdDataRegister = 32771,  // start qvloader "1"
    kCmdHorseSearch = 32772,   // Ctrl+H
    kCmdSireSearch = 32773,    // Ctrl+S
    kCmdJockeySearch = 32774,  // Ctrl+J
    kCmdStableSearch = 32775,  // Ctrl+T
    kCmdDenmaByDay = 32776,    // Ctrl+D race pick, opens race cards
    kCmdRaceByDay = 32777,     // Ctrl+W race pick, opens race results
    kCmdGradeSearch = 32778,   // Ctrl+G
    kCmdDateSearch = 32779,    // Ctrl+N
    kCmdMeetingSearch = 32780, // Ctrl+K
    kCmdSpDenmaList = 32781,   // assumed race cards
    kCmdSpDenmaMake = 23882,   // an assumed card from a special registration
    kCmdNewspaper = 32782,     // start qvprint "1"
    kCmdYosou = 32783,         // Ctrl+Y
    kCmdTheoryEditor = 32784,  // Ctrl+U, start qvtheory
    kCmdBatchPredict = 32785,  // start qvpredict
    kCmdRaceTotals = 32786,    // Ctrl+A, search-result windows
    kCmdRecordTotals = 32787,  // Ctrl+B, search-result windows
    kCmdRecovery = 32788,      // Ctrl+C, search-result windows
    kCmdBetInput = 32789,      // Ctrl+I
    kCmdBalance = 32790,       // Ctrl+V
    kCmdMemoSearch = 32791,    // Ctrl+M
    kCmdMemoEdit = 32792,      // Ctrl+E
    kCmdOptions = 32794,
    kCmdStartTerminal = 32795,
    kCmdHomePage = 32796,
    kCmdCommandBox = 32798,
    kCmdNarrow = 32800,
    kCmdCareerColumns = 32801,
    kCmdResultColumns = 32802,
    kCmdCloseAll = 32803,
    kCmdCheckData = 32816,
    kCmdImport = 32817,
    kCmdIndex = 32852,
    kCmdCommentSearch = 32854, // Ctrl+F
    kCmdPeriodFirst = 32857,   // the last month; 32861 on: the years
    kCmdPeriodYearFirst = 32861,
    kCmdPeriodLast = 32882,
    kCmdTerminalFetch = 32883,
    kCmdDenmaPerson = 32884,
    kCmdDenmaTotal = 32885, // race-card windows
    kCmdLogin = 32932,
    kCmdShop = 32933,
    kCmdTokuReg = 23880,
    kCmdPrinterSetup = 57606,
    kCmdPrint = 57607, // Ctrl+P, feature windows
    kCmdAbout = 57664,
    kCmdExit = 57665,
    kCmdHelp = 57667, // F1
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
    kCmdToolBar = 59392,
    kCmdStatusBar = 59393,
};

// One command: its id, its menu text (CP932, "&" marks the key, a tab
// before the key's name) and its key in QKeySequence's portable form ("" for
// none). child_only: the key belongs to table 129 only (feature windows).
struct CommandInfo {
    int id;
    std::string_view text;
    std::string_view key;
    bool child_only;
};
std::span<const CommandInfo> command_table();
// The entry of an id, or null.
const CommandInfo *find_command(int id);
// The keys of the window tables that carry no menu item (F6, Shift+F6).
std::span<const CommandInfo> key_only_commands();

// A top-level menu: its text and its items in order, 0 for a separator.
struct MenuInfo {
    std::string_view text;
    std::vector<int> items;
};
// The main menu (128), top-level menus in order.
const std::vector<MenuInfo> &main_menu();
// The text of the feature windows' own seventh menu (the extended commands).
std::string_view extended_menu_text();
// The text of the first submenu of the period menus, by menu: 228 the
// period, the others the career and results.
std::string_view period_submenu_text(int menu);

// Toolbar 128 in order, 0 for a separator.
std::span<const int> toolbar_order();

// Frame kinds (FrameKind); 0, 10 and 19 are never used.
enum FrameKind : int {
    kKindHorse = 1,
    kKindSire = 2,
    kKindJockey = 3,
    kKindStable = 4,
    kKindDenma = 5,
    kKindRace = 6,
    kKindYosou = 7,
    kKindKaishu = 8,
    kKindBalance = 9,
    kKindRaceTotal = 11,
    kKindResultTotal = 12,
    kKindFindHorse = 13,
    kKindFindSire = 14,
    kKindFindJockey = 15,
    kKindFindStable = 16,
    kKindFindRace = 17,
    kKindFindRaceHorse = 18,
    kKindIndex = 20,
    kKindComment = 21,
    kKindTokuReg = 22,
    kKindDenmaTotal = 23,
};
// The shared menu of a kind (129 to 141, 222, 228); 0 for an unused kind.
int menu_of_kind(int kind);
// Every shared menu id, in load order (129 to 141, 222, 228).
std::span<const int> child_menus();
// Whether a menu carries the period items (131, 132, 133, 228).
bool has_period_menu(int menu);

// The memo kind character of a frame kind ('0' horse ... '5' race card), or
// 0 for kinds without memos.
char memo_kind_of(int frame_kind);

// The period items of a menu after the last month: the three fixed spans,
// then one year item per year from last down to first, at most up to
// command 32882.
// No year item unless both years are positive and first <= last.
struct MenuItem {
    int id;
    std::string text;
};
std::vector<MenuItem> period_items(int first_year, int last_year);

// What the enable rules of the main frame's commands look at, gathered by the
// main frame before a refresh.
struct DeskState {
    bool locked = false;     // ZHorseDB::islocked
    bool money_data = false; // ZHorseDB::ismoneydataexist
    bool watch_list = false; // get_checkhj_all holds an entry
    bool pat_path = false;   // option PATPATH not empty
    int active_kind = 0;     // kind of the active feature window, 0 none
    bool active_provisional = false;
    bool box_exists = false; // the extended command box
    bool box_visible = false;
};

// Whether the main frame's command is enabled, given whether something can
// carry it out (its dialog or window kind is built). A command the rules do
// not name is enabled when handled.
bool command_enabled(int id, bool handled, const DeskState &state);
// Whether the command shows a check mark (the bars and the box while visible).
bool command_checked(int id, const DeskState &state, bool tool_bar, bool status_bar);

} // namespace qv::desk

#endif
