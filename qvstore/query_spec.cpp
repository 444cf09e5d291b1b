// The query-specification language and the SQL builder over the kinds'
// texts, with QVB_makesql and QVB_reccnt.
#include "qvstore/query_spec.h"

#include "qvstore/db.h"
#include "qvstore/sql_functions.h"

#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::store {

namespace {

// The first `c` outside double-byte characters, or npos.
std::size_t find_char(std::string_view s, char c)
{
    // Advances by whole characters, so the second byte of a double-byte character is not compared
    // with c.
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == c)
            return i;
        i += qv::cp932_char_len(s.data() + i, s.data() + s.size());
    }
    return std::string_view::npos;
}

// A number written without quotes: blanks around, a sign, digits, a fraction.
bool is_number(std::string_view v)
{
    std::size_t i = 0, n = v.size();
    while (i < n && v[i] == ' ')
        ++i;
    while (n > i && v[n - 1] == ' ')
        --n;
    if (i < n && (v[i] == '-' || v[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < n && v[i] >= '0' && v[i] <= '9')
        ++i, ++digits;
    if (i < n && v[i] == '.') {
        ++i;
        while (i < n && v[i] >= '0' && v[i] <= '9')
            ++i, ++digits;
    }
    // At least one digit is required and the whole text must be used up: "-1.5", ".5" and "5."
    // pass, while "-", "1e5" and "1 2" do not.
    return digits > 0 && i == n;
}

int build_sql(const char *text, int kind, const char *spec, std::string *out)
{
    if (!text || !out)
        return -1;
    std::string sql = text;
    // A null specification acts like an empty one and yields the kind's text without conditions.
    std::string_view rest = spec ? spec : "";
    for (int appended = 0;; ++appended) {
        QueryItem item;
        int r = next_query_item(&rest, &item);
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        char name[kQueryNameRoom] = {};
        // next_query_item has limited the name to less than kQueryNameRoom, so the zeroed array
        // stays terminated. check_query_name may then replace it with the qualified form.
        std::memcpy(name, item.name.data(), item.name.size());
        // A name the kind does not allow fails the whole specification:
        // dropping it would select more rows than asked.
        if (check_query_name(name, kind) != 0)
            return -1;
        item.name = name;
        if (make_query_fragment(item, appended, &sql) != 0)
            return -1;
    }
    // out is assigned only after this last check, so a failed build leaves the caller's string
    // unchanged.
    if (sql.size() >= kQuerySqlRoom)
        return -1;
    *out = std::move(sql);
    return 0;
}

} // namespace

int next_query_item(std::string_view *rest, QueryItem *item)
{
    std::string_view &r = *rest;
    while (!r.empty() && r.front() == '&')
        r.remove_prefix(1);
    // The first "=" ends the name and operators, so operators cannot contain one; that is why ">>"
    // stands for ">=". A later "=" belongs to the value.
    std::size_t eq = find_char(r, '=');
    if (eq == std::string_view::npos)
        return 0;
    std::string_view head = r.substr(0, eq);
    if (find_char(head, '&') != std::string_view::npos)
        return -1;
    std::size_t plus = find_char(head, '+');
    std::string_view name = plus == std::string_view::npos ? head : head.substr(0, plus);
    std::string_view ops = plus == std::string_view::npos ? std::string_view() : head.substr(plus + 1);
    std::string_view after = r.substr(eq + 1);
    std::size_t amp = find_char(after, '&');
    std::string_view value = amp == std::string_view::npos ? after : after.substr(0, amp);
    // From "YEAR+>>=2000&X=1" this leaves "X=1", with YEAR, ">>" and 2000 as the parts. A value
    // cannot contain "&", which starts the next item.
    r = amp == std::string_view::npos ? std::string_view() : after.substr(amp + 1);
    // The rooms include a terminator, so the longest parts are 99, 9 and 999 bytes.
    if (name.size() >= kQueryNameRoom || ops.size() >= kQueryOpsRoom || value.size() >= kQueryValueRoom)
        return -1;
    item->name = upper_ascii(name);
    item->ops = upper_ascii(ops);
    item->value = std::string(value);
    return 1;
}

int make_query_fragment(const QueryItem &item, int appended, std::string *out)
{
    // The fragment is conn, name, op, lq, value and rq in that order, and the letters only change
    // these parts. They act from left to right and a later letter can replace what an earlier one
    // set. Without letters, the first item NAME=5 gives " WHERE NAME='5' ".
    std::string conn = appended == 0 ? " WHERE " : " AND ";
    std::string op = "=";
    std::string lq = "'";
    std::string value = item.value;
    std::string rq = "' ";
    bool key = false; // a sort or group key: the value is not written
    const std::string &ops = item.ops;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        char c = ops[i];
        char n = i + 1 < ops.size() ? ops[i + 1] : '\0';
        switch (c) {
        case 'F':
            op = " Like ";
            rq = "%'";
            break;
        case 'R':
            op = " Like ";
            lq = "'%";
            break;
        case 'C':
            op = " Like ";
            lq = "'%";
            rq = "%'";
            break;
        // Adds no wildcard, so the pattern is whatever the value contains.
        case 'W': op = " Like "; break;
        case '>':
            op = n == '>' ? " >= " : " > ";
            i += n == '>';
            break;
        case '<':
            op = n == '<' ? " <= " : " < ";
            i += n == '<';
            break;
        case '!':
            // Opens a bracket in conn and closes it in rq, so a letter that sets either one anew
            // must come before this one.
            conn += " NOT (";
            rq += " )";
            break;
        case 'I':
            // Drops the quotes, so the value must pass is_number below. "IF" is refused: F puts a
            // quote back on the right side only.
            lq = " ";
            rq = " ";
            break;
        case '(': conn += "("; break;
        case ')': rq += ")"; break;
        // Replaces conn entirely, so "(" or "!" has to follow O to survive.
        case 'O': conn = " OR "; break;
        case 'B':
            // BO starts a sort, BG a group and BB continues a key list with a comma. The letter
            // after B is consumed, and a D behind it adds DESC, as in "BOD".
            if (n == 'O')
                conn = " ORDER BY ";
            else if (n == 'G')
                conn = " GROUP BY ";
            else if (n == 'B')
                conn = " , ";
            if (n)
                ++i;
            op = lq = value = rq = " ";
            key = true;
            if (i + 1 < ops.size() && ops[i + 1] == 'D') {
                rq += " DESC ";
                ++i;
            }
            break;
        case 'M':
            // Wraps the name in mid( ) and puts the closing part before the operator set so far. A
            // comparison letter must therefore come first: "FMR" with 05 compares mid(NAME,3,8)
            // with '05%', whereas F after MR would overwrite the closing part.
            if (n == 'R' || n == '6' || n == '7') {
                conn += " mid(";
                op = (n == 'R' ? ",3,8) " : n == '6' ? ",2,6) " : ",4,7) ") + op;
                ++i;
            }
            break;
        case 'A':
            if (n == 'K') {
                // Joins KAISAI to the name before the comparison; as with M, the comparison letter
                // has to come first.
                op = " & KAISAI " + op;
                ++i;
            }
            break;
        default: break;
        }
    }
    if (!key) {
        bool left = lq.find('\'') != std::string::npos;
        bool right = rq.find('\'') != std::string::npos;
        if (left != right)
            return -1;
        if (left) {
            // lq and rq hold the literal's quotes.
            std::string literal = qv::sql_literal(value);
            // Strips the outer quotes from the literal, as a second pair would end the text too
            // early.
            value = literal.substr(1, literal.size() - 2);
        } else if (!is_number(value))
            return -1;
    }
    // The value is measured again because doubled quotes can lengthen it: 600 quotes pass
    // next_query_item but become 1200 here and are refused. Nothing has been appended to out by
    // then.
    if (conn.size() >= 20 || item.name.size() >= kQueryNameRoom || op.size() >= 30 || lq.size() >= 20 ||
        value.size() >= kQueryValueRoom || rq.size() >= 20)
        return -1;
    *out += conn + item.name + op + lq + value + rq;
    return 0;
}

