// The three builders of a batch run's results: the plain and the detailed
// result text and the newspaper records.
#include "qvbatch/builders.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::batch {

namespace {
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racedhrec;
using od = qv::base::rec::oddsrec;

// Turns the results of a batch run into a plain text, a detailed race sheet or newspaper records.
// The last two sort the caller's vector in place, cut it into groups of one race and then build
// one sheet or record per group; the plain text keeps the present order. Groups hold positions in
// the sorted vector, so it must not be reordered or resized while they are in use. All three
// decode bet codes through bet_numbers, and the detailed sheet depends on fixed byte widths for
// its columns.
const std::string kRule = std::string(70, '-') + "\r\n";

// The names of the plain text and of the newspaper records.
const char *const kPlainNames[] = {"馬連", "枠連", "ワイド", "単勝", "複勝", "馬単", "３連複"};
// Differs from kPlainNames only at kWide, where WIDE takes 4 bytes instead of the 6 of ワイド in
// CP932.
const char *const kPaperNames[] = {"馬連", "枠連", "WIDE", "単勝", "複勝", "馬単", "３連複"};
// Each label is padded to 8 bytes in CP932, so the bets start in the same column for every bet
// type.
const char *const kBetLabels[] = {"馬連  ：", "枠連  ：", "ワイド：", "単勝  ：", "複勝  ：", "馬単  ：", "３連複："};

// The parameter is a reference to an array of exactly kBetTypes entries, so a table with an entry
// too few or too many does not compile.
std::string_view name_of(const char *const (&names)[kBetTypes], int bettype)
{
    return bettype >= 0 && bettype < kBetTypes ? names[bettype] : std::string_view{};
}

// A fixed-width field of text: cut at a character boundary, padded with
// blanks to exactly width bytes.
std::string padded(std::string_view text, std::size_t width)
{
    std::string out(width, ' ');
    qv::cp932_put(out.data(), text, width);
    return out;
}

// The length search stops at size, so a field filled to its last byte without a terminator is
// still read within its bounds.
std::string terminated(const char *field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The bet as the detailed text and the newspaper records write it: numbers
// by getzennum joined by "-".
std::string wide_bet(int bettype, int code)
{
    // A trio code of 10203 gives 1, 2 and 3 with two dashes between them. An unknown bet type has
    // no numbers and gives an empty string.
    std::string out;
    for (int n : bet_numbers(bettype, code)) {
        if (!out.empty())
            out += "-";
        out += ZUtil::getzennum(n);
    }
    return out;
}

// The marks and the blank fallback are all four bytes, which keeps the horse names aligned. A code
// has to match both characters of a key.
std::string_view horse_mark(std::string_view code)
{
    static const std::pair<const char *, const char *> table[] = {
        {"05", "(地)"}, {"09", "(地)"}, {"10", "(地)"}, {"12", "(地)"}, {"06", "(外)"},
        {"11", "(外)"}, {"16", "(外)"}, {"20", "(外)"}, {"21", "[地]"}, {"22", "[地]"},
        {"23", "[地]"}, {"24", "[地]"}, {"25", "[地]"}, {"26", "[外]"}, {"27", "[外]"}};
    for (auto [key, text] : table)
        if (code == key)
            return text;
    return "    ";
}

// Everything but 1, 2 and 3 gives (招), a blank or zero byte included.
std::string_view region(char c)
{
    switch (c) {
    case '1': return "(栗)";
    case '2': return "(南)";
    case '3': return "(北)";
    default: return "(招)";
    }
}

std::string_view data_mark(char c)
{
    switch (c) {
    case '0': return " ◎";
    case '1': return " ○";
    case '2': return " ▲";
    case '3': return " △";
    case '4': return " ×";
    default: return "   ";
    }
}

// Both forms take three columns: 545 is written as "545", while 550 drops its last zero and
// becomes "55 ".
std::string weight(int w) { return w % 10 != 0 ? qv::format("%3d", w) : qv::format("%2d ", w / 10); }

// Joins the raw bytes in the order getkaisai is given them. race_rows.cpp builds the same key, so
// a change of order has to be made in both.
std::string meeting_key(qv::ConstRecord card)
{
    qv::ConstRecord code = card.inner<qv::RaceCode>(rd::RACECD);
    std::string key(code.bytes(qv::RaceCode::PLACE));
    key += card.bytes(rd::NE);
    key += card.bytes(rd::KAI);
    key += card.bytes(rd::KAISAI);
    key += code.bytes(qv::RaceCode::RACE);
    return key;
}

// The race header of a group: title, date and course, conditions, heading.
void race_header(std::string &out, qv::ConstRecord card, int lines)
{
    qv::ConstRecord code = card.inner<qv::RaceCode>(rd::RACECD);
    out += kRule;
    out += "■" + ZUtil::getkaisai(meeting_key(card).c_str(), true) + ZUtil::getzennum(code.at(qv::RaceCode::RACE)) +
           "R " + ZUtil::getracename(card.at(rd::TOKU15), card.byte(rd::NSEIGEN), card.at(rd::NE), 30, false, nullptr) +
           "\r\n";
    out += kRule;
    out += ZUtil::getdate(code.at(qv::RaceCode::DATE)) + " " + std::string(card.bytes(rd::HASOU)) + "発走 " +
           ZUtil::getsibada(card.byte(rd::SHIBADA), card.byte(rd::NSEIGEN)) + ZUtil::getlr(card.byte(rd::USA)) +
           ZUtil::getuchi(card.byte(rd::UTISOTO)) + ZUtil::getcourse(card.byte(rd::COURSE)) + " " +
           std::string(card.bytes(rd::KYORI)) + "ｍ\r\n";
    out += ZUtil::getjouken(card.byte(rd::NSEIGEN), card.number(rd::NE)) +
           ZUtil::getclass(card.at(rd::JYOKEN1), rd::JYOKEN1.width, true, nullptr);
    std::string grade = ZUtil::getgrade(card.byte(rd::GRADE));
    if (!grade.empty())
        out += "(" + grade + ")";
    std::string extra1 = ZUtil::getjkfuka1(card.at(rd::JYOHUK1)), extra2 = ZUtil::getjkfuka2(card.at(rd::JYOHUK2));
    if (!extra1.empty() || !extra2.empty())
        out += " " + extra1 + extra2;
    std::string rule = card.text(rd::BEBAHN);
    if (!rule.empty())
        out += " " + rule;
    out += "\r\n\r\n";
    // The heading matches the byte widths of runner_line: bracket, number, mark and blinker take
    // 10 bytes, the name ends at 28, sex and age at 32, and the data mark at 55. Changing a
    // field's width there means changing the blanks here.
    out += "枠 馬     馬名　　　　　　　性齢 斤 騎手　厩舎　　　 DT";
    // Each " R1" is three bytes, the same as the blank and two-byte mark that runner_line adds per
    // result. Groups have at most five results, so the number stays one digit.
    for (int k = 1; k <= lines; ++k)
        out += qv::format(" R%d", k);
    out += "\r\n";
}

// The index is the runner's position in the card, which is also how ranks is ordered; the horse
// number is only printed.
void runner_line(std::string &out, qv::ConstRecord h, const std::vector<const BatchResult *> &group, int index,
                 const MarkTable &marks)
{
    out += qv::format("[%d]%2d", h.number(rh::WAKBAN), h.number(rh::UMABAN));
    out += horse_mark(h.bytes(rh::UMAKICD));
    out += h.byte(rh::BLINK) != ' ' && h.byte(rh::BLINK) != '\0' ? "B" : " ";
    out += padded(h.bytes(rh::KBAMEI), 18);
    std::string sex = ZUtil::getseibetu(h.byte(rh::SEIBET));
    // The two half-width characters become one full-width character; both are two bytes, so the
    // columns hold.
    out += sex == "ｾﾝ" ? "セ" : sex;
    out += ZUtil::getzennum(std::string(h.bytes(rh::NENREI)).c_str());
    out += " " + weight(h.number(rh::KINRYO));
    out += padded(h.bytes(rh::BKISYU), 6);
    out += region(h.byte(rh::RTMKMM));
    out += padded(h.bytes(rh::BKYUSYA), 6);
    out += data_mark(h.byte(rh::BYOSO));
    for (const BatchResult *r : group)
        out += " " + std::string(marks.of(index < BatchResult::kRanks ? r->ranks[index] : 0));
    out += "\r\n";
}

void bet_lines(std::string &out, const BatchResult &r, int k, const char *odds)
{
    out += qv::format("【R%d : ", k) + qv::cp932_cut(terminated(r.theoryname, sizeof r.theoryname), 30) +
           "の買目】\r\n  " + std::string(name_of(kBetLabels, r.bettype));
    // The clamp keeps the loop inside bets even when the stored count is negative or too large.
    int count = std::clamp(r.count, 0, BatchResult::kBets);
    for (int i = 0; i < count; ++i) {
        // Four bets go on a line. The five full-width blanks are ten bytes, the same as the two
        // blanks and the 8-byte label of the first line.
        if (i > 0 && i % 4 == 0)
            out += "\r\n　　　　　";
        out += wide_bet(r.bettype, r.bets[i]);
        std::string o = odds_text(odds, r.bettype, r.bets[i]);
        // Ten blanks equal the width of a filled odds text, so bets without odds stay in their
        // columns. odds_text has nothing for a trio, which uses a narrower gap of seven.
        out += !o.empty() ? o : std::string(r.bettype == kTrio ? 7 : 10, ' ');
    }
    out += "\r\n";
}

// Pairs run 1-2 to 1-18, then 2-3 and so on, with 18 - i pairs for each lower horse i. For 2-3
// that is 17 + 1 = 18, and the last pair 17-18 is cell 153. Needs a < b.
int pair_cell(int a, int b) // 1-based over pairs of 18 horses
{
    int cell = 0;
    for (int i = 1; i < a; ++i)
        cell += 18 - i;
    return cell + (b - a);
}

// Equal brackets count too, so lower bracket i has 9 - i cells: 1-1 is 0, 1-8 is 7, 2-2 is 8 and
// 8-8 is 35. Needs a <= b.
int bracket_cell(int a, int b) // 0-based over brackets 1-1 .. 8-8
{
    int cell = 0;
    for (int i = 1; i < a; ++i)
        cell += 9 - i;
    return cell + (b - a);
}
} // namespace

// The view points into this table, so the table has to outlive it.
std::string_view MarkTable::of(int rank) const
{
    if (rank < 1 || rank > 128)
        return "  ";
    return std::string_view(marks + (rank - 1) * 2, 2);
}

MarkTable default_marks()
{
    MarkTable t;
    std::memset(t.marks, ' ', sizeof t.marks);
    // Five marks of two bytes each in CP932. Ranks from 6 on keep the blanks set before.
    std::memcpy(t.marks, "◎○▲△×", 10);
    return t;
}

std::string sort_key(const BatchResult &r)
{
    std::string_view code(r.racecode, sizeof r.racecode);
    std::string key(code.substr(2, 8));
    key += code.substr(0, 2);
    key += code.substr(10, 2);
    // The zero padding makes text order equal number order for theories 0 to 99999; without it 10
    // would sort before 9.
    key += qv::format("%05d", r.theory);
    // The clamp keeps the bet type to one digit and so the key at its fixed length.
    key += static_cast<char>('0' + std::clamp(r.bettype, 0, 9));
    key += std::string(2, '\0');
    return key;
}

bool result_before(const BatchResult &a, const BatchResult &b) { return sort_key(a) < sort_key(b); }

void sort_results(std::vector<BatchResult> &results)
{
    std::stable_sort(results.begin(), results.end(), result_before);
}

std::vector<std::vector<int>> group_results(const std::vector<BatchResult> &results)
{
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        // The empty test has to come first, since back() needs a group. Only the current group's
        // first record is compared, which is why the input must be sorted. Seven results of one
        // race give groups of five and two.
        if (groups.empty() || groups.back().size() >= 5 ||
            std::memcmp(results[groups.back()[0]].racecode, results[i].racecode, 12) != 0)
            groups.emplace_back();
        groups.back().push_back(i);
    }
    return groups;
}

