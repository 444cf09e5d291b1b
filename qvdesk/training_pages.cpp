// The training, development and detail pages: the training lines read,
// the pages' tables and their print lines in fixed columns.
#include "qvdesk/training_pages.h"

#include "qvdesk/aligned_text.h"
#include "qvdesk/string_columns.h"
#include "qvbase/records.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::desk {
namespace {

using rh = qv::base::rec::racerhrec;
using dh = qv::base::rec::racedhrec;

// Decodes fixed-width training lines and lays them out twice: as table cells on screen pages and
// as fixed-column text for printing. A race card keeps three lines and a comment per runner in one
// block, while a race result keeps one line per runner; both go through read_training_line, so the
// screen and print builders share one TrainingLine. The development page and its print text come
// straight from the result's time, notes and passing orders. Page builders return 1 for a finished
// page and 0 otherwise; print builders append to the caller's lines and return the new total.
constexpr qv::ColorRef kBlack = qv::rgb(0, 0, 0);
constexpr qv::ColorRef kWhite = qv::rgb(255, 255, 255);
constexpr qv::ColorRef kLabelBack = qv::rgb(127, 127, 127);
constexpr int kFlat = 2;
constexpr int kLeft = 0, kCentre = 1;
constexpr int kColumns = 14;
// Columns 0 to 3 are rider, date, kind and place, 4 to 10 the seven times, 11 to 13 position, leg
// and condition. head_cells, time_cells and the merged comment cells rely on these indexes.
constexpr int kWidths[kColumns] = {8, 10, 4, 9, 7, 7, 7, 7, 7, 7, 7, 3, 6, 4};
// Wider than any field put into a line; the furthest is the result comment, 40 bytes from column
// 137, ending before 177.
constexpr std::size_t kPrintWidth = 252;

// A field of the training line: the runner result's own field, counted from
// the line's first byte (the line is that record's training group).
constexpr qv::Field line_field(qv::Field f) { return {f.name, f.off - rh::TKKFLG.off, f.width, f.pad, f.right}; }
// The order fixes the meaning of TrainingLine::times: index 0 is 8F and index 6 is 1F, with no 2F
// between 3F and 1F. The print heads use the same order.
constexpr qv::Field kTimes[7] = {line_field(rh::TK8F), line_field(rh::TK7F), line_field(rh::TK6F), line_field(rh::TK5F),
                                 line_field(rh::TK4F), line_field(rh::TK3F), line_field(rh::TK1F)};
// Runs from the flag's first byte to the end of the last field, TKZF.
constexpr int kLineSize = rh::TKZF.off + rh::TKZF.width - rh::TKKFLG.off;
static_assert(kLineSize == 117);

// The race-card training block (ZDenma::trainingblocks): the flag, then the
// runner record's training group from byte 50.
constexpr int kTrainedAt = 49;
constexpr int kGroupAt = 50;
constexpr int kBlockSize = 496;
// Rebases an offset of the runner record onto the block: TKKFLG1 itself lands at 50, and the
// comment's place flag at 401, which is 50 plus three lines of 117 bytes.
constexpr int block_at(qv::Field f) { return kGroupAt + f.off - dh::TKKFLG1.off; }
constexpr int kBlockLines[3] = {block_at(dh::TKKFLG1), block_at(dh::TKKFLG2), block_at(dh::TKKFLG3)};
constexpr int kCommentPlace = block_at(dh::TKAF);
constexpr qv::Field kBlockComment{"TKA", block_at(dh::TKA), dh::TKA.width};
// Stops the build if a change to the record layout moves the comment or pushes it past the block's
// end.
static_assert(kCommentPlace == 401 && kBlockComment.off == 402 && kBlockComment.end() <= kBlockSize);

// The size test also protects block_line, block_comment and comment_after, which read at fixed
// offsets without checking. Call them only on a block that passed here.
bool trained(const std::string &block)
{
    return block.size() >= static_cast<std::size_t>(kBlockSize) && block[kTrainedAt] == '1';
}

std::string trim_right(std::string s)
{
    // For an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string trim_left(std::string s)
{
    // The min handles the all-blank case, where npos becomes the string's size and everything
    // goes.
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    return s;
}

// A print line of fixed columns, texts cut to their field.
struct PrintLine {
    std::string line = std::string(kPrintWidth, ' ');
    void put(int column, int width, std::string_view text, int align = kLeft)
    {
        // Columns and widths count bytes, so the text is cut at a character boundary first; half a
        // double-byte character would garble what follows it.
        PutAlignedText(line, column, width, align, qv::cp932_cut(text, static_cast<std::size_t>(width)));
    }
    std::string done() const { return trim_right(line); }
};

// Drawing helpers shared by the page builders. It holds only references, so it must not outlive
// the slot and the fonts; each builder keeps one as a local.
struct Pages {
    PageSlot &slot;
    const RacePageFonts &fonts;

    // Has to succeed before anything else is drawn, since it creates the page the later calls
    // write to. The blanks form an empty first line.
    bool start(int blanks)
    {
        if (!slot.NewPageObject(page_face(), page_light(), page_shadow()))
            return false;
        slot.NewLine();
        for (int i = 0; i < blanks; ++i)
            slot.SetString(&fonts.gothic9, " ", page_text());
        slot.NewLine();
        return true;
    }
    void blank(const qv::Font *font = nullptr) { slot.SetString(font ? font : &fonts.gothic9, " ", page_text()); }
    void item(int column, int row, const std::string &text, int align = kLeft, const qv::Font *font = nullptr)
    {
        slot.SetTableItem(font ? font : &fonts.gothic9, kBlack, kWhite, column, row, align, kFlat, text.c_str());
    }
    void label(int column, int row, const std::string &text, const qv::Font *font)
    {
        slot.SetTableItem(font, kWhite, kLabelBack, column, row, kLeft, kFlat, text.c_str());
    }
    // The first four cells of a training row.
    void head_cells(const TrainingLine &t, int row, bool centred)
    {
        item(0, row, t.rider);
        item(1, row, t.date);
        item(2, row, t.kind, centred ? kCentre : kLeft);
        item(3, row, t.place);
    }
    void time_cells(const TrainingLine &t, int row, bool centred)
    {
        for (int k = 0; k < 7; ++k)
            item(4 + k, row, t.times[k]);
        item(11, row, t.position, centred ? kCentre : kLeft);
        item(12, row, t.leg, centred ? kCentre : kLeft);
        item(13, row, t.condition, centred ? kCentre : kLeft);
    }
};

std::string_view block_line(const std::string &block, int k)
{
    // The result is a view into the block, so the string must stay alive and unchanged while it is
    // used.
    return std::string_view(block).substr(static_cast<std::size_t>(kBlockLines[k]), kLineSize);
}

std::string block_comment(const std::string &block)
{
    return trim_right(std::string(
        block.substr(static_cast<std::size_t>(kBlockComment.off), static_cast<std::size_t>(kBlockComment.width))));
}

// After which line (0-based) the block's comment goes; -1 none.
int comment_after(const std::string &block)
{
    const char at = block[static_cast<std::size_t>(kCommentPlace)];
    // '2' gives 1, the second line, and '3' gives 2, the third. With -1 no line index matches in
    // the callers' loops, so the comment is not shown.
    return at == '2' ? 1 : at == '3' ? 2 : -1;
}

} // namespace

// Reads one 117-byte training line into texts. The texts are copies, so the result does not depend
// on the bytes passed in.
TrainingLine read_training_line(std::string_view bytes)
{
    std::string padded(bytes.substr(0, kLineSize));
    // A short or empty line is filled with blanks, so every field read below stays inside the
    // buffer.
    padded.resize(kLineSize, ' ');
    const qv::ConstRecord r(padded.data());
    auto raw = [&](qv::Field f) { return std::string(r.bytes(line_field(f))); };
    TrainingLine t;
    const char kind = r.byte(line_field(rh::TKKFLG));
    // An unknown flag gives two full-width blanks, the same four bytes as the real texts.
    t.kind = kind == '0' ? "前回" : kind == '1' ? "追切" : "　　";
    t.rider = raw(rh::TKKSKYCD);
    const qv::Field date = line_field(rh::TKNEGAHI);
    const int y = mui(r.at(date), 4), m = mui(r.at(date) + 4, 2), d = mui(r.at(date) + 6, 2);
    t.dated = y != 0 || m != 0 || d != 0;
    // "20240107" becomes "2024/ 1/ 7", 10 characters wide; a date whose three parts are all 0
    // becomes 10 blanks to match. The dated flag lets a caller leave the field out.
    t.date = t.dated ? qv::format("%4d/%2d/%2d", y, m, d) : std::string(10, ' ');
    t.place = raw(rh::TKBASYO) + raw(rh::TKCOURSE) + raw(rh::TKBABA);
    for (int k = 0; k < 7; ++k)
        t.times[k] = std::string(r.bytes(kTimes[k]));
    t.position = raw(rh::TKNANBU);
    t.leg = raw(rh::TKASIRO);
    static constexpr const char *kConditions[5] = {"一変", "平行", "下降", "良化", "下気"};
    const char c = r.byte(line_field(rh::TKYAJIR));
    // '1' to '5' index the table from 0, so '4' gives "良化".
    t.condition = c >= '1' && c <= '5' ? kConditions[c - '1'] : "　　";
    t.comment = raw(rh::TKZF);
    return t;
}

// True when the card's training flag is set and at least one runner's block passes trained.
bool has_training(ZDenma &card)
{
    return card.training && std::any_of(card.trainingblocks.begin(), card.trainingblocks.end(), trained);
}

int build_card_training_page(PageSlot &slot, ZDenma *card, const RacePageFonts &fonts)
{
    if (!card || card->gethorsecount() <= 0)
        return 0;
    Pages p{slot, fonts};
    if (!p.start(1))
        return 0;
    // A card without training still yields a page, holding only this message, and counts as built.
    if (!has_training(*card)) {
        slot.SetString(&fonts.gothic11, "調教情報は登録されていません。", page_text());
        slot.NewLine();
        return 1;
    }
    // The runner count and the number of blocks may differ; the smaller keeps both lookups in
    // range.
    const int n = std::min<int>(card->gethorsecount(), static_cast<int>(card->trainingblocks.size()));
    for (int i = 0; i < n; ++i) {
        const std::string &block = card->trainingblocks[static_cast<std::size_t>(i)];
        const ZRaceHorse *h = card->horse(i);
        if (!h || !trained(block))
            continue;
        slot.SetString(&fonts.gothic11, h->horsename.c_str(), page_text());
        for (int k = 0; k < 3; ++k) {
            const TrainingLine t = read_training_line(block_line(block, k));
            slot.NewLine();
            // Each line is a one-row table of its own, so that the block's comment can be placed
            // between two lines.
            if (!slot.MakeTable(&fonts.gothic9, 1, kColumns, kWidths))
                return 0;
            p.head_cells(t, 0, false);
            if (!t.comment_over_times())
                p.time_cells(t, 0, false);
            else
                slot.SetTableItemEx(&fonts.gothic9, page_text(), page_face(), 4, 13, 0, kLeft, kFlat,
                                    t.comment.c_str());
            // The block's comment belongs to the runner as a whole and appears at most once, after
            // the line its place flag names.
            if (comment_after(block) == k) {
                slot.NewLine();
                if (!slot.MakeTable(&fonts.gothic9, 1, kColumns, kWidths))
                    return 0;
                slot.SetTableItemEx(&fonts.gothic9, kBlack, kWhite, 0, 13, 0, kLeft, kFlat,
                                    block_comment(block).c_str());
            }
        }
        slot.NewLine();
        p.blank();
        slot.NewLine();
    }
    p.blank();
    slot.NewLine();
    return 1;
}

// Unlike the card page, this lists every runner present, even one whose training line is empty;
// its texts are then blanks.
int build_result_training_page(PageSlot &slot, ZSeiseki *result, const RacePageFonts &fonts)
{
    if (!result || result->gethorsecount() <= 0)
        return 0;
    Pages p{slot, fonts};
    if (!p.start(1))
        return 0;
    for (int i = 0; i < result->gethorsecount(); ++i) {
        const ZRaceHorse *h = result->horse(i);
        if (!h)
            continue;
        const TrainingLine t = read_training_line(h->trainingline);
        p.blank();
        slot.SetString(&fonts.gothic11, h->horsename.c_str(), page_text());
        slot.NewLine();
        p.blank();
        const std::string comment = trim_left(t.comment);
        // The second row exists only when the comment holds more than blanks. The trimmed copy
        // serves this test alone; the cell shows the comment as stored.
        if (!slot.MakeTable(&fonts.gothic9, comment.empty() ? 1 : 2, kColumns, kWidths))
            return 0;
        p.head_cells(t, 0, true);
        p.time_cells(t, 0, true);
        if (!comment.empty())
            slot.SetTableItemEx(&fonts.gothic9, kBlack, kWhite, 0, 13, 1, kLeft, kFlat, t.comment.c_str());
        slot.NewLine();
    }
    p.blank();
    slot.NewLine();
    return 1;
}

int build_tenkai_page(PageSlot &slot, ZSeiseki *result, const RacePageFonts &fonts)
{
    if (!result)
        return 0;
    Pages p{slot, fonts};
    if (!p.start(2))
        return 0;
    const qv::Font *pg = &fonts.pgothic9;
    // The stored counts bound every loop over the notes and passing orders, so they are limited to
    // 0 to 6 and 0 to 9 first.
    const int notes = std::clamp(result->hsoucnt, 0, 6);
    const int passes = std::clamp(result->keikacnt, 0, 9);
    std::vector<std::string> labels;
    for (int i = 0; i < passes; ++i)
        labels.push_back(ZUtil::gettukamidashi(result->keikacode[i].c_str(), result->keika[i].c_str()));
    // One label width, at least 6, is measured over the time label and all passing labels. Both
    // tables use it, which lines up their second columns.
    int w = std::max(6, GetStringColumns(pg, result->timelabel.c_str()));
    for (const std::string &l : labels)
        w = std::max(w, GetStringColumns(pg, l.c_str()));

    const std::string time = " " + result->timetext;
    // The extra column leaves room to the right of the text; the leading blank in the text does so
    // on the left.
    const int time_widths[2] = {w, GetStringColumns(pg, time.c_str()) + 1};
    if (!slot.MakeTable(pg, 1, 2, time_widths))
        return 0;
    p.label(0, 0, result->timelabel, pg);
    p.item(1, 0, time, kLeft, pg);
    slot.NewLine();
    p.blank(pg);
    slot.NewLine();

    if (notes > 0) {
        p.blank(pg);
        int width = 0;
        for (int i = 0; i < notes; ++i)
            width = std::max(width, GetStringColumns(pg, result->hsou[i].c_str()));
        const int widths[1] = {width + 1};
        if (!slot.MakeTable(pg, notes, 1, widths))
            return 0;
        for (int i = 0; i < notes; ++i)
            p.item(0, i, result->hsou[i], kLeft, pg);
        slot.NewLine();
    }
    if (passes > 0) {
        p.blank(pg);
        // The value column is never narrower than 9, however short the passing orders are.
        int width = 9;
        for (int i = 0; i < passes; ++i)
            width = std::max(width, GetStringColumns(pg, (" " + result->keika[i]).c_str()) + 1);
        const int widths[2] = {w, width};
        if (!slot.MakeTable(pg, passes, 2, widths))
            return 0;
        for (int i = 0; i < passes; ++i) {
            p.label(0, i, labels[static_cast<std::size_t>(i)], pg);
            p.item(1, i, " " + result->keika[i], kLeft, pg);
        }
        slot.NewLine();
    }
    p.blank(pg);
    slot.NewLine();
    return 1;
}

// Appends a heading, then a name, three lines and a blank line for each trained runner. The
// heading is added even for a null card, and the returned count includes lines that were there
// before the call.
int card_training_print(std::vector<std::string> &lines, ZDenma *card)
{
    lines.emplace_back("  [調教情報]");
    if (!card)
        return static_cast<int>(lines.size());
    const int n = std::min<int>(card->gethorsecount(), static_cast<int>(card->trainingblocks.size()));
    for (int i = 0; i < n; ++i) {
        const std::string &block = card->trainingblocks[static_cast<std::size_t>(i)];
        const ZRaceHorse *h = card->horse(i);
        if (!h || !trained(block))
            continue;
        lines.push_back("    " + h->horsename);
        for (int k = 0; k < 3; ++k) {
            const TrainingLine t = read_training_line(block_line(block, k));
            PrintLine l;
            l.put(4, 8, t.rider);
            // Without a date the field keeps the blanks the line was created with.
            if (t.dated)
                l.put(12, 10, t.date);
            l.put(22, 4, t.kind);
            l.put(26, 8, t.place);
            if (t.comment_over_times()) {
                // The comment starts where the times would, at column 34, and may use 40 bytes;
                // position, leg and condition are left out.
                l.put(34, 40, t.comment);
            } else {
                for (int j = 0; j < 7; ++j)
                    l.put(34 + 6 * j, 6, t.times[j]);
                l.put(78, 6, t.position);
                l.put(84, 6, t.leg);
                l.put(91, 4, t.condition);
            }
            lines.push_back(l.done());
            if (comment_after(block) == k)
                lines.push_back("    " + block_comment(block));
        }
        lines.emplace_back();
    }
    return static_cast<int>(lines.size());
}

// Prints a table with one heading row and one line per runner. A null or empty result adds
// nothing, not even the heading, and returns the present line count.
int result_training_print(std::vector<std::string> &lines, ZSeiseki *result)
{
    if (!result || result->gethorsecount() <= 0)
        return static_cast<int>(lines.size());
    lines.emplace_back("  [調教情報]");
    static constexpr const char *kTimeHeads[7] = {"８Ｆ", "７Ｆ", "６Ｆ", "５Ｆ", "４Ｆ", "３Ｆ", "１Ｆ"};
    PrintLine head;
    head.put(4, 30, "馬名");
    head.put(35, 8, "騎乗者");
    head.put(44, 10, "日付");
    head.put(55, 4, "調教");
    head.put(60, 10, "場所");
    for (int j = 0; j < 7; ++j)
        head.put(71 + 7 * j, 6, kTimeHeads[j], 2);
    head.put(120, 4, "位置");
    head.put(125, 6, "脚色");
    head.put(132, 4, "調子");
    lines.push_back(head.done());
    for (int i = 0; i < result->gethorsecount(); ++i) {
        const ZRaceHorse *h = result->horse(i);
        if (!h)
            continue;
        const TrainingLine t = read_training_line(h->trainingline);
        PrintLine l;
        l.put(4, 30, h->horsename);
        l.put(35, 8, t.rider);
        l.put(44, 10, t.date);
        l.put(55, 4, t.kind);
        l.put(60, 10, t.place);
        for (int j = 0; j < 7; ++j)
            l.put(71 + 7 * j, 6, t.times[j]);
        // A single byte at 123, under the last byte of the four-byte heading that starts at 120.
        l.put(123, 1, t.position);
        l.put(125, 6, t.leg);
        l.put(132, 4, t.condition);
        // The comment has no heading and may run past the heading row's end.
        l.put(137, 40, t.comment);
        lines.push_back(l.done());
    }
    return static_cast<int>(lines.size());
}

int tenkai_print(std::vector<std::string> &lines, ZSeiseki *result)
{
    lines.emplace_back("  [展開]");
    if (!result)
        return static_cast<int>(lines.size());
    lines.push_back(qv::format("    %-10s: %s", result->timelabel.c_str(), result->timetext.c_str()));
    lines.emplace_back();
    const int notes = std::clamp(result->hsoucnt, 0, 6);
    // Only the first note carries the label; the others are indented to the same text column.
    for (int i = 0; i < notes; ++i)
        lines.push_back(qv::format(i == 0 ? "    発送状況  : %s" : "                %s", result->hsou[i].c_str()));
    if (notes > 0)
        lines.emplace_back();
    const int passes = std::clamp(result->keikacnt, 0, 9);
    for (int i = 0; i < passes; ++i) {
        const std::string label = ZUtil::gettukamidashi(result->keikacode[i].c_str(), result->keika[i].c_str());
        // The label is padded to 10 bytes, so the values start at byte 16, like the time and the
        // notes above.
        lines.push_back(qv::format("    %-10s: %s", label.c_str(), result->keika[i].c_str()));
    }
    return static_cast<int>(lines.size());
}

const char *race_tab_text(RaceTab tab)
{
    // There is no default case, which lets compilers warn when a new tab has no text; a value
    // outside the enumeration falls through to the empty string.
    switch (tab) {
    case RaceTab::odds: return "オッズ";
    case RaceTab::detail: return "詳細";
    case RaceTab::training: return "調教情報";
    case RaceTab::tenkai: return "展開";
    case RaceTab::comments: return "騎手コメント";
    case RaceTab::memos: return "次走へのメモ";
    }
    return "";
}

// Prints no runner data, only the title and a note sending the user to the newspaper printing
// function.
int detail_print(std::vector<std::string> &lines)
{
    lines.emplace_back("  [詳細出馬表]");
    lines.emplace_back();
    lines.emplace_back("※詳細出馬表の印刷は新聞印刷機能をご利用ください。");
    lines.emplace_back();
    return static_cast<int>(lines.size());
}

} // namespace qv::desk
