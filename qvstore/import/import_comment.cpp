// Comment import (kind 13): per runner a comment into QVKKCOM and a memo into
// QVJCOM, each by the make-date rule on its own; blank texts are not stored.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/comment.h"
#include "qvstore/import/import_name_list.h"

#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kCommentTexts{"コメント情報処理中..追加(%s)", "コメント情報処理中..置換(%s)",
                                     "コメント情報処理中..SKIP(%s)"};

const layout::Field &field(std::string_view name) { return *layout::find_field(layout::kComment, name); }

// One of the two tables: RACECD, UMACD, the text column and MKDATE.
class CommentTable {
public:
    bool prepare(const char *table, const char *column)
    {
        racecd_ = p_.add_text("RACECD", layout::race_key::kRacecdSize);
        umacd_ = p_.add_text("UMACD", field("UMACD").width);
        text_ = p_.add_text(column, field(column).width);
        mkdate_ = p_.add_int("MKDATE");
        p_.finish();
        return table_.prepare(p_, table, {"RACECD", "UMACD"});
    }

    // Stores the text of the record's runner by the make-date rule; false on
    // failure (1010 probe, 1008 insert, 1009 update).
    bool write(const char *rec, const std::string &text, Outcome &out)
    {
        race_code(rec, p_.text(racecd_));
        std::string umacd = text_field(rec, field("UMACD").off, field("UMACD").width);
        std::memcpy(p_.text(umacd_), umacd.c_str(), umacd.size() + 1);
        const int incoming = field_int(rec, field("MKDATE").off, field("MKDATE").width);
        if (!table_.decide(incoming, out))
            return false;
        std::memcpy(p_.text(text_), text.c_str(), text.size() + 1);
        p_.integer(mkdate_) = incoming;
        return table_.write(out, QVB_ERR_INSERT, QVB_ERR_UPDATE);
    }

private:
    Params p_;
    KeyedTable table_;
    int racecd_ = 0, umacd_ = 0, text_ = 0, mkdate_ = 0;
};

// "2003年３回中山６日11Ｒ - <horse name>", trailing blanks cut.
char *comment_desc(const char *rec, char *buffer)
{
    race_desc(rec, buffer);
    std::size_t n = std::strlen(buffer);
    const layout::Field &name = field("bamei");
    std::snprintf(buffer + n, kDescText - n, " - %.*s", name.width, rec + name.off);
    del_tspace(buffer);
    return buffer;
}

bool run_comments(FileImport &f)
{
    CommentTable comments, memos;
    if (!comments.prepare("QVKKCOM", "KKCOM") || !memos.prepare("QVJCOM", "JCOM"))
        return false;
    const layout::Field &kkcom = field("KKCOM"), &jcom = field("JCOM");

    char desc[kDescText];
    return each_record(f, [&](const char *rec, int i) {
        // The outcome reported is this record's own: its comment's, else its
        // memo's; a record with neither text is reported as kept.
        Outcome comment = Outcome::Kept, memo = Outcome::Kept;
        std::string text = trimmed_field(rec, kkcom.off, kkcom.width);
        const bool has_comment = !text.empty();
        if (has_comment && !comments.write(rec, text, comment))
            return false;
        text = trimmed_field(rec, jcom.off, jcom.width);
        if (!text.empty() && !memos.write(rec, text, memo))
            return false;
        report_record(f, i, kCommentTexts.of(has_comment ? comment : memo), [&] { return comment_desc(rec, desc); });
        f.race_added(rec);
        return true;
    });
}

} // namespace

int import_comment_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_COMMENT, run_comments);
}

} // namespace qv::store::imp