// Horse pairs are packed in base 100 and brackets in base 10: quinella 312 gives 3 and 12, bracket
// 38 gives 3 and 8. For singles the remainder drops the leading part, so 1000007 gives 7.
std::vector<int> bet_numbers(int bettype, int code)
{
    switch (bettype) {
    case kQuinella:
    case kWide:
    case kExacta: return {code / 100, code % 100};
    case kBracket: return {code / 10, code % 10};
    case kTrio: return {code / 10000, code / 100 % 100, code % 100};
    case kWin:
    case kPlace: return {code % 100};
    default: return {};
    }
}

std::string make_plain_text(const std::vector<BatchResult> &results)
{
    std::string out;
    for (const BatchResult &r : results) {
        out += terminated(r.racetext, sizeof r.racetext) + "\r\n";
        out += qv::cp932_cut(terminated(r.theoryname, sizeof r.theoryname), 30) + "\r\n";
        out += "買目=" + std::string(name_of(kPlainNames, r.bettype)) + "\r\n";
        int count = std::clamp(r.count, 0, BatchResult::kBets);
        for (int i = 0; i < count; ++i) {
            std::vector<int> n = bet_numbers(r.bettype, r.bets[i]);
            // The count of numbers picks the format; an unknown bet type has none and prints no
            // bets.
            if (n.size() == 2)
                out += qv::format("%d-%d ", n[0], n[1]);
            else if (n.size() == 3)
                out += qv::format("%d-%d-%d ", n[0], n[1], n[2]);
            else if (n.size() == 1)
                out += qv::format("%d ", n[0]);
        }
        out += "\r\n---\r\n";
    }
    return out;
}

