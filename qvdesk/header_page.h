// The header pages of the race windows (private to qvdesk): a header as
// tables of cells, made without widgets by each window's rules, and the
// one builder that lays them out in a CPageView. Labels are white on grey,
// values black on white; cells without a border unless they ask for one.
// ASCII only (Qt).
#ifndef QVDESK_HEADER_PAGE_H
#define QVDESK_HEADER_PAGE_H

#include <string>
#include <vector>

namespace qv::desk {

class CPageView;

struct HeaderCell {
    int row = 0, first = 0, last = 0; // columns first to last as one cell
    std::string text;
    bool label = false;
    int align = 0;      // 0 left, 1 centre, 2 right
    bool fixed = false; // the fixed-pitch font instead of the proportional one
    int link = 0;       // a page link of this type with code (0 none)
    std::string code = {};
    int border = 2; // 0 sunken, 1 raised, 2 none
};
struct HeaderTable {
    int slot = 0;
    bool new_line = true; // a new line before the table
    int rows = 0;
    std::vector<int> widths; // characters
    std::vector<HeaderCell> cells;
};

// Lays the tables out in the view, a page object per slot; false at the
// first page or table the page library refuses (what was built stays).
bool MakeHeaderPage(CPageView &view, const std::vector<HeaderTable> &tables);

// The header view's height for page slot 0, or for the taller of slots 0
// and 1.
int header_height(const CPageView &view, bool both_slots);

} // namespace qv::desk

#endif
