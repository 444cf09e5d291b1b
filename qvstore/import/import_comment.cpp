// Comment import (kind 13): per runner a comment into QVKKCOM and a memo into
// QVJCOM, each by the make-date rule on its own; blank texts are not stored.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/comment.h"

#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kCommentTexts{"コメント情報処理中..追加(%s)", "コメント情報処理中..置換(%s)",
                                     "コメント情報処理中..SKIP(%s)"};

using layout::Comment;

// One of the two tables: RACECD, UMACD, the text column and MKDATE.
class CommentTable {
public:
    bool prepare(const char *table, const qv::Field &column)
    {
        racecd_ = p_.add_text("RACECD", qv::RaceCode::kSize);
        umacd_ = p_.add_text("UMACD", Comment::UMACD.width);
        text_ = p_.add_text(std::string(column.name), column.width);
        mkdate_ = p_.add_int("MKDATE");
        p_.finish();
        return table_.prepare(p_, table, {"RACECD", "UMACD"});
    }

    // Stores the text of the record's runner by the make-date rule; false on
    // failure (1010 probe, 1008 insert, 1009 update).
    bool write(qv::ConstRecord rec, std::string_view text, Outcome &out)
    {
        race_code(key_of<Comment>(rec), p_.text(racecd_));
        p_.set_text(umacd_, rec.terminated(Comment::UMACD));
        const int incoming = rec.number(Comment::MKDATE);
        if (!table_.decide(incoming, out))
            return false;
        p_.set_text(text_, text);
        p_.integer(mkdate_) = incoming;
        return table_.write(out, QVB_ERR_INSERT, QVB_ERR_UPDATE);
    }

private:
    Params p_;
    KeyedTable table_;
    int racecd_ = 0, umacd_ = 0, text_ = 0, mkdate_ = 0;
};

bool run_comments(FileImport &f)
{
    CommentTable comments, memos;
    if (!comments.prepare("QVKKCOM", Comment::KKCOM) || !memos.prepare("QVJCOM", Comment::JCOM))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        // The outcome reported is this record's own: its comment's, else its
        // memo's; a record with neither text is reported as kept.
        Outcome comment = Outcome::Kept, memo = Outcome::Kept;
        std::string_view text = trimmed(rec, Comment::KKCOM);
        const bool has_comment = !text.empty();
        if (has_comment && !comments.write(rec, text, comment))
            return false;
        text = trimmed(rec, Comment::JCOM);
        if (!text.empty() && !memos.write(rec, text, memo))
            return false;
        // "2003年３回中山６日11Ｒ - <horse name>", trailing blanks cut.
        report_record(f, i, kCommentTexts.of(has_comment ? comment : memo), [&] {
            return race_horse_desc(key_of<Comment>(rec).data(), rec.terminated(Comment::BAMEI), desc);
        });
        f.race_added(key_of<Comment>(rec));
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