int build_select_sql(int kind, const char *spec, std::string *out)
{
    return build_sql(select_text_of_kind(kind), kind, spec, out);
}

int build_count_sql(int kind, const char *spec, std::string *out)
{
    return build_sql(count_text_of_kind(kind), kind, spec, out);
}

} // namespace qv::store

extern "C" {

int QVB_makesql(int kind, const char *spec, char *buf, int size)
{
    // Turns an exception into -1, so none crosses the C interface.
    return qv::no_throw(
        [&]() -> int {
            std::string sql;
            if (qv::store::build_select_sql(kind, spec, &sql) != 0)
                return -1;
            int need = static_cast<int>(sql.size()) + 1;
            // Calling with a null buffer returns the size needed, including the terminator, so a
            // caller can ask first and allocate then.
            if (!buf)
                return need;
            if (size < need) {
                // A cut statement could still run and select more than asked.
                if (size > 0)
                    buf[0] = '\0';
                return -1;
            }
            std::memcpy(buf, sql.c_str(), need);
            return need;
        },
        -1);
}

int QVB_reccnt(const char *spec, int kind)
{
    return qv::no_throw(
        [&]() -> int {
            std::string sql;
            // A COUNT text has a tighter limit than a SELECT: at 5000 bytes or more it is refused
            // before the database is asked.
            if (qv::store::build_count_sql(kind, spec, &sql) != 0 || sql.size() >= qv::store::kQueryCountRoom)
                return -1;
            return qv::store::db_count_sql(sql.c_str());
        },
        -1);
}

} // extern "C"
