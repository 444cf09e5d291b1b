// Comments (QVKKCOM) and memos (QVJCOM) of runners: the text of one runner,
// every text of a horse, and the keyword search of the comment window.
//
// The search reads its rows in batches, each by a statement of its own that
// starts after the key of the last row read and is freed before find_comment
// returns: a window that keeps the search open for hours holds no statement
// and so no read snapshot that would keep the registration manager's writes
// from being checkpointed.
#include "qvbase/lookups/column_maps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace qv::base {

namespace {

using cm = qv::base::rec::commentrec;

struct CommentKind {
    const char *table;
    const char *column;
    const char *shown;    // progress of the lookups by code
    const char *searched; // progress of the search
};
const CommentKind kKinds[] = {
    {"QVKKCOM", "KKCOM", "コメント", "騎手コメント"},
    {"QVJCOM", "JCOM", "メモ", "次走メモ"},
};

void *fetch_comments(const std::string &spec, int kind)
{
    FetchPlan plan = kind == 0 ? plan_of(QVB_QUERY_COMMENT, cm::kSize, maps::kCommentColumns)
                               : plan_of(QVB_QUERY_MEMO, cm::kSize, maps::kMemoColumns);
    plan.progress = kKinds[kind].shown;
    plan.block_fill = '\0';
    plan.filler = cm::MKDATE;
    plan.after_row = [](char *record) {
        // The race date, from the race code.
        qv::Record comment(record);
        comment.copy(cm::DATE, comment.inner<qv::RaceCode>(cm::RACECD), qv::RaceCode::DATE);
        return true;
    };
    return fetch_records(plan, spec);
}

// ---- The search ---------------------------------------------------------------------

constexpr int kBatchRows = 200;

struct CommentRow {
    int date = 0;
    std::string race, kai, kaisai, horse, name, text;
    int number = 0;
};

struct CommentSearch {
    int from = 0, to = 0;
    // Key of the last row read: the next batch starts after it.
    bool started = false;
    int last_date = 0;
    std::string last_race, last_horse;
    std::vector<CommentRow> batch;
    std::size_t next = 0;
    bool exhausted = false;
};

int date_number(const char *text) { return mui(text, static_cast<int>(strnlen(text, 8))); }

// Reads the next batch of rows in the order date, race, horse. 0 read (an
// empty batch ends the search); -1 the database failed.
int read_batch(CommentSearch &s, int kind)
{
    const CommentKind &k = kKinds[kind];
    std::string t = k.table;
    int first = s.started ? std::max(s.from, s.last_date) : s.from;
    char period[96];
    std::snprintf(period, sizeof period, " where (QVSEI2.NEGAHI>=%d and QVSEI2.NEGAHI<=%d)", first, s.to);
    std::string sql = "select QVSEI2.NEGAHI,QVSEI2.RACECD,QVSEI2.KAI,QVSEI2.KAISAI,QVSEI2.UMABAN,"
                      "QVSEI2.UMACD,QVSEI2.KBAMEI," +
                      t + "." + k.column + " from QVSEI2 INNER JOIN " + t + " ON (QVSEI2.UMACD=" + t +
                      ".UMACD) AND (QVSEI2.RACECD=" + t + ".RACECD)" + period;
    std::vector<std::string> args;
    if (s.started) {
        std::string d = std::to_string(s.last_date);
        sql += " and (QVSEI2.NEGAHI>" + d + " or (QVSEI2.NEGAHI=" + d +
               " and (QVSEI2.RACECD>? or (QVSEI2.RACECD=? and QVSEI2.UMACD>?))))";
        args = {s.last_race, s.last_race, s.last_horse};
    }
    sql += " order by QVSEI2.NEGAHI,QVSEI2.RACECD,QVSEI2.UMACD limit " + std::to_string(kBatchRows);

    std::vector<CommentRow> rows;
    bool failed = false;
    qv::StatementPtr statement = run_sql(sql, args, &failed);
    if (!statement && failed)
        return -1;
    std::vector<std::string> v;
    int r = statement ? 0 : 1;
    while (r == 0) {
        r = read_row(statement.get(), 8, v);
        if (r < 0)
            return -1;
        CommentRow row;
        row.date = mui(v[0].c_str(), static_cast<int>(v[0].size()));
        row.race = v[1];
        row.kai = v[2];
        row.kaisai = v[3];
        row.number = mui(v[4].c_str(), static_cast<int>(v[4].size()));
        row.horse = v[5];
        row.name = v[6];
        row.text = v[7];
        rows.push_back(std::move(row));
    }
    statement.reset();
    s.batch = std::move(rows);
    s.next = 0;
    if (s.batch.empty()) {
        s.exhausted = true;
    } else {
        const CommentRow &last = s.batch.back();
        s.started = true;
        s.last_date = last.date;
        s.last_race = last.race;
        s.last_horse = last.horse;
    }
    return 0;
}

// True when the text holds one of the keywords, each compared byte for byte
// with whole characters of the text only: a match starts and ends at
// character boundaries (a lone lead byte matches no double-byte character).
bool text_has_keyword(const std::string &text, int count, const char *const *keywords)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    auto ends_on_boundary = [end](const char *p, std::size_t n) {
        const char *q = p;
        while (q < p + n)
            q += qv::cp932_char_len(q, end);
        return q == p + n;
    };
    for (int i = 0; i < count; ++i) {
        std::size_t n = std::strlen(keywords[i]);
        for (const char *p = begin; p + n <= end; p += qv::cp932_char_len(p, end))
            if (std::memcmp(p, keywords[i], n) == 0 && ends_on_boundary(p, n))
                return true;
    }
    return false;
}

