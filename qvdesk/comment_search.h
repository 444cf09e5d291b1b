// The comment search without widgets (private to qvdesk): the dialog's
// values and their profile section, the conditions it sends, the search
// itself over the comment cursor (one cursor, the current batch of hits),
// the header page's tables, the hit page, the print lines, the line cutting
// and the texts. Texts CP932.
#ifndef QVDESK_COMMENT_SEARCH_H
#define QVDESK_COMMENT_SEARCH_H

#include "qvbase/qvbase.h"
#include "qvdesk/header_page.h"
#include "qvdesk/page_builder.h"
#include "qvutil/qvutil.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::desk::comment {

// The conditions the dialog hands to the main frame with the open request
// (CommentSearchParams); read during the call.
struct CommentSearchParams {
    int type = 0;      // 0 jockeys' comments, 1 next-race memos
    int date_from = 0; // yyyymmdd, not after date_to
    int date_to = 0;
    int batch = 10;   // hits a batch: 10, 30, 50 or 100
    std::string text; // the words, separated by half-width blanks
};

// Cuts the next line of at most width bytes off text into line, never
// splitting a character: a line grows past width by the characters that may
// not start a line, then gives back those that may not end one, keeping its
// first character. The caller goes on after line.size() bytes. True only
// when line reaches the end of text.
bool BreakLine(std::string &line, std::string_view text, int width);
// Every line of text as BreakLine cuts it (none for an empty text).
std::vector<std::string> break_lines(std::string_view text, int width);

// Hits a batch for the list index of 表示件数: 10, 30, 50, 100; any other 10.
int batch_size(int index);
// Every full-width blank of text made a half-width one (whole characters only).
std::string half_width_blanks(std::string_view text);

// The dialog's values (profile section "Search\Comment").
struct CommentSearchForm {
    std::string m_strText;
    int m_nCountIndex = 0;
    int m_nType = 0;
    int m_nDateFrom = 0; // yyyymmdd
    int m_nDateTo = 0;

    // Reads the section; a date that is missing or no date of the calendar
    // takes its default: 1 January of first_year, 31 December of last_year.
    void load(const std::string &profile, int first_year, int last_year);
    // 検索: the blanks made half-width and the dates put in order (both in
    // the members), then the conditions. False with the message for an empty
    // text (nothing changed).
    bool prepare(CommentSearchParams &params, std::string &message);
    // The five values written in one replace; false when the file refused.
    bool store(const std::string &profile) const;
};

// One search of a comment window: its cursor, open from a successful start
// until the object goes, and the batch shown.
class CommentSearch {
public:
    CommentSearch() = default;
    ~CommentSearch();
    CommentSearch(const CommentSearch &) = delete;
    CommentSearch &operator=(const CommentSearch &) = delete;

    // Opens the cursor and fetches the first batch: true when it has hits;
    // otherwise the cursor is closed again.
    bool start(const CommentSearchParams &conditions);
    // The next batch: true with at least one hit (it replaces the shown
    // batch); false at the end, when the block cannot be made or the first
    // read fails (the shown batch stays).
    bool fetch_batch();

    bool is_open() const { return open_; }
    const CommentSearchParams &conditions() const { return conditions_; }
    int hits() const { return hits_; }
    // The hit records (1049 bytes each) of the shown batch; null before one.
    const char *hit(int i) const;
    const void *block() const { return block_.get(); }

    // The header page: search text (its first 32 bytes), period, type and
    // the hits of the shown batch.
    std::vector<HeaderTable> header_tables() const;
    // The printed condition lines (the whole text, the batch size) appended;
    // the array's size.
    int condition_text(std::vector<std::string> &lines) const;

private:
    COMMENTCURSOR cursor_{};
    bool open_ = false;
    CommentSearchParams conditions_;
    qv::Block block_;
    int hits_ = 0;
};

// The race heading of a hit: " %d年%2d月%2d日 %d回%s%d日%2dＲ　" with the place
// name of code table 5 ("？？" without one); without the leading blank for
// printing.
std::string race_heading(const char *hit, bool leading_blank = true);
// The hit page (the hits of one batch) built on a page; false when the page
// cannot be made.
bool BuildHitPage(PageSlot &page, const void *block, int count);
// The printed hit lines appended; the array's size.
int hit_print_text(std::vector<std::string> &lines, const void *block, int count);

// The texts of the dialog and the window.
struct CommentTexts {
    static const char *title();      // "コメント検索", the dialog and the window
    static const char *tab();        // "コメント"
    static const char *next_menu();  // "次を検索(&R)"
    static const char *no_text();    // "検索文字列を指定してください。"
    static const char *none_found(); // "検索件数は 0件でした。"
    static const char *at_end();     // "既に最後まで検索されています。"
    static const char *type_name(int type);
    // The dialog's labels: 検索文字列, 表示件数, 検索期間, ～, 検索データ.
    static const char *label(int index);
    static const char *count_item(int index); // １０件 ... １００件
    static const char *date_format();         // the date pickers' long form
    static const char *search_button();
    static const char *cancel_button();
};

} // namespace qv::desk::comment

#endif
