// The comment search without widgets: the dialog's values, the search over
// the comment cursor, the header and hit pages, the print lines and the
// line cutting.
#include "qvdesk/comment_search.h"

#include "qvbase/records.h"
#include "qvdesk/race_page_fonts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qv::desk::comment {

namespace {

using cm = qv::base::rec::commentrec;

// load and store share this section and its key names; a key changed in one of them alone would
// come back as its default.
const char *const kSection = "Search\\Comment";
constexpr int kTextMax = 1024;
// In bytes. The hit page and the print lines both use it, so a comment breaks at the same places
// in both.
constexpr int kLineWidth = 100;

// The characters a line may not start with, and those it may not end with.
constexpr std::string_view kNotAtStart = "】』」］”）｝、。，．｣]\")}､｡,.";
constexpr std::string_view kNotAtEnd = "【『「［“（｛｢[\"({";

// Whether the character ch is one of the characters of set.
bool in_set(std::string_view set, std::string_view ch)
{
    const char *p = set.data(), *end = p + set.size();
    while (p < end) {
        // Steps by whole characters, because a plain byte search would also match trail bytes: the
        // letter "u" is 0x75, the second byte of "「" (0x8175).
        const std::size_t n = qv::cp932_char_len(p, end);
        if (std::string_view(p, n) == ch)
            return true;
        p += n;
    }
    return false;
}

// The three helpers split a yyyymmdd number: 20240107 gives 2024, then 202401 % 100 = 1, then 7.
int year_of(int date) { return date / 10000; }
int month_of(int date) { return date / 100 % 100; }
int day_of(int date) { return date % 100; }

std::string period_text(int from, int to)
{
    return qv::format("%d年%2d月%2d日～%d年%2d月%2d日", year_of(from), month_of(from), day_of(from), year_of(to),
                      month_of(to), day_of(to));
}

// A hit's comment text: up to a zero byte, without trailing blanks.
std::string hit_text(qv::ConstRecord r)
{
    std::string_view t = r.terminated(cm::TEXT);
    return qv::field_text(t.data(), t.size());
}

// The gate to the records of a batch. A last batch can fill fewer records than its block was made
// for, so count limits the index as well as the block's own size. Null also ends the loops of
// BuildHitPage and hit_print_text.
const char *hit_at(const void *block, int count, int i)
{
    if (!block || i < 0 || i >= count || i >= get_rec_size(block) || record_size_of(block) != cm::kSize)
        return nullptr;
    return static_cast<const char *>(block) + static_cast<std::size_t>(i) * cm::kSize;
}

int date_or(int value, int fallback) { return qv::valid_date(value) ? value : fallback; }

} // namespace

// ---- Line cutting -----------------------------------------------------------------------

bool BreakLine(std::string &line, std::string_view text, int width)
{
    // With width 4, "ab（c" is 5 bytes: "ab（" fills the line, then "（" may not end it and is given
    // back, so line is "ab" and the next call starts at "（".
    const char *begin = text.data(), *end = begin + text.size();
    // A text that fits is taken whole, without the rules for line ends, as no other line follows
    // it.
    if (static_cast<int>(text.size()) <= width) {
        line.assign(text);
        return true;
    }
    // Whole characters up to width (a lead byte at width - 1 waits); the
    // starts of the line's characters, to give some back.
    std::vector<const char *> starts;
    const char *p = begin;
    while (p < end) {
        const std::size_t n = qv::cp932_char_len(p, end);
        // The first character is taken even when it is wider than width, so a line from a
        // non-empty text is not empty and the caller moves on.
        if (p + n - begin > width && !starts.empty())
            break;
        starts.push_back(p);
        p += n;
    }
    // Characters that may not start a line come along.
    while (p < end) {
        const std::size_t n = qv::cp932_char_len(p, end);
        if (!in_set(kNotAtStart, std::string_view(p, n)))
            break;
        starts.push_back(p);
        p += n;
    }
    // Characters that may not end a line go to the next one; the first stays.
    while (starts.size() > 1 &&
           in_set(kNotAtEnd, std::string_view(starts.back(), static_cast<std::size_t>(p - starts.back())))) {
        // p goes back to the start of the character given up, so that the next line begins with
        // it. The size test above keeps one character even if the whole line is opening brackets.
        p = starts.back();
        starts.pop_back();
    }
    line.assign(begin, p);
    // Characters pulled along can reach the end too: "abcd。" at width 4 becomes one line of 6
    // bytes and gives true.
    return p == end;
}

