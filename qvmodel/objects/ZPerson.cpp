// ZPerson: what the jockey and the stable objects share: the texts of the
// record's person fields, this year's prizes and placings and those of all
// years, and the runs of a period.
#include "qvmodel/objects/ZPerson.h"

#include "qvmodel/objects/ZPersonList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

ZPerson::ZPerson(ZHorseDB *database, int watchkind, void *(*lookup)(const char *, const char *, const char *))
    : ZEntity(database, watchkind), lookup_(lookup)
{}

ZPerson::~ZPerson() = default;

void ZPerson::set(const ZPersonList &row, qv::ConstRecord r, qv::Field added, qv::Field jumpadded, qv::Field made)
{
    code = row.getcode();
    name = row.getname();
    kana = row.getkana();
    bool born = row.getage() > 0;
    age = born ? qv::format("%d歳", row.getage()) : "";
    birthday = born ? row.getbirthday() : "";
    firstyear = row.getfirstyear();
    // The year's figures of a record made in an earlier year are not this year's.
    bool this_year = r.number(made) / 10000 == qv::today() / 10000;
    auto yen = [&](int thousands) { return ZUtil::getyen(this_year ? static_cast<unsigned>(thousands) : 0u, 1000); };
    prize = yen(row.gethhrplizenum());
    addedprize = yen(r.number(added));
    jumpprize = yen(row.gethsrplizenum());
    jumpaddedprize = yen(r.number(jumpadded));
    yearflat = row.gethnh();
    yearjumps = row.gethns();
    careerflat = row.getrnh();
    careerjumps = row.getrns();
    yearwin = row.getwin1ph();
    yearrentai = row.getwin2ph();
    yearfukusho = row.getwin3ph();
    careerwin = row.getwin1pr();
    careerrentai = row.getwin2pr();
    careerfukusho = row.getwin3pr();
    setcode(code);
}

int ZPerson::searchrace(int mode, int n) { return searchperiod(lookup_, 5, mode, n); }
