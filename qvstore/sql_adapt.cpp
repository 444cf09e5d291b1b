// The rewrites of sql_adapt.h over a token list. Each rewrite edits tokens in
// place (or adds text before or after a token), so token positions stay
// valid across the passes.
#include "qvstore/sql_adapt.h"

#include "qvstore/schema.h"
#include "qvstore/sql_functions.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <vector>

namespace qv::store {

namespace {

// Turns a statement written for Access into text for SQLite by editing a flat token list, with no
// parse tree. tokenize cuts the text, the Rewriter constructor pairs the parentheses, and run
// applies the passes and joins the tokens again. A pass finds an operator, walks outwards to its
// operands and asks the schema for column types; an operand whose type cannot be told is marked
// unknown and does not by itself set off a rewrite that depends on text. The passes share the
// token list and run in a fixed order, because each reads what the earlier ones left.
enum class Tok { space, string, number, ident, op, lparen, rparen, comma, other };

// Written out in order, the token texts give back the statement byte for byte, blanks and comments
// included. A pass may empty a text but leaves the token and its kind, so neighbour searches still
// stop at it.
struct Token {
    Tok kind;
    std::string text;
    std::string before; // emitted before the token
    std::string after;  // emitted after it
};

bool is_ident_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<Token> tokenize(std::string_view s)
{
    std::vector<Token> out;
    out.reserve(s.size() / 3 + 4);
    std::size_t i = 0;
    auto push = [&](Tok k, std::size_t from) { out.push_back({k, std::string(s.substr(from, i - from)), {}, {}}); };
    while (i < s.size()) {
        std::size_t from = i;
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
                ++i;
            push(Tok::space, from);
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // The line end stays outside the comment and opens the next space token, so two space
            // tokens can stand side by side.
            while (i < s.size() && s[i] != '\n')
                ++i;
            push(Tok::space, from);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
            push(Tok::space, from);
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            // Quoted texts and quoted names are copied as they are. Inside
            // single quotes CP932 characters are stepped whole.
            char close = c == '[' ? ']' : c;
            ++i;
            while (i < s.size()) {
                if (s[i] == close) {
                    // A doubled closing quote is one quote inside the text, so 'O''K' is a single
                    // token. A name in brackets has no such doubling and ends at the first ].
                    if (i + 1 < s.size() && s[i + 1] == close && close != ']') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // The second byte of a CP932 character can equal ] or `, so stepping by single
                // bytes could end a quoted name in the middle of a character.
                i += qv::cp932_char_len(s.data() + i, s.data() + s.size());
            }
            push(c == '\'' ? Tok::string : Tok::other, from);
        } else if (is_digit(c) || (c == '.' && i + 1 < s.size() && is_digit(s[i + 1]))) {
            while (i < s.size() && (is_digit(s[i]) || s[i] == '.'))
                ++i;
            if (i < s.size() && is_ident_start(s[i])) { // 1e5, 0x1F: not rewritten
                while (i < s.size() && (is_ident_start(s[i]) || is_digit(s[i])))
                    ++i;
                push(Tok::other, from);
            } else {
                push(Tok::number, from);
            }
        } else if (is_ident_start(c)) {
            while (i < s.size() && (is_ident_start(s[i]) || is_digit(s[i])))
                ++i;
            push(Tok::ident, from);
        } else if (c == '(') {
            ++i;
            push(Tok::lparen, from);
        } else if (c == ')') {
            ++i;
            push(Tok::rparen, from);
        } else if (c == ',') {
            ++i;
            push(Tok::comma, from);
        } else {
            // Pairs are tried first, so <= is one comparison and not < followed by =. What is
            // left, such as a dot, a semicolon or a CP932 character outside quotes, becomes an op
            // token of one character.
            static const char *const two[] = {"||", "<=", ">=", "<>", "!=", "=="};
            bool done = false;
            for (const char *t : two)
                if (s.substr(i, 2) == t) {
                    i += 2;
                    done = true;
                    break;
                }
            if (!done)
                i += qv::cp932_char_len(s.data() + i, s.data() + s.size());
            push(Tok::op, from);
        }
    }
    return out;
}

// Case-insensitive equality with an upper-case ASCII word.
bool equals_word(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

// Keeps words of the language from being read as columns or functions; without it IN (1, 2) would
// look like a call. The list is in upper case because equals_word folds only its first argument.
bool is_keyword(const Token &t)
{
    static const char *const words[] = {
        "SELECT",  "FROM",   "WHERE",  "AND",      "OR",      "NOT",    "NULL",       "IS",     "IN",      "LIKE",
        "BETWEEN", "AS",     "ON",     "JOIN",     "INNER",   "LEFT",   "RIGHT",      "OUTER",  "CROSS",   "ORDER",
        "BY",      "GROUP",  "HAVING", "DISTINCT", "ASC",     "DESC",   "CASE",       "WHEN",   "THEN",    "ELSE",
        "END",     "EXISTS", "UNION",  "ALL",      "INSERT",  "INTO",   "VALUES",     "UPDATE", "SET",     "DELETE",
        "CREATE",  "TABLE",  "INDEX",  "LIMIT",    "OFFSET",  "ESCAPE", "COLLATE",    "CAST",   "GLOB",    "REGEXP",
        "MATCH",   "DROP",   "ALTER",  "ADD",      "PRIMARY", "KEY",    "CONSTRAINT", "USING",  "NATURAL",
    };
    if (t.kind != Tok::ident)
        return false;
    for (const char *w : words)
        if (equals_word(t.text, w))
            return true;
    return false;
}

// A numeric or text operand spanning tokens [begin, end).
enum class Type { invalid, unknown, text, number };

// Token positions, with end one past the last token. An invalid span means that no operand was
// found there, while unknown marks a real operand whose bounds can still be used.
struct Span {
    std::size_t begin = 0, end = 0;
    Type type = Type::invalid;
};

class Rewriter {
public:
    // match_ takes its size from t_, so t_ has to stay declared before it. A parenthesis without a
    // partner keeps kNone, and the operand searches then give up on it.
    explicit Rewriter(std::string_view sql) : sql_size_(sql.size()), t_(tokenize(sql)), match_(t_.size(), kNone)
    {
        // Matching parentheses, found once: the statements of the condition
        // searches run to many thousands of tokens.
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (t_[i].kind == Tok::lparen) {
                open.push_back(i);
            } else if (t_[i].kind == Tok::rparen && !open.empty()) {
                match_[i] = open.back();
                match_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    // Works once per object: the passes change the tokens they read, and a second call would wrap
    // the same operands in CAST again.
    std::string run()
    {
        // The two joining passes come first so that chains are already written with || when
        // left_operand and right_operand follow them for the comparisons.
        join_ampersands();
        join_text_plus();
        compare_text_with_numbers();
        // Has to follow the comparisons, because number_literal_at and expression_type recognise a
        // division by the text /, which this pass replaces.
        divide_in_floating_point();
        // Comes last because it empties the column and pattern tokens and moves their text into
        // the LIKE token, where the other passes could no longer read them.
        prefix_like_as_range();
        std::string out;
        out.reserve(sql_size_ + sql_size_ / 8 + 16);
        for (const Token &t : t_) {
            out += t.before;
            out += t.text;
            out += t.after;
        }
        return out;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t sql_size_;
    std::vector<Token> t_;
    std::vector<std::size_t> match_; // the partner of each parenthesis

    bool is_op(std::size_t i, const char *op) const
    {
        return i != kNone && i < t_.size() && t_[i].kind == Tok::op && t_[i].text == op;
    }
    bool is_word(std::size_t i, const char *w) const
    {
        return i != kNone && i < t_.size() && t_[i].kind == Tok::ident && equals_word(t_[i].text, w);
    }

    // Steps over blanks and comments. Callers rule out kNone before they pass a position on, since
    // next(kNone) would start again at token 0 and prev(kNone) would read outside the list.
    std::size_t next(std::size_t i) const
    {
        for (std::size_t j = i + 1; j < t_.size(); ++j)
            if (t_[j].kind != Tok::space)
                return j;
        return kNone;
    }
    std::size_t prev(std::size_t i) const
    {
        for (std::size_t j = i; j-- > 0;)
            if (t_[j].kind != Tok::space)
                return j;
        return kNone;
    }

    std::size_t matching_close(std::size_t open) const { return match_[open]; }
    std::size_t matching_open(std::size_t close) const { return match_[close]; }

    static Type of_column(ColumnType c)
    {
        return c == ColumnType::text ? Type::text : c == ColumnType::integer ? Type::number : Type::unknown;
    }
    // Any other call is an operand of unknown type, so Len(A) = 5 gets no CAST.
    static Type of_function(const std::string &name)
    {
        if (equals_word(name, "MID"))
            return Type::text;
        if (equals_word(name, "CLNG") || equals_word(name, "COUNT"))
            return Type::number;
        return Type::unknown;
    }

    // The operand that starts at token i.
    Span primary_at(std::size_t i) const
    {
        Span s;
        if (i == kNone)
            return s;
        const Token &k = t_[i];
        s.begin = i;
        if (k.kind == Tok::string || k.kind == Tok::number) {
            s.end = i + 1;
            s.type = k.kind == Tok::string ? Type::text : Type::number;
        } else if (k.kind == Tok::ident && !is_keyword(k)) {
            // A parenthesis after the name makes it a call, and a dot with a name behind it makes
            // it table.column. The rest is a bare column, whose type is known only if the tables
            // that hold it agree.
            std::size_t j = next(i);
            if (j != kNone && t_[j].kind == Tok::lparen) {
                std::size_t c = matching_close(j);
                if (c == kNone)
                    return {};
                s.end = c + 1;
                s.type = of_function(k.text);
            } else if (is_op(j, ".") && next(j) != kNone && t_[next(j)].kind == Tok::ident) {
                s.end = next(j) + 1;
                s.type = of_column(column_type(k.text, t_[next(j)].text));
            } else {
                s.end = i + 1;
                s.type = of_column(column_type("", k.text));
            }
        } else if (k.kind == Tok::lparen) {
            std::size_t c = matching_close(i);
            if (c == kNone)
                return {};
            s.end = c + 1;
            // expression_type calls back into primary_at, so nested parentheses such as (('a' &
            // 'b')) still come out as text. A subquery begins with the keyword SELECT and comes
            // out unknown.
            s.type = expression_type(i + 1, c);
        } else {
            // A sign, a keyword or a number form such as 1e5 starts no operand.
            return {};
        }
        return s;
    }

    // The operand that ends at token i (inclusive).
    Span primary_ending_at(std::size_t i) const
    {
        if (i == kNone)
            return {};
        // Only looks for the start of the operand and leaves bounds and type to primary_at. For
        // T.C the start is T, and for Mid(A, 1, 2) it is the name before the matching parenthesis.
        // For IN (1, 2) the keyword is left out and the parentheses alone are the operand.
        const Token &k = t_[i];
        if (k.kind == Tok::string || k.kind == Tok::number)
            return primary_at(i);
        if (k.kind == Tok::ident) {
            std::size_t d = prev(i);
            if (is_op(d, ".") && prev(d) != kNone && t_[prev(d)].kind == Tok::ident)
                return primary_at(prev(d));
            return primary_at(i);
        }
        if (k.kind == Tok::rparen) {
            std::size_t o = matching_open(i);
            if (o == kNone)
                return {};
            std::size_t f = prev(o);
            if (f != kNone && t_[f].kind == Tok::ident && !is_keyword(t_[f]))
                return primary_at(f);
            return primary_at(o);
        }
        return {};
    }

    // The type of the tokens [b, e): one operand, or operands joined by one
    // kind of operator.
    Type expression_type(std::size_t b, std::size_t e) const
    {
        // Operands and operators have to alternate up to e. A comma, a keyword or an operator at
        // the end gives unknown and not invalid, so the parentheses around it still count as an
        // operand.
        std::size_t i = b < t_.size() && t_[b].kind == Tok::space ? next(b) : b;
        std::vector<Type> operands;
        std::vector<std::string> ops;
        while (i != kNone && i < e) {
            Span s = primary_at(i);
            if (s.type == Type::invalid || s.end > e)
                return Type::unknown;
            operands.push_back(s.type);
            std::size_t j = next(s.end - 1);
            if (j == kNone || j >= e)
                break;
            if (t_[j].kind != Tok::op)
                return Type::unknown;
            ops.push_back(t_[j].text);
            i = next(j);
        }
        if (operands.empty() || operands.size() != ops.size() + 1)
            return Type::unknown;
        if (ops.empty())
            return operands[0];
        // Joining gives text whatever is joined, so 5 & 6 is text. A + gives text only between
        // texts and a number only between numbers; 'a' + 5 fits neither and stays unknown, as does
        // a mix of || and +.
        bool all_join = true, all_text = true, all_number = true, all_arith = true;
        for (const std::string &o : ops) {
            all_join = all_join && (o == "||" || o == "&");
            all_arith = all_arith && (o == "+" || o == "-" || o == "*" || o == "/");
        }
        for (Type t : operands) {
            all_text = all_text && t == Type::text;
            all_number = all_number && t == Type::number;
        }
        bool all_plus = std::all_of(ops.begin(), ops.end(), [](const std::string &o) { return o == "+"; });
        if (all_join || (all_text && all_plus))
            return Type::text;
        if (all_arith && all_number)
            return Type::number;
        return Type::unknown;
    }

    // Looks at op tokens only, so an & inside a quoted text or name stays.
    void join_ampersands()
    {
        for (Token &k : t_)
            if (k.kind == Tok::op && k.text == "&")
                k.text = "||";
    }

    // Runs from left to right so that each + sees what became of the one before it. In 'a'+'b'+'c'
    // the first is already || when the second looks back past 'b', and both are changed. In
    // 1+'a'+'b' the first stays, so the second finds a + before 'a' and stays too.
    void join_text_plus()
    {
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (!is_op(i, "+"))
                continue;
            Span l = primary_ending_at(prev(i));
            Span r = primary_at(next(i));
            if (l.type != Type::text || r.type != Type::text)
                continue;
            // Only a sum of texts alone: not the right end of a product or
            // of a numeric sum, not the left end of a product.
            std::size_t before = prev(l.begin);
            std::size_t after = next(r.end - 1);
            if (is_op(before, "+") || is_op(before, "-") || is_op(before, "*") || is_op(before, "/") ||
                is_op(after, "*") || is_op(after, "/"))
                continue;
            t_[i].text = "||";
        }
    }

    // The operand left of token i, joined texts included.
    Span left_operand(std::size_t i) const
    {
        Span s = primary_ending_at(prev(i));
        if (s.type == Type::invalid)
            return s;
        // The comparison applies to the joined value, so the whole chain is needed. With A = '1'
        // and B = '02', A || B = 102 holds when the chain is cast, but casting B alone would join
        // 1 and 2 to 12.
        while (is_op(prev(s.begin), "||")) {
            Span more = primary_ending_at(prev(prev(s.begin)));
            if (more.type == Type::invalid)
                break;
            s.begin = more.begin;
            s.type = Type::text;
        }
        return s;
    }

    // The mirror of left_operand, for comparisons written as 102 = A || B.
    Span right_operand(std::size_t i) const
    {
        Span s = primary_at(next(i));
        if (s.type == Type::invalid)
            return s;
        while (is_op(next(s.end - 1), "||")) {
            Span more = primary_at(next(next(s.end - 1)));
            if (more.type == Type::invalid)
                break;
            s.end = more.end;
            s.type = Type::text;
        }
        return s;
    }

    // A number literal (with its sign) starting at token i.
    bool number_literal_at(std::size_t i) const
    {
        if (is_op(i, "-") || is_op(i, "+"))
            i = next(i);
        if (i == kNone || t_[i].kind != Tok::number)
            return false;
        // An operator behind the number means that it only begins a longer expression, as in A = 5
        // + N, and the comparison is then left as it is.
        std::size_t after = next(i);
        return !(is_op(after, "*") || is_op(after, "/") || is_op(after, "+") || is_op(after, "-") ||
                 is_op(after, "||"));
    }
    bool number_literal_ending_at(std::size_t i) const
    {
        if (i == kNone || t_[i].kind != Tok::number)
            return false;
        // Looks past one sign, so that in 2 * -5 = A the * is still found and 5 is not taken for
        // the whole left side.
        std::size_t before = prev(i);
        if (is_op(before, "-") || is_op(before, "+"))
            before = prev(before);
        return !(is_op(before, "*") || is_op(before, "/") || is_op(before, "+") || is_op(before, "-") ||
                 is_op(before, "||"));
    }

    // Writing into the fields of the first and last token keeps Span positions and match_ valid,
    // which new tokens would shift. The parentheses still balance when an operand is wrapped
    // twice, as A is in 1 = A = 2.
    void wrap_numeric(const Span &s)
    {
        t_[s.begin].before += "CAST(";
        t_[s.end - 1].after = " AS NUMERIC)" + t_[s.end - 1].after;
    }

    // SQLite would turn the number into text when it meets a TEXT column: with '05' in A, A = 5
    // compares '05' with '5' and fails. With the CAST it compares 5 with 5. Only a literal sets
    // this off; two columns of different types are left alone.
    void compare_text_with_numbers()
    {
        static const char *const comparisons[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">="};
        for (std::size_t i = 0; i < t_.size(); ++i) {
            bool cmp = false;
            for (const char *c : comparisons)
                cmp = cmp || is_op(i, c);
            if (!cmp)
                continue;
            Span l = left_operand(i);
            Span r = right_operand(i);
            if (l.type == Type::text && number_literal_at(next(i)))
                wrap_numeric(l);
            else if (r.type == Type::text && number_literal_ending_at(prev(i)))
                wrap_numeric(r);
        }
    }

    // SQLite divides integers as integers, so 5/2 is 2, while 5*1.0/2 is 2.5. As * and / have the
    // same rank and go from left to right, the dividend becomes a float before the division and no
    // parentheses are needed.
    void divide_in_floating_point()
    {
        for (Token &k : t_)
            if (k.kind == Tok::op && k.text == "/")
                k.text = "*1.0/";
    }

    // Drops the outer quotes and one of each doubled pair. Going byte by byte works because the
    // quote is never the second byte of a CP932 character.
    static std::string unquote(const std::string &lit)
    {
        std::string v;
        for (std::size_t i = 1; i + 1 < lit.size(); ++i) {
            v += lit[i];
            if (lit[i] == '\'')
                ++i;
        }
        return v;
    }
    // The P of a pattern P%, when the range test equals the Like: whole
    // characters, no wildcard or class, no single-byte letter (Like folds those).
    static bool range_prefix(const std::string &pattern, std::string *prefix)
    {
        // A lone % has no prefix to make a range from, and the end of this function reads the
        // prefix's last byte.
        if (pattern.size() < 2 || pattern.back() != '%')
            return false;
        std::string p = pattern.substr(0, pattern.size() - 1);
        const char *b = p.data(), *e = p.data() + p.size();
        for (const char *c = b; c < e;) {
            std::size_t n = qv::cp932_char_len(c, e);
            if (n == 1) {
                // A lead byte standing alone is half a character. A letter is refused because the
                // range compares bytes and would miss the other case that Like finds.
                unsigned char u = static_cast<unsigned char>(*c);
                if (*c == '%' || *c == '_' || *c == '[' || qv::cp932_is_lead(u) || (u >= 'A' && u <= 'Z') ||
                    (u >= 'a' && u <= 'z'))
                    return false;
            }
            c += n;
        }
        // The caller adds one to this byte for the upper bound, and 0xFF would wrap round to 0.
        if (static_cast<unsigned char>(p.back()) >= 0xFF)
            return false;
        *prefix = p;
        return true;
    }

    // An index on the column cannot serve a call such as Mid(A, 1), so calls are refused. Each
    // turn of the loop takes off one matching pair of parentheses, as in ((T.C)).
    bool plain_column(const Span &s) const
    {
        // A column, possibly qualified, possibly in parentheses.
        std::size_t b = s.begin, e = s.end - 1;
        while (t_[b].kind == Tok::lparen && t_[e].kind == Tok::rparen && matching_close(b) == e) {
            b = next(b);
            e = prev(e);
            if (b == kNone || e == kNone || b > e)
                return false;
        }
        if (t_[b].kind != Tok::ident || t_[e].kind != Tok::ident || is_keyword(t_[b]))
            return false;
        return b == e || (next(b) != kNone && is_op(next(b), ".") && next(next(b)) == e);
    }

    void prefix_like_as_range()
    {
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (!is_word(i, "LIKE"))
                continue;
            Span l = primary_ending_at(prev(i));
            std::size_t pat = next(i);
            // Not Like needs no case of its own: the word before LIKE is then the keyword NOT,
            // which is no operand, so the type is not text.
            if (l.type != Type::text || !plain_column(l) || pat == kNone || t_[pat].kind != Tok::string)
                continue;
            std::size_t before = prev(l.begin);
            std::size_t after = next(pat);
            // The neighbours have to show that the test is a whole condition. After NOT, or before
            // ESCAPE or ||, the LIKE stays as written.
            bool before_ok = before == kNone || t_[before].kind == Tok::lparen || t_[before].kind == Tok::comma ||
                             is_word(before, "AND") || is_word(before, "OR") || is_word(before, "WHERE") ||
                             is_word(before, "ON") || is_word(before, "HAVING");
            bool after_ok = after == kNone || t_[after].kind == Tok::rparen || t_[after].kind == Tok::comma ||
                            is_op(after, ";") || is_word(after, "AND") || is_word(after, "OR") ||
                            is_word(after, "ORDER") || is_word(after, "GROUP");
            std::string prefix;
            if (!before_ok || !after_ok || !range_prefix(unquote(t_[pat].text), &prefix))
                continue;
            std::string column;
            for (std::size_t j = l.begin; j < l.end; ++j) {
                column += t_[j].before + t_[j].text + t_[j].after;
                t_[j].text.clear();
                t_[j].before.clear();
                t_[j].after.clear();
            }
            std::string upper_bound = prefix;
            // '19%' gives A >= '19' AND A < '1:', as the colon follows 9 in byte order. Under
            // SQLite's default byte-wise comparison the texts in that range are just those that
            // start with 19.
            upper_bound.back() = static_cast<char>(static_cast<unsigned char>(upper_bound.back()) + 1);
            for (std::size_t j = l.end; j < i; ++j)
                t_[j].text.clear();
            for (std::size_t j = i + 1; j < pat; ++j)
                t_[j].text.clear();
            t_[i].text = "(" + column + " >= " + qv::sql_literal(prefix) + " AND " + column + " < " +
                         qv::sql_literal(upper_bound) + ")";
            t_[pat].text.clear();
        }
    }
};

} // namespace

// Nothing is kept between calls, and an empty statement gives an empty text. Adapt a statement
// once: a second time would add another *1.0 to each division.
std::string adapt_access_sql(std::string_view sql) { return Rewriter(sql).run(); }

} // namespace qv::store