std::vector<std::string> break_lines(std::string_view text, int width)
{
    std::vector<std::string> out;
    std::string line;
    while (!text.empty()) {
        const bool last = BreakLine(line, text, width);
        // The size is read before line is moved into out; swapping these two steps would lose the
        // count of bytes to skip.
        text.remove_prefix(line.size());
        out.push_back(std::move(line));
        if (last)
            break;
    }
    return out;
}

// ---- The dialog's values ----------------------------------------------------------------

int batch_size(int index)
{
    // In the order of the items in CommentTexts::count_item; the two lists must change together.
    static constexpr int kSizes[] = {10, 30, 50, 100};
    return index >= 0 && index < 4 ? kSizes[index] : 10;
}

std::string half_width_blanks(std::string_view text)
{
    std::string out;
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        const std::size_t n = qv::cp932_char_len(p, end);
        // The comparison is with the whole double-byte blank, so each one found makes the text a
        // byte shorter.
        if (std::string_view(p, n) == "　")
            out += ' ';
        else
            out.append(p, n);
        p += n;
    }
    return out;
}

void CommentSearchForm::load(const std::string &profile, int first_year, int last_year)
{
    const char *file = profile.c_str();
    // Room for one byte more than kTextMax and the closing zero; the cut below then brings the
    // text down to the limit.
    char text[kTextMax + 2] = {};
    get_profile_string(kSection, "str", "", text, sizeof text, file);
    m_strText = qv::cp932_cut(text, kTextMax);
    m_nCountIndex = get_profile_int(kSection, "kensu", 0, file);
    // Any stored value but 1 counts as 0, the jockeys' comments.
    m_nType = get_profile_int(kSection, "type", 0, file) == 1 ? 1 : 0;
    if (m_nCountIndex < 0 || m_nCountIndex > 3)
        m_nCountIndex = 0;
    // Adding 101 and 1231 sets month and day: 2024 gives 20240101 and 20241231.
    const int from = first_year * 10000 + 101, to = last_year * 10000 + 1231;
    // Three steps: the stored date, else the default, else today when the year passed in makes no
    // valid date. The order of the two dates is not checked here; prepare does that.
    m_nDateFrom = date_or(get_profile_int(kSection, "datefrom", from, file), date_or(from, qv::today()));
    m_nDateTo = date_or(get_profile_int(kSection, "dateto", to, file), date_or(to, qv::today()));
}

bool CommentSearchForm::prepare(CommentSearchParams &params, std::string &message)
{
    if (m_strText.empty()) {
        message = CommentTexts::no_text();
        return false;
    }
    // Changed in the member, not just in params, so a store after this writes the text as it was
    // searched. The same goes for the dates below.
    m_strText = half_width_blanks(m_strText);
    // Dates entered the wrong way round are exchanged, not refused, since CommentSearchParams
    // promises date_from is not after date_to.
    if (m_nDateTo < m_nDateFrom)
        std::swap(m_nDateFrom, m_nDateTo);
    params.type = m_nType;
    params.date_from = m_nDateFrom;
    params.date_to = m_nDateTo;
    params.batch = batch_size(m_nCountIndex);
    params.text = m_strText;
    return true;
}

bool CommentSearchForm::store(const std::string &profile) const
{
    return qv::write_profile_values(kSection,
                                    {{"str", m_strText},
                                     {"kensu", std::to_string(m_nCountIndex)},
                                     {"type", std::to_string(m_nType)},
                                     {"datefrom", std::to_string(m_nDateFrom)},
                                     {"dateto", std::to_string(m_nDateTo)}},
                                    profile.c_str());
}

// ---- The search -------------------------------------------------------------------------

CommentSearch::~CommentSearch()
{
    // start clears open_ when it closes the cursor itself, so a search without hits is not closed
    // a second time here.
    if (open_)
        close_comment(&cursor_);
}

