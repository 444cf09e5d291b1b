// Every text of the registration manager, in CP932: the log lines and
// messages of the registration run and the downloads, and what its windows
// show. Compiled as CP932; includes no Qt header. Messages with numbers or
// names are put together here.
// Private to qvloader and its tests.
#ifndef QVLOADER_LOADER_TEXTS_H
#define QVLOADER_LOADER_TEXTS_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

// One entry of a menu. The text is a view and owns nothing; menus() fills it from literals, and
// code that builds items from a temporary string would leave it dangling.
struct MenuItem {
    int id; // 0: a separator
    std::string_view text;
};
struct Menu {
    std::string_view title;
    // From top to bottom as shown, separators included, so the index of an item is not a count of
    // commands.
    std::vector<MenuItem> items;
};

// The texts have no state and are called without an object. The return type tells how a text is
// made: a string_view shows bytes of a literal, or is empty, and stays valid, while a std::string
// is put together for the call and belongs to the caller. The bytes are CP932, so they must be
// decoded as such before they go to anything that expects Unicode.
class LoaderTexts {
public:
    // ---- Registration run ----
    static std::string run_start(std::string_view file);
    static std::string run_failed(std::string_view file);
    // The end of one file; run_finished is the end of the whole run and names no file.
    static std::string run_done(std::string_view file);
    static std::string_view moving_archives();
    static std::string_view run_finished();
    static std::string_view db_start_failed();
    // The database did not keep what was registered (a full disk, a failed
    // commit): the layer's own reason follows.
    static std::string database_failed(std::string_view cause);
    static std::string_view interrupt_requested();
    // Goes with interrupt_requested: the request is confirmed first, then the user learns that the
    // file in work is still finished before the run stops.
    static std::string_view interrupt_after_current();
    // For an archive that holds nothing valid to register; not_unpacked says that the archive was
    // not unpacked, and member_failed that one member in it could not be registered.
    static std::string no_valid_members(std::string_view archive);
    static std::string not_unpacked(std::string_view archive);
    static std::string member_failed(std::string_view archive, std::string_view member);
    static std::string member_start(std::string_view archive_file, std::string_view member);
    static std::string_view member_done();
    static std::string move_failed(std::string_view archive);
    static std::string_view error_caption();
    static std::string_view confirm_caption();

    // ---- Overwrite question ----
    static std::string_view overwrite_text();
    static std::string_view overwrite_yes();
    // For this file and the files that follow, as overwrite_none is for keeping the old data;
    // overwrite_yes and overwrite_no are the plain answers without that reach.
    static std::string_view overwrite_all();
    static std::string_view overwrite_no();
    static std::string_view overwrite_none();
    static std::string_view cancel();

    // ---- Downloads ----
    static std::string_view no_dialup_name();
    // Each missing setting has its own sentence, so that the user learns which field of the option
    // sheet to fill in.
    static std::string_view no_connect_type();
    static std::string_view no_isp();
    static std::string_view no_user_id();
    static std::string_view no_password();
    static std::string_view connect_start();
    static std::string_view dialup_exists_caption();
    static std::string_view dialup_exists_text();
    static std::string_view out_of_memory();
    static std::string downloaded(int count);
    static std::string_view nothing_downloaded();
    static std::string_view sabun_downloaded();
    static std::string invalid_name(std::string_view name);
    static std::string not_on_server(std::string_view name);
    static std::string_view history_failed();
    // The download client's and the dial-up library's error numbers.
    static std::string error_text(int code);
    static std::string price_text(int price); // "%4d"

