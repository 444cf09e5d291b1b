// The command and kind tables of the main program and the enable rules of
// the main frame's commands. Compiled as CP932: the menu texts below are the
// bytes the windows show.
#include "qvdesk/commands.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>

namespace qv::desk {

namespace {

// Menu texts of menu 128 and the keys of accelerator tables 128 and 129.
constexpr CommandInfo kCommands[] = {
    {kCmdDataRegister, "ﾃﾞｰﾀ登録(&D)...", "", false},
    {kCmdTerminalFetch, "PATｵｯｽﾞ･馬体重の取得(G)...", "", false},
    {kCmdImport, "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄ(&I)...", "", false},
    {kCmdPrinterSetup, "ﾌﾟﾘﾝﾀの設定(&R)...", "", false},
    {kCmdExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)\tAlt+F4", "Alt+F4", false},
    {kCmdDenmaByDay, "出馬表・開催日検索(&W)...\tCtrl+D", "Ctrl+D", false},
    {kCmdDenmaPerson, "出馬表・騎手厩舎検索(&N)...", "", false},
    {kCmdSpDenmaList, "想定出馬表(&Z)...", "", false},
    {kCmdTokuReg, "特別登録馬(&U)...", "", false},
    {kCmdNewspaper, "新聞印刷(&P)...", "", false},
    {kCmdHorseSearch, "競走馬(&H)...\tCtrl+H", "Ctrl+H", false},
    {kCmdSireSearch, "種牡馬(&S)...\tCtrl+S", "Ctrl+S", false},
    {kCmdJockeySearch, "騎手(&J)...\tCtrl+J", "Ctrl+J", false},
    {kCmdStableSearch, "厩舎(&T)...\tCtrl+T", "Ctrl+T", false},
    {kCmdRaceByDay, "開催日(&W)...\tCtrl+W", "Ctrl+W", false},
    {kCmdDateSearch, "日付(&N)...\tCtrl+N", "Ctrl+N", false},
    {kCmdMeetingSearch, "開催(&K)...\tCtrl+K", "Ctrl+K", false},
    {kCmdGradeSearch, "重賞(&G)...\tCtrl+G", "Ctrl+G", false},
    {kCmdCommentSearch, "コメント(&F)...\tCtrl+F", "Ctrl+F", false},
    {kCmdYosou, "予想(&Y)...\tCtrl+Y", "Ctrl+Y", false},
    {kCmdTheoryEditor, "ﾕｰｻﾞ理論の設定(&U)...\tCtrl+U", "Ctrl+U", false},
    {kCmdBatchPredict, "一括予想(&R)...", "", false},
    {kCmdIndex, "指数(&I)...", "", false},
    {kCmdRaceTotals, "レース集計(&R)", "Ctrl+A", true},
    {kCmdRecordTotals, "戦歴集計(&H)", "Ctrl+B", true},
    {kCmdRecovery, "回収率計算(&C)...", "Ctrl+C", true},
    {kCmdDenmaTotal, "出馬表集計(&D)", "", false},
    {kCmdBetInput, "収支入力(&I)...\tCtrl+I", "Ctrl+I", false},
    {kCmdBalance, "収支表示(&V)\tCtrl+V", "Ctrl+V", false},
    {kCmdCheckData, "チェックデータ表示(&C)...", "", false},
    {kCmdMemoSearch, "メモ検索(&M)...\tCtrl+M", "Ctrl+M", false},
    {kCmdMemoEdit, "メモ編集(&E)...\tCtrl+E", "Ctrl+E", false},
    {kCmdToolBar, "ﾂｰﾙ ﾎﾞｯｸｽ(&T)", "", false},
    {kCmdCommandBox, "拡張 ﾎﾞｯｸｽ(&E)", "", false},
    {kCmdStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "", false},
    {kCmdOptions, "ｵﾌﾟｼｮﾝ設定(&O)...", "", false},
    {kCmdStartTerminal, "PAT for Windows98/95の起動(&A)", "", false},
    {kCmdHomePage, "蹄音On Lineﾎｰﾑﾍﾟｰｼﾞ(&H)", "", false},
    {kCmdLogin, "IPATログイン(&I)", "", false},
    {kCmdShop, "蹄音CD-ROMショッピング(&S)", "", false},
    {kCmdHelp, "目次(&H)\tF1", "F1", false},
    {kCmdAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "", false},
    {kCmdNarrow, "絞込み検索(&S)...", "", false},
    {kCmdCareerColumns, "戦歴表示項目(&R)...", "", false},
    {kCmdResultColumns, "成績表示項目(&V)...", "", false},
    {kCmdCloseAll, "すべて閉じる", "", false},
    {kCmdPrint, "印刷(&P)...\tCtrl+P", "Ctrl+P", true},
};

// Window keys with no menu text. They are kept apart from kCommands, so a walk over
// command_table() does not meet them, while find_command() still resolves their ids.
constexpr CommandInfo kKeyOnly[] = {
    {kCmdNextPane, "", "F6", false},
    {kCmdPrevPane, "", "Shift+F6", false},
};

// The order here is the order on the bar, and 0 is a separator, so 0 can never be used as a
// command id. Each other number has an entry in kCommands, where its text is found.
constexpr int kToolbar[] = {32772, 32773, 32774, 32775, 32854, 0,     32777, 32779, 32780, 32778, 0,     32776, 32884,
                            32781, 23880, 0,     32783, 32785, 32784, 32852, 0,     32885, 32786, 32787, 32788, 32789,
                            32790, 0,     32792, 32791, 0,     32782, 32794, 32796, 32795, 0,     32771, 32933, 57667};

// Holds each non-zero result of menu_of_kind(). A menu number added to that switch has to be added
// here as well.
constexpr int kChildMenus[] = {129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 222, 228};

} // namespace

std::span<const CommandInfo> command_table() { return kCommands; }

// Linear search, the menu commands first and then the bare keys: 57680 passes through the first
// table and is found in the second. Ids that stand in neither table give null, among them the
// separator 0, kCmdSpDenmaMake and the period ids from 32857 to 32882, so callers must test the
// result.
const CommandInfo *find_command(int id)
{
    for (const CommandInfo &c : kCommands)
        if (c.id == id)
            return &c;
    for (const CommandInfo &c : kKeyOnly)
        if (c.id == id)
            return &c;
    return nullptr;
}

std::span<const CommandInfo> key_only_commands() { return kKeyOnly; }

// Built on the first call and kept until the program ends, so references to it stay valid. The
// items are ids only; texts and keys come from find_command().
const std::vector<MenuInfo> &main_menu()
{
    // The six top-level menus before the windows' own seventh, then the
    // window and help menus.
    static const std::vector<MenuInfo> menus = {
        {"ファイル(&F)", {32771, 32883, 32817, 0, 32795, 32932, 0, 57606, 57607, 0, 57665}},
        {"出馬表(&D)", {32776, 32884, 32781, 23880, 0, 32782}},
        {"検索(&S)", {32772, 32773, 32774, 32775, 0, 32777, 32779, 32780, 32778, 0, 32854, 32800}},
        {"予想(&Y)", {32783, 32785, 32784, 32852, 0, 32885, 32786, 32787, 32788}},
        {"収支(&M)", {32789, 32790, 0, 32816, 32791, 32792}},
        {"表示(&V)", {59392, 32798, 59393, 0, 32794, 32801, 32802}},
        {"ｳｨﾝﾄﾞｳ(&W)", {32803}},
        {"ﾍﾙﾌﾟ(&H)", {57667, 0, 32796, 32933, 0, 57664}},
    };
    return menus;
}

std::string_view extended_menu_text() { return "拡張コマンド(&E)"; }

// Any menu but 228 gets the career text, even one without period items, so ask has_period_menu()
// first.
std::string_view period_submenu_text(int menu) { return menu == 228 ? "期間(&S)" : "戦歴・戦績(&S)"; }

std::span<const int> toolbar_order() { return kToolbar; }

// Several kinds share one menu: the four entity searches (13 to 16) all give 137, and a special
// registration uses the race card's 134. A menu number therefore does not tell the kind of its
// window.
int menu_of_kind(int kind)
{
    switch (kind) {
    case kKindHorse: return 130;
    case kKindSire: return 131;
    case kKindJockey: return 132;
    case kKindStable: return 133;
    case kKindDenma:
    case kKindTokuReg: return 134;
    case kKindRace: return 135;
    case kKindYosou: return 136;
    case kKindKaishu:
    case kKindBalance:
    case kKindRaceTotal: return 129;
    case kKindResultTotal: return 140;
    case kKindFindHorse:
    case kKindFindSire:
    case kKindFindJockey:
    case kKindFindStable: return 137;
    case kKindFindRace: return 138;
    case kKindFindRaceHorse: return 139;
    case kKindIndex: return 141;
    case kKindComment: return 222;
    case kKindDenmaTotal: return 228;
    // Reached for 0, 10, 19 and values outside the enum. 0 is not in child_menus(), so it cannot
    // be taken for a real menu.
    default: return 0;
    }
}

std::span<const int> child_menus() { return kChildMenus; }

bool has_period_menu(int menu) { return menu == 131 || menu == 132 || menu == 133 || menu == 228; }

// The characters do not follow the order of the kinds: kind 5 gives '5' but kind 6 gives '4', so
// they cannot be computed from the kind number. The result for kinds without memos is the zero
// character, not '0', which is the horse.
char memo_kind_of(int frame_kind)
{
    switch (frame_kind) {
    case kKindHorse: return '0';
    case kKindSire: return '1';
    case kKindJockey: return '2';
    case kKindStable: return '3';
    case kKindDenma: return '5';
    case kKindRace: return '4';
    default: return 0;
    }
}

// Years run backwards while ids run forwards. With 2001 to 2003 the items are 32861 for 2003,
// 32862 for 2002 and 32863 for 2001, so a chosen id means last_year - (id - 32861) and can only be
// read with the same last_year.
std::vector<MenuItem> period_items(int first_year, int last_year)
{
    std::vector<MenuItem> items = {{32858, "過去３ヶ月"}, {32859, "過去６ヶ月"}, {32860, "過去１年"}};
    // A failed or empty year query leaves no year; the windows handle the
    // commands only up to 32882, so the newest 22 years are offered.
    if (first_year <= 0 || last_year <= 0 || first_year > last_year)
        return items;
    int id = kCmdPeriodYearFirst;
    // Whichever limit comes first ends the loop. With 1986 to 2010, id 32882 falls on 1989 and the
    // three oldest years get no item.
    for (int year = last_year; year >= first_year && id <= kCmdPeriodLast; --year, ++id)
        items.push_back({id, qv::format("%d年", year)});
    return items;
}

// Each rule starts from handled, so the state can only switch a command off, never enable one that
// nothing carries out.
bool command_enabled(int id, bool handled, const DeskState &s)
{
    switch (id) {
    case kCmdBalance: return handled && !s.locked && s.money_data;
    case kCmdCheckData: return handled && s.watch_list;
    // The range test relies on the enum values: 1 to 6 are the kinds for which memo_kind_of()
    // gives a character. Having no active window (0) falls below it. Renumbering the kinds would
    // break this rule.
    case kCmdMemoEdit:
        return handled && s.active_kind >= kKindHorse && s.active_kind <= kKindRace && !s.active_provisional;
    case kCmdTerminalFetch:
    case kCmdStartTerminal: return handled && s.pat_path;
    // Existence decides here and visibility decides the check mark, so a hidden box stays enabled
    // and can be shown again.
    case kCmdCommandBox: return handled && s.box_exists;
    case kCmdPrint: return handled && s.active_kind != 0;
    case kCmdRecovery: return handled && s.active_kind == kKindFindRace;
    default: return handled;
    }
}

// Tells only about the mark, independent of command_enabled(). The two bars' states come as
// arguments because DeskState does not carry them.
bool command_checked(int id, const DeskState &s, bool tool_bar, bool status_bar)
{
    switch (id) {
    case kCmdCommandBox: return s.box_visible;
    case kCmdToolBar: return tool_bar;
    case kCmdStatusBar: return status_bar;
    default: return false;
    }
}

} // namespace qv::desk
