// The one layout of the race windows' header tables in a page view.
#include "qvdesk/header_page.h"

#include "qvdesk/page_view.h"
#include "qvdesk/race_page_fonts.h"

#include <algorithm>

namespace qv::desk {

// Tables of one slot must stand next to each other: each change of slot opens a new page object,
// so the order 0, 1, 0 would open slot 0 twice. Every way out leaves page 0 current.
bool MakeHeaderPage(CPageView &v, const std::vector<HeaderTable> &tables)
{
    // All three channels are 127, which gives 0x7F7F7F.
    const qv::ColorRef grey = 127 | 127 << 8 | 127 << 16;
    const qv::ColorRef face = page_face();
    const qv::Font *proportional = &race_page_fonts().pgothic9, *fixed = &race_page_fonts().gothic9;
    // No slot is open yet, so the first table always opens a page and no line is ended before it.
    int slot = -1;
    for (const HeaderTable &t : tables) {
        if (t.slot != slot) {
            // Ends the last line of the slot being left, so it must run before SetCurrentPage
            // switches away.
            if (slot >= 0)
                v.NewLine();
            slot = t.slot;
            v.SetCurrentPage(slot);
            if (!v.NewPageObject(face, 0xFFFFFF, grey)) {
                v.SetCurrentPage(0);
                return false;
            }
            // The first table of a slot gets its new line regardless of new_line.
            v.NewLine();
        } else if (t.new_line) {
            v.NewLine();
        }
        if (!v.MakeTable(proportional, t.rows, static_cast<int>(t.widths.size()), t.widths.data())) {
            v.SetCurrentPage(0);
            return false;
        }
        for (const HeaderCell &c : t.cells) {
            const qv::Font *font = c.fixed ? fixed : proportional;
            const qv::ColorRef fore = c.label ? 0xFFFFFF : 0;
            const qv::ColorRef back = c.label ? grey : 0xFFFFFF;
            // Only a cell of a single column passes its link on; one spanning columns is drawn
            // without it.
            if (c.first == c.last)
                v.SetTableItem(font, fore, back, c.first, c.row, c.align, c.border, c.text.c_str(), c.link,
                               c.link ? c.code.c_str() : nullptr);
            else
                v.SetTableItemEx(font, fore, back, c.first, c.last, c.row, c.align, c.border, c.text.c_str());
        }
    }
    v.NewLine();
    v.SetCurrentPage(0);
    return true;
}

int header_height(const CPageView &v, bool both_slots)
{
    // The frame counts twice below, for the top and bottom edges.
    const int h = both_slots ? std::max(v.GetPageHeight(0), v.GetPageHeight(1)) : v.GetPageHeight(0);
    return h + 2 * v.frameWidth();
}

} // namespace qv::desk