void fill_found(char *record, const CommentRow &row)
{
    qv::Record out(record);
    out.put(cm::RACECD, row.race);
    // The year of the race code; a short code reads as blank-padded.
    std::string code = row.race;
    code.resize(qv::RaceCode::kSize, ' ');
    out.put(cm::YEAR, qv::ConstRecord(code.data()).bytes(qv::RaceCode::YEAR));
    out.put(cm::KAI, row.kai);
    out.put(cm::KAISAI, row.kaisai);
    out.put(cm::UMACD, row.horse);
    out.put(cm::KBAMEI, row.name);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", std::clamp(row.number, 0, 99));
    out.put(cm::UMABAN, number);
    out.put(cm::TEXT, row.text);
}

// Splits the keyword text at ASCII blanks into the cursor's own copy. The
// count of keywords (0 when there is none).
int split_keywords(COMMENTCURSOR *cursor, const char *keywords)
{
    std::size_t length = std::strlen(keywords);
    cursor->keyword_text = new char[length + 1];
    std::memcpy(cursor->keyword_text, keywords, length + 1);
    std::vector<const char *> words;
    char *p = cursor->keyword_text;
    char *end = p + length;
    while (p < end) {
        while (p < end && *p == ' ')
            *p++ = '\0';
        if (p == end)
            break;
        words.push_back(p);
        while (p < end && *p != ' ')
            p += qv::cp932_char_len(p, end);
    }
    cursor->keywords = new const char *[words.size() + 1];
    std::copy(words.begin(), words.end(), cursor->keywords);
    cursor->keywords[words.size()] = nullptr;
    cursor->keyword_count = static_cast<int>(words.size());
    return cursor->keyword_count;
}

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_comment2code(const char *race_code, const char *horse_code, int kind)
{
    return qv::no_throw(
        [&]() -> void * {
            if (kind != 0 && kind != 1)
                return nullptr;
            if (!valid_race_code(race_code) || !valid_entity_code(horse_code, 7))
                return alloc_data(cm::kSize, 0);
            return fetch_comments("racecd=" + std::string(race_code, 12) + "&umacd=" + std::string(horse_code, 7),
                                  kind);
        },
        nullptr);
}

void *get_comment2hcode(const char *horse_code, int kind)
{
    return qv::no_throw(
        [&]() -> void * {
            if (kind != 0 && kind != 1)
                return nullptr;
            if (!valid_entity_code(horse_code, 7))
                return alloc_data(cm::kSize, 0);
            return fetch_comments("umacd=" + std::string(horse_code, 7), kind);
        },
        nullptr);
}

int open_comment(COMMENTCURSOR *cursor, const char *from, const char *to, int kind, const char *keywords)
{
    return qv::no_throw(
        [&]() -> int {
            if (!cursor || !from || !to || !keywords || (kind != 0 && kind != 1))
                return -1;
            std::memset(cursor, 0, sizeof *cursor);
            cursor->kind = kind;
            auto *search = new CommentSearch;
            cursor->search = search;
            search->from = date_number(from);
            search->to = date_number(to);
            cursor->result = alloc_data(cm::kSize, 1);
            // The first batch is read now, so that a query that cannot run fails here.
            if (split_keywords(cursor, keywords) == 0 || !cursor->result || read_batch(*search, kind) != 0) {
                close_comment(cursor);
                return -1;
            }
            return 0;
        },
        -1);
}

int find_comment(COMMENTCURSOR *cursor)
{
    return qv::no_throw(
        [&]() -> int {
            if (!cursor || !cursor->search || !cursor->result)
                return -1;
            auto &search = *static_cast<CommentSearch *>(cursor->search);
            char shown[64];
            std::snprintf(shown, sizeof shown, "%sデータ検索中", kKinds[cursor->kind].searched);
            for (;;) {
                if (search.next >= search.batch.size()) {
                    if (search.exhausted)
                        return -1;
                    // A failed batch leaves the key as it was: a later call retries it.
                    if (read_batch(search, cursor->kind) != 0)
                        return -2;
                    continue;
                }
                const CommentRow &row = search.batch[search.next++];
                show_SCP_message(shown, 0, 0);
                if (text_has_keyword(row.text, cursor->keyword_count, cursor->keywords)) {
                    fill_found(static_cast<char *>(cursor->result), row);
                    return 0;
                }
            }
        },
        -2);
}

void close_comment(COMMENTCURSOR *cursor)
{
    if (!cursor)
        return;
    delete static_cast<CommentSearch *>(cursor->search);
    delete[] cursor->keywords;
    delete[] cursor->keyword_text;
    release_data(cursor->result);
    std::memset(cursor, 0, sizeof *cursor);
}

} // extern "C"
