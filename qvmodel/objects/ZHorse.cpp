// ZHorse: one horse with its profile texts, its career and its pedigree.
#include "qvmodel/objects/ZHorse.h"

#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

namespace {

using hr = qv::base::rec::qvbumarec;
using namespace qv::model;

// Turns one horse record into ready-made display texts, then loads the career and the pedigree on
// request by the horse's code. Both constructors end in set, which formats most fields through a
// temporary ZHorseList and finishes by passing the code to the base class. The rates arrive here
// in tenths of a percent, so 300 is shown as 30.0.
std::string percent(int tenths) { return qv::format("%5.1f％", tenths / 10.0); }

} // namespace

ZHorse::ZHorse(ZHorseDB *database, const ZHorseList *row) : ZEntity(database, 1)
{
    if (row && row->getrecord())
        set(row->getrecord()->bytes);
}

ZHorse::ZHorse(ZHorseDB *database, const char *horsecode) : ZEntity(database, 1)
{
    qv::Block held;
    // The block stays in scope until set has copied the texts out of the record. A null code skips
    // the lookup and leaves the texts empty.
    if (const char *r = horsecode ? first_record<hr>(db, get_uma2code(horsecode), held) : nullptr)
        set(r);
}

ZHorse::~ZHorse() = default;

void ZHorse::set(const char *bytes)
{
    // The texts are made once; the record is not kept.
    ZHorseList row(db, reinterpret_cast<const _tagQVBUMAREC *>(bytes));
    qv::ConstRecord r(bytes);
    code = r.text(hr::UMACD);
    name = row.getname();
    mark = row.getumakigou();
    sex = row.getseibetustring();
    // A blank field gives an empty text instead of a number followed by the unit; the birthday
    // below is treated the same way.
    age = r.blank(hr::NENREI) ? "" : qv::format("%d歳", row.getage());
    birthday = r.blank(hr::SEINEN) ? "" : row.getbirthday() + "生";
    color = row.getcolor();
    stablecode = r.text(hr::BKYUSCD);
    stablename = r.text(hr::KYUSYA);
    std::string place = ZUtil::getstableplace(r.byte(hr::RTMKMM), r.at(hr::KYSYOZOK), false);
    affiliation = place.empty() ? "" : "(" + place + ")";
    owner = row.getowner();
    breedingplace = row.getsanchi();
    breeder = row.getseisansya();
    sirecode = r.text(hr::SYUBOCD);
    sirename = row.getfather();
    char distance = r.byte(hr::TKYO);
    aptitude = distance == '1' ? "(短)" : distance == '2' ? "(中)" : distance == '3' ? "(長)" : "";
    dam = row.getmother();
    damsire = row.getmothers_father();
    damdam = row.getmothers_mother();
    prize = row.getrplize();
    earned = row.getaplize();
    jumpprize = row.getsrplize();
    jumpearned = row.getsaplize();
    addedprize = row.getaddplize();
    record = row.getchakudosu();
    // One set of counts feeds all three rates: a record of 3-2-1-4 is 10 runs, so 30.0, 50.0 and
    // 60.0 percent for the first one, two and three places.
    Counts c = counts_at(r.at(hr::TTOTAL), 2);
    winrate = percent(placed_rate_num(c, 1));
    rentairate = percent(placed_rate_num(c, 2));
    fukushorate = percent(placed_rate_num(c, 3));
    skill_ho = row.getskill_ho();
    skill_hd = row.getskill_hd();
    skill_so = row.getskill_so();
    skill_sd = row.getskill_sd();
    // The base class keeps its own copy of the code for the watch list, so changing the public
    // member later does not reach it.
    setcode(code);
}

int ZHorse::searchrace()
{
    // A horse that was not found has no runs and returns 0, so -1 is left to mean a failed lookup.
    if (code.empty()) {
        clearruns();
        return 0;
    }
    return setruns(get_uma_race2code(code.c_str()));
}

ZBlood *ZHorse::pedigree()
{
    if (!pedigree_looked_up_ && !code.empty()) {
        // Set before the lookup, so a horse without a pedigree is not looked up again and keeps
        // giving null.
        pedigree_looked_up_ = true;
        qv::Block held;
        if (const char *r = first_record<qv::base::rec::pedrec>(db, get_ped2code(code.c_str()), held))
            pedigree_ = std::make_unique<ZBlood>(db, reinterpret_cast<const _tagPEDREC *>(r));
    }
    return pedigree_.get();
}
