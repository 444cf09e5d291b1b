// ZSireList: one sire of a search result.
#include "qvmodel/objects/ZSireList.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

namespace {
using sr = qv::base::rec::sirerec;
using namespace qv::model;

// The current year's placing counts: four 4-digit numbers.
Counts year_counts(qv::ConstRecord r) { return counts_at(r.at(sr::SNEN2), 4); }
} // namespace

// Keeps only the pointer. Every getter except getrecord reads through it without a test, so the
// record must not be null when they are called.
ZSireList::ZSireList(ZHorseDB *database, const _tagSIREREC *record) : ZList(database), rec_(record) {}

// Takes the whole field by its width, while the names go through text.
std::string ZSireList::getcode() const { return std::string(view().bytes(sr::SYUBOCD)); }
std::string ZSireList::getname() const { return view().text(sr::TBAMEI); }
int ZSireList::getbirthyear() const { return view().number(sr::SEINEN); }

int ZSireList::getage() const
{
    int born = getbirthyear();
    // Counts the birth year as 1: born in 1990 and asked in 2002 gives 2002 - 1990 + 1 = 13.
    // Without a birth year the age is 0.
    return born > 0 ? get_year() - born + 1 : 0;
}

std::string ZSireList::getcolor() const { return code_name(2, view().at(sr::KEIROCD)); }
std::string ZSireList::getfather() const { return view().text(sr::TTBAMEI); }
std::string ZSireList::getmother() const { return view().text(sr::THBAMEI); }
std::string ZSireList::getsanchi() const { return code_name(6, view().at(sr::SANTICD)); }

// The last argument is the lowest place that still counts: 1 for wins, 2 for 連対, 3 for 複勝. Text
// and number of a rate use the same counts and must keep the same argument to agree.
std::string ZSireList::getwin1p() const { return placed_rate_text(year_counts(view()), 1); }
int ZSireList::getwin1pnum() const { return placed_rate_num(year_counts(view()), 1); }
std::string ZSireList::getwin2p() const { return placed_rate_text(year_counts(view()), 2); }
int ZSireList::getwin2pnum() const { return placed_rate_num(year_counts(view()), 2); }
std::string ZSireList::getwin3p() const { return placed_rate_text(year_counts(view()), 3); }
int ZSireList::getwin3pnum() const { return placed_rate_num(year_counts(view()), 3); }

std::string ZSireList::getskill_dirt() const { return aptitude_mark(view().byte(sr::TDAT)); }
std::string ZSireList::getskill_omo() const { return aptitude_mark(view().byte(sr::TOMO)); }