std::string odds_text(const char *odds, int bettype, int code)
{
    if (!odds)
        return {};
    std::string_view cell;
    std::vector<int> n = bet_numbers(bettype, code);
    // The bet type is tested before n is indexed, because an unknown type leaves n empty. The
    // range tests keep the offset inside the odds table.
    if (bettype == kQuinella && n[0] >= 1 && n[0] < n[1] && n[1] <= od::kHorses) {
        // pair_cell counts from 1, hence the - 1; bracket_cell below already counts from 0.
        std::size_t at = od::UMA01.off + static_cast<std::size_t>(pair_cell(n[0], n[1]) - 1) * od::kPairWidth;
        cell = std::string_view(odds + at, od::kPairWidth);
    } else if (bettype == kBracket && n[0] >= 1 && n[0] <= n[1] && n[1] <= 8) {
        std::size_t at = od::WAKU.off + static_cast<std::size_t>(bracket_cell(n[0], n[1])) * od::kShortWidth;
        cell = std::string_view(odds + at, od::kShortWidth);
    } else if (bettype == kWin && n[0] >= 1 && n[0] <= od::kHorses) {
        cell = std::string_view(odds + od::TAN.off + static_cast<std::size_t>(n[0] - 1) * od::kShortWidth,
                                od::kShortWidth);
    } else {
        return {};
    }
    std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos || cell[first] == '\0')
        return {}; // a blank cell: no odds to show
    switch (cell[first]) {
    case '*': return "(   ※  ) ";
    case '-': return "(   －  ) ";
    case '/': return "(   取消) ";
    default: break;
    }
    long value = 0;
    // The digits are read as tenths and other characters are skipped: 0125 becomes 125 and prints
    // as 12.5, right-aligned in seven columns.
    for (char c : cell.substr(first))
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
    return "(" + qv::format("%#7.1f", static_cast<double>(value) / 10.0) + ") ";
}