    // ---- Selection, notice and totals dialogs ----
    static std::string_view select_caption();
    static std::string_view select_group();
    static std::string_view select_column_name();
    static std::string_view select_column_price();
    static std::string_view select_remove();
    static std::string_view select_download();
    // The number with its counter word, without padding.
    static std::string select_count(int count);
    static std::string_view notice_caption();
    static std::string_view close();
    static std::string_view totals_caption();
    static std::string_view totals_period();
    static std::string_view totals_year();
    static std::string_view totals_month();
    static std::string_view totals_from_day();
    static std::string_view totals_to_day();
    static std::string_view totals_column_kind();
    static std::string_view totals_column_count();
    static std::string_view totals_column_amount();
    static std::string_view totals_note();
    static std::string_view totals_compute();
    static std::string_view totals_sum();

    // ---- Frame and view ----
    static std::string_view caption();
    // Returned by value, so the caller may change its copy; the texts inside still point to the
    // literals.
    static std::vector<Menu> menus();
    static std::string_view ready();
    // The status prompt and the tool tip of a command ("" when it has none).
    static std::string_view prompt(int command);
    // Both texts are cut from one literal. The prompt ends in the middle of it, with no zero byte
    // there, so it must be used with its length and not passed on by data() as a C string.
    static std::string_view tooltip(int command);
    static std::string_view tab_archives();
    static std::string_view tab_messages();
    static std::string_view tab_history();
    static std::string_view column_state();
    static std::string_view column_path();
    // Gives a text for any number, so the caller need not check the state first.
    static std::string_view state_text(int state);
    static std::vector<std::string_view> history_columns();
    // Takes the digit as a character; an unknown one gives an empty text and so an empty cell.
    static std::string_view history_connection(char c);
    // The date as one number, year times 10000 plus month times 100 plus day.
    static std::string history_date(int yyyymmdd);
    static std::string_view db_open_failed();
    static std::string_view open_filter_archives();
    static std::string_view open_filter_all();
    static std::string_view about_caption();
    static std::string_view product_name();
    static std::string_view version_text();
    // Puts the time before the text itself. LoaderHost::append_log promises a time stamp of its
    // own, so a text handed to that must not have gone through here already, or it would carry
    // two.
    static std::string log_line(int hour, int minute, int second, std::string_view text);

    // ---- Optimiser and navigator ----
    static std::string_view optimise_refused();
    // Tells the user that the other programs of the suite must be closed first; only the
    // registration program may stay open while the database is optimised.
    static std::string_view optimise_question();
    static std::string_view optimise_start();
    // The time is in milliseconds and is shown in whole minutes and seconds, the rest cut off. The
    // three differ in their sentence only, so one measured time serves whichever way the run ends.
    static std::string optimise_running(long long elapsed_ms);
    static std::string optimise_done(long long elapsed_ms);
    static std::string optimise_failed(long long elapsed_ms);
    static std::string_view navigator_failed();

    // ---- Option sheet ----
    static std::string_view options_caption();
    static std::string_view navi_page();
    static std::string_view navi_prompt();
    static std::string_view navi_args();
    static std::string_view navi_browse_title();
    static std::string_view navi_filter_exe();
    static std::string_view navi_filter_all();
    static std::string_view log_page();
    static std::string_view log_prompt();
    static std::string_view log_lines_suffix();
    static std::string_view log_range_error();
    static std::string_view network_page();
    static std::string_view member_group();
    static std::string_view isp_label();
    static std::string_view id_label();
    static std::string_view pass_label();
    static std::string_view connection_group();
    static std::string_view lan();
    static std::string_view dialup();
    static std::string_view dialup_entry_label();
    static std::string_view show_info();
    static std::string_view download_page();
    static std::string_view download_prompt();
    // One check box of the download page: the key names the setting and the text is what the user
    // reads, so the text can be reworded without touching stored options.
    struct KindCheck {
        const char *key; // the OPTION value
        std::string_view text;
    };
    // The keys differ from each other, so an entry can be found by its key and does not depend on
    // its place in the list.
    static std::vector<KindCheck> download_checks();
    static std::vector<std::string_view> download_notes();
    static std::string_view dllist();
    static std::string_view owrite();
    static std::string_view isp_name(int code); // 1001, 1002; "" otherwise
};

} // namespace qv::loader

#endif
