// ZPersonList: what the jockey and the stable rows share.
#include "qvmodel/objects/ZPersonList.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

using namespace qv::model;

// Reads the person fields of one record on demand: each getter wraps rec_ anew and takes its field
// from the table in fields_, so one class serves records laid out differently. Only the two
// addresses are kept, so the field table must outlive the row just as the record block must.
ZPersonList::ZPersonList(ZHorseDB *database, const char *record, const PersonFields &fields)
    : ZList(database), rec_(record), fields_(&fields)
{}

// Adds the jumps counts to the flat ones, so the rates cover both. The year's fields are read with
// width 3 and those of all years with width 5, the same pairs as in gethnh() to getrns(); field
// and width have to change together.
Counts ZPersonList::counts(bool year) const
{
    qv::ConstRecord r(rec_);
    Counts c = counts_at(r.at(year ? fields_->TOTAL : fields_->RTOTAL), year ? 3 : 5);
    c += counts_at(r.at(year ? fields_->HTOTAL : fields_->HRTOTAL), year ? 3 : 5);
    return c;
}

std::string ZPersonList::getcode() const { return std::string(qv::ConstRecord(rec_).bytes(fields_->CODE)); }
std::string ZPersonList::getname() const { return qv::ConstRecord(rec_).text(fields_->NAME); }
std::string ZPersonList::getkana() const { return qv::ConstRecord(rec_).text(fields_->KANA); }

int ZPersonList::getage() const
{
    // The birthday is a yyyymmdd number: 19670105 splits into 1967, 1 and 5. Without one the age
    // is 0, which ZPerson::set takes as the sign to leave age and birthday empty.
    int born = qv::ConstRecord(rec_).number(fields_->SENEGAHI);
    return born > 0 ? get_current_age(born / 10000, born / 100 % 100, born % 100) : 0;
}

std::string ZPersonList::getbirthday() const { return ZUtil::getdate(qv::ConstRecord(rec_).at(fields_->SENEGAHI)); }

std::string ZPersonList::getshozokustring() const
{
    // Any code other than '1' and '2', a blank included, counts as 招待.
    char c = qv::ConstRecord(rec_).at(fields_->TOUZAI)[0];
    return c == '1' ? "関西" : c == '2' ? "関東" : "招待";
}

std::string ZPersonList::getfirstyear() const
{
    return qv::format("%d年", qv::ConstRecord(rec_).number(fields_->HATUMEN));
}

// The field holds thousands of yen, so 1234 stands for 1,234,000 yen. The make date is not looked
// at here; ZPerson::set does that on the number.
std::string ZPersonList::gethhrplize() const { return ZUtil::getyen(static_cast<unsigned>(gethhrplizenum()), 1000); }
int ZPersonList::gethhrplizenum() const { return qv::ConstRecord(rec_).number(fields_->HONSHOU); }
std::string ZPersonList::gethsrplize() const { return ZUtil::getyen(static_cast<unsigned>(gethsrplizenum()), 1000); }
int ZPersonList::gethsrplizenum() const { return qv::ConstRecord(rec_).number(fields_->HHONSHOU); }

std::string ZPersonList::gethnh() const { return counts_text(counts_at(qv::ConstRecord(rec_).at(fields_->TOTAL), 3)); }
std::string ZPersonList::gethns() const { return counts_text(counts_at(qv::ConstRecord(rec_).at(fields_->HTOTAL), 3)); }
std::string ZPersonList::getrnh() const { return counts_text(counts_at(qv::ConstRecord(rec_).at(fields_->RTOTAL), 5)); }
std::string ZPersonList::getrns() const
{
    return counts_text(counts_at(qv::ConstRecord(rec_).at(fields_->HRTOTAL), 5));
}

// Text and number start from the same counts, so 12.5％ here goes with 125 from ratenum().
std::string ZPersonList::rate(bool year, int places) const { return placed_rate_text(counts(year), places); }

int ZPersonList::ratenum(bool year, int places) const { return placed_rate_num(counts(year), places); }

std::string ZPersonList::getwin1ph() const { return rate(true, 1); }
int ZPersonList::getwin1phnum() const { return ratenum(true, 1); }
std::string ZPersonList::getwin2ph() const { return rate(true, 2); }
int ZPersonList::getwin2phnum() const { return ratenum(true, 2); }
std::string ZPersonList::getwin3ph() const { return rate(true, 3); }
int ZPersonList::getwin3phnum() const { return ratenum(true, 3); }
std::string ZPersonList::getwin1pr() const { return rate(false, 1); }
int ZPersonList::getwin1prnum() const { return ratenum(false, 1); }
std::string ZPersonList::getwin2pr() const { return rate(false, 2); }
int ZPersonList::getwin2prnum() const { return ratenum(false, 2); }
std::string ZPersonList::getwin3pr() const { return rate(false, 3); }
int ZPersonList::getwin3prnum() const { return ratenum(false, 3); }
