// Pedigree import (kind 6): the horse's sire and dam into QVPHORSE and its
// fourteen ancestors into QVPED, each row keyed by the ancestor's own code
// and linked to its parents, and kept from the nearest generation that wrote
// it (SEDCD).
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/pedigree.h"
#include "qvstore/import/import_name_list.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace qv::store::imp {

namespace {

namespace pd = layout::pedigree;

constexpr OutcomeTexts kPedigreeTexts{"血統情報処理..追加(%s)", "血統情報処理..置換(%s)", "血統情報処理..SKIP(%s)"};

constexpr int kMkdate = layout::offset_of(layout::kPedigree, "MKDATE");
constexpr int kCodeWidth = 7;

// Field offsets inside an entry (the generation-1 entry holds them all).
const layout::Field &entry_field(std::string_view name) { return *layout::find_field(layout::kParentFields, name); }

// The code of entry e as it stands in the record (blanks kept).
const char *entry_code(const char *rec, int e) { return rec + pd::entry_offset(e) + entry_field("UMACD").off; }

// The rank rule decides between generations; between rows of one rank the
// make dates do: an older record keeps the stored row, an equal or newer one
// writes it. An ancestor met again in the same file is not asked about: its
// pedigree's root was decided (and asked) already.
int ancestor_make_date_rule(int incoming, int stored) { return incoming >= stored ? 1 : 0; }

class PedigreeRows {
public:
    bool prepare()
    {
        code_ = p_.add_text("UMACD", kCodeWidth);
        sedcd_ = p_.add_text("SEDCD", 1);
        kbamei_ = p_.add_text("KBAMEI", entry_field("KBAMEI").width);
        ebamei_ = p_.add_text("EBAMEI", entry_field("EBAMEI").width, true);
        yunyuf_ = p_.add_text("YUNYUF", 1);
        seinen_ = p_.add_int("SEINEN");
        keirocd_ = p_.add_text("KEIROCD", 2, true);
        bkesycd_ = p_.add_text("BKESYCD", 2, true);
        fcode_ = p_.add_text("FCODE", kCodeWidth, true);
        mcode_ = p_.add_text("MCODE", kCodeWidth, true);
        mkdate_ = p_.add_int("MKDATE");
        p_.finish();
        return insert_.prepare(p_.insert_sql("QVPED")) && p_.bind_insert(insert_.get()) &&
               stored_.prepare(p_, "QVPED", {"UMACD"});
    }

    // Writes entry e of the record unless its code is blank or a nearer
    // generation (or a newer record) wrote the row. False on failure.
    bool write(const char *rec, int e, int mkdate)
    {
        const char *entry = rec + pd::entry_offset(e);
        // An unknown ancestor (a blank code) gets no row shared by every
        // blank code; a damaged code no row under a code no horse has.
        if (!qv::digits_at(entry_code(rec, e), kCodeWidth))
            return true;
        const int gen = pd::generation(e);
        p_.clear();
        auto copy = [&](int slot, const char *field_name, bool trim) {
            const layout::Field &f = entry_field(field_name);
            std::string v = trim ? trimmed_field(entry, f.off, f.width) : text_field(entry, f.off, f.width);
            std::memcpy(p_.text(slot), v.c_str(), v.size() + 1);
        };
        copy(code_, "UMACD", false);
        copy(kbamei_, "KBAMEI", true);
        copy(yunyuf_, "YUNYUF", false);
        std::memcpy(p_.text(sedcd_), gen == 1 ? "1" : gen == 2 ? "2" : "3", 2);
        if (gen == 1) {
            copy(ebamei_, "EBAMEI", true);
            copy(keirocd_, "KEIROCD", false);
            copy(bkesycd_, "BKESYCD", false);
            const layout::Field &seinen = entry_field("SEINEN");
            p_.integer(seinen_) = field_int(entry, seinen.off, seinen.width);
        } else {
            // Grandparents and great-grandparents carry name and origin only.
            p_.null_when_empty(ebamei_);
            p_.null_when_empty(keirocd_);
            p_.null_when_empty(bkesycd_);
        }
        if (gen < 3) {
            std::string sire = text_field(entry_code(rec, pd::sire_of(e)), 0, kCodeWidth);
            std::string dam = text_field(entry_code(rec, pd::dam_of(e)), 0, kCodeWidth);
            std::memcpy(p_.text(fcode_), sire.c_str(), sire.size() + 1);
            std::memcpy(p_.text(mcode_), dam.c_str(), dam.size() + 1);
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
    const int umacd = root.add_text("UMACD", kCodeWidth);
    const int fcode = root.add_text("FCODE", kCodeWidth);
    const int mcode = root.add_text("MCODE", kCodeWidth);
    const int mkdate = root.add_int("MKDATE");
    root.finish();
    KeyedTable roots;
    PedigreeRows rows;
    if (!roots.prepare(root, "QVPHORSE", {"UMACD"}) || !rows.prepare())
        return false;
    const layout::Field &name = *layout::find_field(layout::kPedigree, "bamei");

    return each_record(f, [&](const char *rec, int i) {
        auto put = [&](int slot, const char *code) {
            std::string v = text_field(code, 0, kCodeWidth);
            std::memcpy(root.text(slot), v.c_str(), v.size() + 1);
        };
        put(umacd, rec);
        put(fcode, entry_code(rec, 0));
        put(mcode, entry_code(rec, 1));
        const int incoming = field_int(rec, kMkdate, 8);
        root.integer(mkdate) = incoming;
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!roots.refresh(&refreshed) || (!refreshed && !roots.decide(incoming, o)))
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
        report_record(f, i, kPedigreeTexts.of(o), [&] { return trimmed_field(rec, name.off, name.width); });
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
