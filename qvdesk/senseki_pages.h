// The statistics pages of the record windows without widgets (private to
// qvdesk): 戦績１ to 戦績４ from a ZRaceTotal and 血統図 from a ZBlood,
// built on a page slot, and their print lines. Texts CP932. A builder
// returns false at the first page-library call that fails; what was built
// stays.
#ifndef QVDESK_SENSEKI_PAGES_H
#define QVDESK_SENSEKI_PAGES_H

#include "qvdesk/page_builder.h"

#include <string>
#include <vector>

class ZBlood;
class ZRaceTotal;

namespace qv::desk::senseki {

// The nine value texts of a totals row in heading order (１ ２ ３ 着外, then
// 勝率 連対率 複勝率 ２着率 ３着率, a rate of 125 as "12.5%"); nine blanks
// (" ") for a row without runs unless always.
std::vector<std::string> value_texts(const int *row, bool always = false);

bool BuildMonthPage(PageSlot &page, const ZRaceTotal &total);
bool BuildCoursePage(PageSlot &page, const ZRaceTotal &total);
// person 1: the jockey table, 0: the stable table.
bool BuildPersonPage(PageSlot &page, const ZRaceTotal &total, int person);
bool BuildGatePage(PageSlot &page, const ZRaceTotal &total);
// Nothing is built without a pedigree (true).
bool BuildPedigreePage(PageSlot &page, const ZBlood *pedigree);

// The print lines, appended; each returns the new line count.
int GetMonthPrintText(std::vector<std::string> &lines, const ZRaceTotal &total);
int GetCoursePrintText(std::vector<std::string> &lines, const ZRaceTotal &total);
int GetPersonPrintText(std::vector<std::string> &lines, const ZRaceTotal &total, int person);
int GetGatePrintText(std::vector<std::string> &lines, const ZRaceTotal &total);
int GetPedigreePrintText(std::vector<std::string> &lines, const ZBlood *pedigree);

} // namespace qv::desk::senseki

#endif