std::string make_detailed_text(std::vector<BatchResult> &results, const MarkTable &marks)
{
    sort_results(results);
    std::string out;
    for (const std::vector<int> &indices : group_results(results)) {
        std::vector<const BatchResult *> group;
        for (int i : indices)
            group.push_back(&results[i]);
        // racecode has no terminator, so the copy supplies the one the lookups need from c_str().
        std::string code(group[0]->racecode, 12);
        qv::Block cards(get_denma2code(code.c_str()));
        qv::Records<const rd> card_records(cards);
        if (card_records.size() != 1)
            continue;
        qv::Block runners(get_denmah2code(code.c_str(), nullptr));
        qv::Records<const rh> runner_records(runners);
        if (runner_records.empty())
            continue;
        qv::ConstRecord card = card_records[0];
        race_header(out, card, static_cast<int>(group.size()));
        // Takes the smaller of the card's runner count and the records read, so the loop cannot
        // index past the runners.
        int count = std::min(card.number(rd::TOSU), runner_records.size());
        for (int j = 0; j < count; ++j)
            runner_line(out, runner_records[j], group, j, marks);
        out += "\r\n";
        qv::Block odds(get_odds2code_ex(code.c_str(), 0));
        qv::Records<const od> odds_records(odds);
        // Without an odds record the pointer is null, odds_text returns nothing and the bets are
        // still listed.
        const char *odds_record = odds_records.empty() ? nullptr : odds_records[0].data();
        for (std::size_t k = 0; k < group.size(); ++k)
            bet_lines(out, *group[k], static_cast<int>(k) + 1, odds_record);
        out += "\r\n";
    }
    return out;
}

