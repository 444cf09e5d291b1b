// The scratch and jockey-change dialog's entries: built from the runners or
// read from the stored manual changes, edited by the boxes, 騎手 and 設定,
// and stored on OK.
#include "qvdesk/scratch_entries.h"

#include "qvmodel/objects/ZDenma.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv::desk {

namespace {

using tn = qv::base::rec::denmatnrec;
using jk = qv::base::rec::jockeyrec;

// A blank entry ending with its line end.
ManualEntry blank_entry()
{
    ManualEntry e;
    e.fill(' ');
    qv::Record(e.data()).assign(tn::CRLF, "\r\n");
    return e;
}

std::string two_digits(int n)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The allowance in tenths of a kilogram of an apprentice code ('1' to '3').
int allowance(char code) { return code >= '1' && code <= '3' ? 10 * (code - '0') : 0; }

} // namespace

ScratchEntries::ScratchEntries(ZDenma &card) : card_(card), edited_(blank_entry())
{
    const int n = std::min(card.gethorsecount(), kMaxRows);
    work_.assign(static_cast<std::size_t>(std::max(n, 0)), blank_entry());
    for (int c = 0; c < n; ++c) {
        ZRaceHorse *h = card.horse(c);
        qv::Block stored(h ? get_denmatn2code(h->racecode.c_str(), "", two_digits(c + 1).c_str()) : nullptr);
        if (stored && get_rec_size(stored.get()) >= 1)
            std::memcpy(work_[static_cast<std::size_t>(c)].data(), stored.get(), tn::kSize);
        else
            build(c);
    }
}

void ScratchEntries::build(int row)
{
    ManualEntry &e = work_.at(static_cast<std::size_t>(row));
    e = blank_entry();
    ZRaceHorse *h = card_.horse(row);
    if (!h)
        return;
    qv::Record r(e.data());
    r.assign(tn::RACECD, h->racecode);
    r.assign(tn::UMABAN, two_digits(h->umaban));
    r.put_byte(tn::WAKBAN, static_cast<char>('0' + h->waku % 10));
    r.put_byte(tn::CHANGED, '0');
    char w[16];
    std::snprintf(w, sizeof w, "%03d", static_cast<int>(h->kinryo));
    r.assign(tn::KINRYO, w);
    r.put(tn::BKISYCD, h->jockeycode);
    r.put(tn::KISYU, h->jockeyname);
    r.put(tn::BKISYU, h->jockeyshort);
    r.put_byte(tn::TOUZAI, h->touzai);
    r.put(tn::KISYOZOK, h->jockeyaffiliation);
    r.put(tn::BKKYUSCD, h->jockeystable);
    r.put_byte(tn::MINARAI, h->minarai);
    r.put_byte(tn::KAWARIF, static_cast<char>('0' + h->jockeychange % 10));
    r.put_byte(tn::MARK, h->mark ? static_cast<char>(h->mark + 47) : ' ');
}

ScratchTicks ScratchEntries::load(int row)
{
    if (row < 0 || row >= rows())
        return tick(false, false);
    if (qv::ConstRecord(work_[static_cast<std::size_t>(row)].data()).blank(tn::RACECD))
        build(row);
    edited_ = work_[static_cast<std::size_t>(row)];
    const qv::ConstRecord e(edited_.data());
    bool scratch = false, change = false;
    if (e.byte(tn::CHANGED) != '0') {
        scratch = e.byte(tn::NEW_MARK) == '9';
        change = !scratch;
    }
    return tick(scratch, change);
}

ScratchTicks ScratchEntries::tick(bool scratch, bool change) const
{
    ScratchTicks t;
    t.scratch = scratch;
    t.change = change && !scratch;
    t.jockey_enabled = t.change;
    const qv::ConstRecord e(edited_.data());
    t.jockey = t.change ? e.text(tn::NEW_KISYU) : e.text(tn::KISYU);
    return t;
}

void ScratchEntries::choose_jockey(const char *jockey)
{
    if (!jockey)
        return;
    const qv::ConstRecord j(jockey);
    qv::Record e(edited_.data());
    e.copy(tn::NEW_BKISYCD, j, jk::BKISYCD);
    e.copy(tn::NEW_KISYU, j, jk::KISYU);
    e.copy(tn::NEW_BKISYU, j, jk::BKISYU);
    e.copy(tn::NEW_TOUZAI, j, jk::TOUZAI);
    e.copy(tn::NEW_KISYOZOK, j, jk::KISYOZOK);
    e.copy(tn::NEW_BKKYUSCD, j, jk::BKKYUSCD);
    e.copy(tn::NEW_MINARAI, j, jk::MINARAI);
    e.put_byte(tn::CHANGED, '1');
    int w = e.number(tn::KINRYO);
    // Allowances only count in an ordinary race.
    if (card_.ipntok == '0')
        w = w + allowance(e.byte(tn::MINARAI)) - allowance(j.byte(jk::MINARAI));
    char b[16];
    std::snprintf(b, sizeof b, "%03d", std::clamp(w, 0, 999));
    e.assign(tn::NEW_KINRYO, b);
}

void ScratchEntries::set(int row, bool scratch, bool change)
{
    if (row < 0 || row >= rows())
        return;
    ManualEntry &w = work_[static_cast<std::size_t>(row)];
    qv::Record r(w.data());
    if (!scratch && !change) {
        r.put_byte(tn::CHANGED, '0');
        return;
    }
    r.put_byte(tn::CHANGED, '1');
    if (scratch) {
        // The published values stand, marked scratched.
        std::memmove(w.data() + tn::NEW_KINRYO.off, w.data() + tn::KINRYO.off,
                     static_cast<std::size_t>(tn::MARK.off - tn::KINRYO.off));
        r.put_byte(tn::NEW_MARK, '9');
        return;
    }
    // The new jockey's values as 騎手 wrote them, the new apprentice code with
    // them so that a stored change says whose allowance its weight holds.
    std::memcpy(w.data() + tn::NEW_KINRYO.off, edited_.data() + tn::NEW_KINRYO.off,
                static_cast<std::size_t>(tn::NEW_KAWARIF.off - tn::NEW_KINRYO.off));
    r.put_byte(tn::NEW_KAWARIF, '1');
    r.put_byte(tn::NEW_MARK, r.byte(tn::MARK));
}

int ScratchEntries::store()
{
    bool ok = true;
    for (const ManualEntry &w : work_) {
        if (set_denmatn_ex(w.data(), qv::ConstRecord(w.data()).byte(tn::CHANGED) == '0' ? 1 : 0) != 0) {
            ok = false;
            break;
        }
    }
    if (ok && write_denmatn2disk() == 0)
        return 0;
    // The list in memory may hold part of this store: read it back from the
    // file, which was not touched, so the card shows what is stored.
    init_denmatn();
    return -1;
}

} // namespace qv::desk
