// Pedigree import (kind 6): the horse's sire and dam into QVPHORSE and its
// fourteen ancestors into QVPED, each row keyed by the ancestor's own code
// and linked to its parents, and kept from the nearest generation that wrote
// it (SEDCD).
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/pedigree.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace qv::store::imp {

namespace {

namespace pd = layout::pedigree;

constexpr OutcomeTexts kPedigreeTexts{"血統情報処理..追加(%s)", "血統情報処理..置換(%s)", "血統情報処理..SKIP(%s)"};

using layout::Ancestor;
using layout::Parent;
using layout::Pedigree;

// The code of entry e as it stands in the record (blanks kept, up to a zero byte).
std::string_view entry_code(qv::ConstRecord rec, int e) { return pd::entry(rec, e).terminated(Ancestor::UMACD); }

// The rank rule decides between generations; between rows of one rank the
// make dates do: an older record keeps the stored row, an equal or newer one
// writes it. An ancestor met again in the same file is not asked about: its
// pedigree's root was decided (and asked) already.
int ancestor_make_date_rule(int incoming, int stored) { return incoming >= stored ? 1 : 0; }

class PedigreeRows {
public:
    bool prepare()
    {
        code_ = p_.add_text("UMACD", Ancestor::UMACD.width);
        sedcd_ = p_.add_text("SEDCD", 1);
        kbamei_ = p_.add_text("KBAMEI", Ancestor::KBAMEI.width);
        ebamei_ = p_.add_text("EBAMEI", Parent::EBAMEI.width, true);
        yunyuf_ = p_.add_text("YUNYUF", Ancestor::YUNYUF.width);
        seinen_ = p_.add_int("SEINEN");
        keirocd_ = p_.add_text("KEIROCD", Parent::KEIROCD.width, true);
        bkesycd_ = p_.add_text("BKESYCD", Parent::BKESYCD.width, true);
        fcode_ = p_.add_text("FCODE", Ancestor::UMACD.width, true);
        mcode_ = p_.add_text("MCODE", Ancestor::UMACD.width, true);
        mkdate_ = p_.add_int("MKDATE");
        p_.finish();
        return insert_.prepare(p_.insert_sql("QVPED")) && p_.bind_insert(insert_.get()) &&
               stored_.prepare(p_, "QVPED", {"UMACD"});
    }

    // Writes entry e of the record unless its code is blank or a nearer
    // generation (or a newer record) wrote the row. False on failure.
    bool write(qv::ConstRecord rec, int e, int mkdate)
    {
        const qv::ConstRecord entry = pd::entry(rec, e);
        // An unknown ancestor (a blank code) gets no row shared by every
        // blank code; a damaged code no row under a code no horse has.
        if (!entry.digits(Ancestor::UMACD))
            return true;
        const int gen = pd::generation(e);
        p_.clear();
        p_.set_text(code_, entry.terminated(Ancestor::UMACD));
        p_.set_text(kbamei_, trimmed(entry, Ancestor::KBAMEI));
        p_.set_text(yunyuf_, entry.terminated(Ancestor::YUNYUF));
        std::memcpy(p_.text(sedcd_), gen == 1 ? "1" : gen == 2 ? "2" : "3", 2);
        if (gen == 1) {
            p_.set_text(ebamei_, trimmed(entry, Parent::EBAMEI));
            p_.set_text(keirocd_, entry.terminated(Parent::KEIROCD));
            p_.set_text(bkesycd_, entry.terminated(Parent::BKESYCD));
            p_.integer(seinen_) = entry.number(Parent::SEINEN);
        } else {
            // Grandparents and great-grandparents carry name and origin only.
            p_.null_when_empty(ebamei_);
            p_.null_when_empty(keirocd_);
            p_.null_when_empty(bkesycd_);
        }
        if (gen < 3) {
            p_.set_text(fcode_, entry_code(rec, pd::sire_of(e)));
            p_.set_text(mcode_, entry_code(rec, pd::dam_of(e)));
        } else {
            p_.null_when_empty(fcode_);
            p_.null_when_empty(mcode_);
        }
        p_.integer(mkdate_) = mkdate;

        // A row this file has met already is decided from memory: the file
        // alone writes the table until it ends.
        std::string key(p_.text(code_));
        int r;
        auto seen = known_.find(key);
        if (seen != known_.end()) {
            r = pedigree_decision(gen, seen->second.rank, ancestor_make_date_rule, mkdate, seen->second.mkdate);
        } else if (int refreshed = stored_.refresh_make_date(); refreshed != 0) {
            // Filed again as it stands, from the same generation: the make date alone.
            if (refreshed == DB_FAIL)
                return FileImport::fail(QVB_ERR_UPDATE);
            known_[key] = {gen, mkdate};
            return true;
        } else {
            int found = stored_.find();
            if (found == DB_FAIL)
                return FileImport::fail(QVB_ERR_PROBE);
            r = 2;
            if (found == DB_ROW) {
                const int rank = static_cast<int>(std::strtol(std::string(stored_.text(sedcd_)).c_str(), nullptr, 10));
                const int stored_mkdate = stored_.integer(mkdate_);
                r = pedigree_decision(gen, rank, ancestor_make_date_rule, mkdate, stored_mkdate);
                if (r == 0) { // kept: remember the stored row as it is
                    stored_.release();
                    known_[key] = {rank, stored_mkdate};
                }
            }
        }
        if (r == 2 && stored_.insert(insert_) != DB_OK)
            return FileImport::fail(QVB_ERR_INSERT);
        if (r == 1 && !stored_.write_changed(QVB_ERR_UPDATE))
            return false;
        if (r != 0)
            known_[key] = {gen, mkdate};
        return true;
    }

private:
    Params p_;
    int code_ = 0, sedcd_ = 0, kbamei_ = 0, ebamei_ = 0, yunyuf_ = 0, seinen_ = 0, keirocd_ = 0, bkesycd_ = 0,
        fcode_ = 0, mcode_ = 0, mkdate_ = 0;
    Statement insert_;
    StoredRow stored_;
    struct Stored {
        int rank, mkdate; // SEDCD as a number, MKDATE
    };
    std::unordered_map<std::string, Stored> known_;
};

bool run_pedigrees(FileImport &f)
{
    Params root;
    const int umacd = root.add_text("UMACD", Pedigree::UMACD.width);
    const int fcode = root.add_text("FCODE", Ancestor::UMACD.width);
    const int mcode = root.add_text("MCODE", Ancestor::UMACD.width);
    const int mkdate = root.add_int("MKDATE");
    root.finish();
    KeyedTable roots;
    PedigreeRows rows;
    if (!roots.prepare(root, "QVPHORSE", {"UMACD"}) || !rows.prepare())
        return false;

    return each_record(f, [&](qv::ConstRecord rec, int i) {
        root.set_text(umacd, rec.terminated(Pedigree::UMACD));
        root.set_text(fcode, entry_code(rec, 0));
        root.set_text(mcode, entry_code(rec, 1));
        const int incoming = rec.number(Pedigree::MKDATE);
        root.integer(mkdate) = incoming;
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!roots.refresh_or_decide(incoming, &refreshed, o))
            return false;
        if (o != Outcome::Kept) {
            if (!refreshed && !roots.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
            // Nearest generation first, so that a later entry of the same
            // record sees what an earlier one wrote.
            for (int e = 0; e < pd::kEntries; ++e)
                if (!rows.write(rec, e, incoming))
                    return false;
        }
        report_record(f, i, kPedigreeTexts.of(o), [&] { return trimmed(rec, Pedigree::BAMEI); });
        return true;
    });
}

} // namespace

int pedigree_decision(int type, int k, int (*decide)(int, int), int incoming, int stored)
{
    auto by_date = [&] { return decide ? decide(incoming, stored) : -1; };
    switch (type) {
    case 1: return k != 1 ? 1 : by_date();
    case 2:
        if (k == 1)
            return 0;
        return k == 2 ? by_date() : 1;
    case 3: return k < 3 ? 0 : by_date();
    default: return -1;
    }
}

int pedigree_probe_prepared(QVHSTMT h, int incoming, int type, const char *stored_first, const int *stored_mkdate,
                            int (*decide)(int, int))
{
    if (type < 1 || type > 3)
        return -1;
    int r = db_execute_fetch(h);
    if (r == DB_FAIL)
        return -1;
    if (r == DB_DONE)
        return 2;
    int k = stored_first ? static_cast<int>(std::strtol(stored_first, nullptr, 10)) : 0;
    return pedigree_decision(type, k, decide, incoming, stored_mkdate ? *stored_mkdate : 0);
}

int pedigree_probe_where(const char *condition, int incoming, int type, int (*decide)(int, int))
{
    if (!condition || type < 1 || type > 3)
        return -1;
    std::string sql = std::string("Select SEDCD,MKDATE from QVPED where ") + condition;
    QVHSTMT h = nullptr;
    if (db_prepare(&h, sql.c_str()) != 0)
        return -1;
    char first[2] = "";
    int mkdate = 0;
    db_bind_text_column(h, 1, first, sizeof first, nullptr);
    db_bind_int_column(h, 2, &mkdate, nullptr);
    int r = pedigree_probe_prepared(h, incoming, type, first, &mkdate, decide);
    db_drop_statement(&h);
    return r == 2 ? -1 : r;
}

int import_pedigree_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_PEDIGREE, run_pedigrees);
}

} // namespace qv::store::imp