std::vector<QvpaperParam> make_paper_records(std::vector<BatchResult> &results, const MarkTable &marks)
{
    sort_results(results);
    std::vector<QvpaperParam> records;
    for (const std::vector<int> &indices : group_results(results)) {
        QvpaperParam p;
        // Zeroing first leaves unused lines and marks as zero bytes and provides the terminators
        // the memcpy of the bet type relies on.
        std::memset(&p, 0, sizeof p);
        std::memcpy(p.race_code, results[indices[0]].racecode, 12);
        p.lines = static_cast<unsigned char>(indices.size());
        for (std::size_t l = 0; l < indices.size(); ++l) {
            const BatchResult &r = results[indices[l]];
            qv::cp932_copy(p.labels[l], sizeof p.labels[l], terminated(r.theoryname, sizeof r.theoryname));
            // At most 18 marks are given and a rank starts at index 18 at the highest, so the
            // search for a free mark stays far below the array's end.
            bool used[BatchResult::kRanks + 20] = {};
            for (int j = 0; j < 18; ++j) {
                int rank = r.ranks[j];
                if (rank < 1 || rank > 19)
                    break;
                int index = rank - 1;
                // Runners sharing a rank get different marks here: ranks 1, 2, 2, 4 use marks 1,
                // 2, 3, 4, with the earlier runner in the card taking the better one.
                while (used[index])
                    ++index;
                used[index] = true;
                std::memcpy(p.marks[j][l], marks.of(index + 1).data(), 2);
            }
            std::string_view type = name_of(kPaperNames, r.bettype);
            if (!type.empty()) // an unknown bet type leaves the name empty
                std::memcpy(p.bet_types[l], type.data(), std::min(type.size(), sizeof p.bet_types[l] - 1));
            std::string bets;
            // A record takes at most 36 bets, fewer than the kBets a result can hold, and the copy
            // below also limits their text to 255 bytes.
            int count = std::clamp(r.count, 0, 36);
            for (int i = 0; i < count; ++i)
                bets += wide_bet(r.bettype, r.bets[i]) + " ";
            qv::cp932_copy(p.bets[l], 255, bets);
        }
        records.push_back(p);
    }
    return records;
}

} // namespace qv::batch