bool CommentSearch::start(const CommentSearchParams &conditions)
{
    // A second start would open over the cursor in use. After a start that failed, open_ is false
    // and another try is possible.
    if (open_)
        return false;
    // Copied, because the caller's conditions are for reading during the call, while the later
    // batches, the header and the print lines still need them.
    conditions_ = conditions;
    // With a batch of 0 or less the loop in fetch_batch would not run, and the search would look
    // as if it had no hits.
    conditions_.batch = std::max(conditions_.batch, 1);
    const std::string from = std::to_string(conditions_.date_from), to = std::to_string(conditions_.date_to);
    if (open_comment(&cursor_, from.c_str(), to.c_str(), conditions_.type, conditions_.text.c_str()) < 0)
        return false;
    // Set before the first fetch, since fetch_batch refuses to work while open_ is false.
    open_ = true;
    if (fetch_batch())
        return true;
    close_comment(&cursor_);
    open_ = false;
    return false;
}

bool CommentSearch::fetch_batch()
{
    if (!open_)
        return false;
    // The batch is gathered in a block of its own, so that the shown one stays whole if nothing
    // more is found.
    qv::Block next = qv::Block::alloc(cm::kSize, conditions_.batch);
    if (!next)
        return false;
    int found = 0;
    // The first failure ends the batch; after a database failure the cursor
    // tries the same place again next time.
    while (found < conditions_.batch && find_comment(&cursor_) == 0) {
        // Copied at once, because the next find_comment works on the same cursor.
        std::memcpy(next.record(found), cursor_.result, cm::kSize);
        ++found;
    }
    if (found == 0)
        return false;
    // Block and count change together, after at least one hit. With a batch of 10 and 7 hits left
    // this gives true with hits_ 7. Pointers taken earlier from hit() or block() belong to the old
    // batch and must be fetched again.
    block_ = std::move(next);
    hits_ = found;
    return true;
}

const char *CommentSearch::hit(int i) const { return hit_at(block_.get(), hits_, i); }

std::vector<HeaderTable> CommentSearch::header_tables() const
{
    std::vector<HeaderTable> out;
    const auto pair = [&](const char *label, std::string value) {
        HeaderTable t;
        t.rows = 1;
        t.widths = {11, 32};
        t.cells = {{0, 0, 0, label, true}, {0, 1, 1, std::move(value)}};
        out.push_back(std::move(t));
    };
    // Cut to the 32 of the value column's width; condition_text prints the text in full.
    pair("検索文字列", qv::cp932_cut(conditions_.text, 32));
    pair("検索期間", period_text(conditions_.date_from, conditions_.date_to));
    HeaderTable t;
    t.rows = 1;
    t.widths = {11, 10, 11, 9};
    t.cells = {{0, 0, 0, "検索データ", true},
               {0, 1, 1, CommentTexts::type_name(conditions_.type)},
               {0, 2, 2, "検索数", true},
               {0, 3, 3, qv::format("%d件", hits_), false, 2}};
    out.push_back(std::move(t));
    return out;
}

int CommentSearch::condition_text(std::vector<std::string> &lines) const
{
    lines.push_back(CommentTexts::title());
    lines.push_back(" ");
    lines.push_back("  検索文字列：" + conditions_.text);
    lines.push_back("　検索期間　：" + period_text(conditions_.date_from, conditions_.date_to));
    lines.push_back(
        qv::format("  検索データ：%s  検索数：%d件", CommentTexts::type_name(conditions_.type), conditions_.batch));
    lines.push_back("");
    // Counts lines that were in the array before the call as well.
    return static_cast<int>(lines.size());
}

// ---- The hit page -----------------------------------------------------------------------

std::string race_heading(const char *hit, bool leading_blank)
{
    const qv::ConstRecord r(hit);
    const qv::ConstRecord code = r.inner<qv::RaceCode>(cm::RACECD);
    char place[64] = {};
    // Each of these leads to "？？": a place code that is not digits, a failed lookup, and a lookup
    // that succeeds with an empty name.
    if (!code.digits(qv::RaceCode::PLACE) ||
        get_ncode2val(5, code.number(qv::RaceCode::PLACE), place, sizeof place) != 0 || !*place)
        std::strcpy(place, "？？");
    return qv::format("%s%d年%2d月%2d日 %d回%s%d日%2dＲ　", leading_blank ? " " : "", code.number(qv::RaceCode::YEAR),
                      code.number(qv::RaceCode::MONTH), code.number(qv::RaceCode::DAY), r.number(cm::KAI), place,
                      r.number(cm::KAISAI), code.number(qv::RaceCode::RACE));
}

