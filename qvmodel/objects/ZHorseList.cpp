// ZHorseList: one horse of a search result or a picker.
#include "qvmodel/objects/ZHorseList.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

namespace {
using hr = qv::base::rec::qvbumarec;
using namespace qv::model;
} // namespace

// Presents one horse record as texts and numbers, decoding the field again on each call and
// caching nothing. Only the pointer is stored, so the record must outlive the row. Coded fields go
// through the code tables, prize texts are built on the matching number getters, and the finishing
// record and its rates share one set of counts. ZHorse builds a short-lived row of this type to
// fill its own texts.
ZHorseList::ZHorseList(ZHorseDB *database, const _tagQVBUMAREC *record) : ZList(database), rec_(record) {}

// Copies the bytes of the field as stored, so the returned string no longer depends on the record.
std::string ZHorseList::getcode() const { return std::string(view().bytes(hr::UMACD)); }

std::string ZHorseList::getname() const { return view().text(hr::KBAMEI); }

int ZHorseList::getseibetu() const
{
    char c = view().byte(hr::SEIBET);
    // The digit is turned into its value, '2' into 2; a blank or any other character gives -1.
    return c >= '0' && c <= '2' ? c - '0' : -1;
}

// Passes the raw character on, so the -1 of getseibetu plays no part in the text.
std::string ZHorseList::getseibetustring() const { return ZUtil::getseibetu(view().byte(hr::SEIBET)); }

int ZHorseList::getage() const { return view().number(hr::NENREI); }

// The first argument picks the code table: 2 for the colour, 3 for the horse mark and 6 for the
// birthplace further down.
std::string ZHorseList::getcolor() const { return code_name(2, view().at(hr::KEIROCD)); }

std::string ZHorseList::getbirthday() const { return ZUtil::getdate(view().at(hr::SEINEN)); }

std::string ZHorseList::getumakigou() const
{
    // "00" stands for no mark and is answered here without asking the code table.
    return view().bytes(hr::UMAKICD) == "00" ? "" : code_name(3, view().at(hr::UMAKICD));
}

std::string ZHorseList::getstable() const
{
    std::string place = ZUtil::getstableplace(view().byte(hr::RTMKMM), view().at(hr::KYSYOZOK), false);
    // The brackets appear only when there is a place; otherwise the result is the stable name
    // alone.
    return (place.empty() ? "" : "(" + place + ")") + view().text(hr::KYUSYA);
}

std::string ZHorseList::getfather() const { return view().text(hr::FNAME); }
std::string ZHorseList::getmother() const { return view().text(hr::MNAME); }
std::string ZHorseList::getmothers_father() const { return view().text(hr::MFNAME); }
std::string ZHorseList::getmothers_mother() const { return view().text(hr::MMNAME); }
std::string ZHorseList::getowner() const { return view().text(hr::BANUSI); }
std::string ZHorseList::getseisansya() const { return view().text(hr::SEISAN); }
std::string ZHorseList::getsanchi() const { return code_name(6, view().at(hr::SANTICD)); }

// The text is made from the number getter, so the two cannot disagree; the four prize pairs below
// follow the same pattern. The cast expects an amount that is not negative.
std::string ZHorseList::getrplize() const { return ZUtil::getyen(static_cast<unsigned>(getrplizenum()), 1000); }
int ZHorseList::getrplizenum() const { return view().number(hr::SYOKIN); }
std::string ZHorseList::getaplize() const { return ZUtil::getyen(static_cast<unsigned>(getaplizenum()), 1000); }
int ZHorseList::getaplizenum() const { return view().number(hr::SSYOKIN); }
std::string ZHorseList::getsrplize() const { return ZUtil::getyen(static_cast<unsigned>(getsrplizenum()), 1000); }
int ZHorseList::getsrplizenum() const { return view().number(hr::HSYOKIN); }
std::string ZHorseList::getsaplize() const { return ZUtil::getyen(static_cast<unsigned>(getsaplizenum()), 1000); }
int ZHorseList::getsaplizenum() const { return view().number(hr::HSSYOKIN); }
std::string ZHorseList::getaddplize() const { return ZUtil::getyen(static_cast<unsigned>(getaddplizenum()), 1000); }
int ZHorseList::getaddplizenum() const { return view().number(hr::HUKASYO); }

std::string ZHorseList::getchakudosu() const { return counts_text(counts_at(view().at(hr::TTOTAL), 2)); }

// The last argument is the lowest place that counts: for a record of 3-2-1-4, 2 takes 5 of 10 runs
// (500 as a number) and 3 takes 6 of 10 (600).
std::string ZHorseList::getwin2p() const { return placed_rate_text(counts_at(view().at(hr::TTOTAL), 2), 2); }
int ZHorseList::getwin2pnum() const { return placed_rate_num(counts_at(view().at(hr::TTOTAL), 2), 2); }
std::string ZHorseList::getwin3p() const { return placed_rate_text(counts_at(view().at(hr::TTOTAL), 2), 3); }
int ZHorseList::getwin3pnum() const { return placed_rate_num(counts_at(view().at(hr::TTOTAL), 2), 3); }

// The first two marks read the flat-race fields, the last two the separate jump-race fields.
std::string ZHorseList::getskill_ho() const { return aptitude_mark(view().byte(hr::OMOKOU)); }
std::string ZHorseList::getskill_hd() const { return aptitude_mark(view().byte(hr::DAKOU)); }
std::string ZHorseList::getskill_so() const { return aptitude_mark(view().byte(hr::HOMOKOU)); }
std::string ZHorseList::getskill_sd() const { return aptitude_mark(view().byte(hr::HDKOU)); }