bool BuildHitPage(PageSlot &page, const void *block, int count)
{
    const qv::Font *font = &race_page_fonts().gothic9;
    // The lowest byte of a ColorRef is red, so 0xFF0000 is blue.
    const qv::ColorRef blue = 0xFF0000, black = 0;
    if (!page.NewPageObject(0xFFFFFF, 0xFFFFFF, 0x808080))
        return false;
    page.NewLine();
    page.SetString(font, " ", black);
    page.NewLine();
    // Ends at the first null from hit_at. A null block or a count of 0 still makes a page, with
    // just the opening blank line, and returns true.
    for (int i = 0; const char *hit = hit_at(block, count, i); ++i) {
        const qv::ConstRecord r(hit);
        // Copies of the raw code fields, which give SetString a closing zero that a field inside a
        // record does not have.
        const std::string race = std::string(r.bytes(cm::RACECD));
        const std::string horse = std::string(r.bytes(cm::UMACD));
        page.SetString(font, race_heading(hit).c_str(), blue, 4, race.c_str());
        page.SetString(font, " ", black);
        page.SetString(font, r.text(cm::KBAMEI).c_str(), blue, 1, horse.c_str());
        // break_lines gives nothing for an empty comment, so such a hit shows its heading alone.
        for (const std::string &line : break_lines(hit_text(r), kLineWidth)) {
            page.NewLine();
            page.SetString(font, " ", black);
            page.SetString(font, line.c_str(), black);
        }
        page.NewLine();
        page.SetString(font, " ", black);
        page.NewLine();
    }
    return true;
}

// Follows the order of BuildHitPage: heading with name, cut lines, separator. The indent of two
// blanks comes on top of kLineWidth, so a printed line can pass 100 bytes.
int hit_print_text(std::vector<std::string> &lines, const void *block, int count)
{
    lines.push_back("  [コメント]");
    for (int i = 0; const char *hit = hit_at(block, count, i); ++i) {
        const qv::ConstRecord r(hit);
        lines.push_back("  " + race_heading(hit, false) + "  " + r.text(cm::KBAMEI));
        for (const std::string &line : break_lines(hit_text(r), kLineWidth))
            lines.push_back("  " + line);
        lines.push_back(" ");
    }
    return static_cast<int>(lines.size());
}

// ---- Texts ------------------------------------------------------------------------------

const char *CommentTexts::title() { return "コメント検索"; }
const char *CommentTexts::tab() { return "コメント"; }
const char *CommentTexts::next_menu() { return "次を検索(&R)"; }
const char *CommentTexts::no_text() { return "検索文字列を指定してください。"; }
const char *CommentTexts::none_found() { return "検索件数は 0件でした。"; }
const char *CommentTexts::at_end() { return "既に最後まで検索されています。"; }
// Any value but 1 reads as comments, the same rule as in CommentSearchForm::load.
const char *CommentTexts::type_name(int type) { return type == 1 ? "メモ" : "コメント"; }
const char *CommentTexts::label(int index)
{
    static const char *const kLabels[] = {"検索文字列", "表示件数", "検索期間", "～", "検索データ"};
    return index >= 0 && index < 5 ? kLabels[index] : "";
}
// The item at an index must name the number batch_size gives for it: index 1 is ３０件 and 30.
const char *CommentTexts::count_item(int index)
{
    static const char *const kItems[] = {"１０件", "３０件", "５０件", "１００件"};
    return index >= 0 && index < 4 ? kItems[index] : "";
}
// A Qt date format: the single M and d show no leading zero, as in 2024年1月7日.
const char *CommentTexts::date_format() { return "yyyy年M月d日"; }
const char *CommentTexts::search_button() { return "検索"; }
const char *CommentTexts::cancel_button() { return "ｷｬﾝｾﾙ"; }

} // namespace qv::desk::comment
