// PageSlot: one page and its current table, forwarded to the page library.
#include "qvdesk/page_builder.h"

namespace qv::desk {

// Keeps one page and the table that cell calls write to, and passes each builder call to the page
// library. A page has to be made or handed over first, because the builders return 0 or false
// while m_pPage is null. A Make call then selects the table, and the item calls after it write
// there until another Make call replaces it. Ordinary and odds tables share m_pTable, pedigree
// tables use m_pPedigree, and making one kind clears the pointer of the other.
bool PageSlot::NewPageObject(qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow, const char *background)
{
    DeletePageObject();
    m_pPage = ::NewPageObject(background, back, light, shadow);
    return m_pPage != nullptr;
}

void PageSlot::DeletePageObject()
{
    // m_pPage is nulled afterwards, so a second call, such as the destructor's after an explicit
    // delete, does not reach the library again.
    if (m_pPage)
        ::DeletePageObject(m_pPage);
    m_pPage = nullptr;
    // The slot only drops its table pointers. They were obtained for the page just deleted, and
    // with both null no item call can pass its check.
    m_pTable = nullptr;
    m_pPedigree = nullptr;
}

void PageSlot::SetPageObject(PageObject *page)
{
    // This also clears both table pointers, so cells are refused until a table is made on the new
    // page.
    DeletePageObject();
    m_pPage = page;
}

int PageSlot::NewLine() { return m_pPage ? ::NewLine(m_pPage) : 0; }

int PageSlot::SetString(const qv::Font *font, const char *text, qv::ColorRef color, int link, const char *code1)
{
    return m_pPage ? ::SetString(m_pPage, text, color, font, link, code1) : 0;
}

int PageSlot::SetStringEx(const qv::Font *font, const char *text, qv::ColorRef color, int link, const char *code1,
                          const char *code2)
{
    return m_pPage ? ::SetStringEx(m_pPage, text, color, font, link, code1, code2) : 0;
}

// Common last step of every table maker but the pedigree one. A null result is stored too: after a
// failed Make call the cell calls return 0 instead of writing into the previous table.
bool PageSlot::set_table(PageTable *table)
{
    m_pTable = table;
    m_pPedigree = nullptr;
    return table != nullptr;
}

bool PageSlot::MakeTable(const qv::Font *font, int rows, int columns, const int *widths)
{
    // The && keeps the library from being called without a page; m_pTable is null in that case
    // already.
    return m_pPage && set_table(::MakeTable(m_pPage, font, rows, columns, widths));
}

int PageSlot::SetTableItem(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int column, int row, int align,
                           int border, const char *item, int link, const char *code1)
{
    // The table can be missing although the page exists: before the first Make call, after a
    // failed one, or once a pedigree table has become current.
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetTableItem(m_pPage, m_pTable, font, text, back, column, row, align, border, item, link, code1);
}

int PageSlot::SetTableItemEx(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int first_column,
                             int last_column, int row, int align, int border, const char *item, int link,
                             const char *code1)
{
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetTableItemEx(m_pPage, m_pTable, font, text, back, first_column, last_column, row, align, border, item,
                            link, code1);
}

bool PageSlot::MakePedigreeTable(const qv::Font *font)
{
    if (!m_pPage)
        return false;
    // Cleared before the result is known, so a failed pedigree table leaves no table current at
    // all.
    m_pTable = nullptr;
    m_pPedigree = ::MakePedigreeTable(m_pPage, font);
    return m_pPedigree != nullptr;
}

int PageSlot::SetPedigreeTableItem(const qv::Font *font, qv::ColorRef color, int box, const char *text, int link,
                                   const char *code1)
{
    // Any table made through set_table clears m_pPedigree, so the boxes have to be filled before
    // the next table is made.
    if (!m_pPage || !m_pPedigree)
        return 0;
    return ::SetPedigreeTableItem(m_pPage, m_pPedigree, font, color, box, text, link, code1);
}

bool PageSlot::MakeQuinellaOddsTable(const qv::Font *font, int runners)
{
    return m_pPage && set_table(::MakeQuinellaOddsTable(m_pPage, font, runners));
}

bool PageSlot::MakeWideOddsTable(const qv::Font *font, int runners)
{
    return m_pPage && set_table(::MakeWideOddsTable(m_pPage, font, runners));
}

bool PageSlot::MakeBQuinellaOddsTable(const qv::Font *font, int runners)
{
    return m_pPage && set_table(::MakeBQuinellaOddsTable(m_pPage, font, runners));
}

bool PageSlot::MakeUniQuinellaOddsTable(const qv::Font *font, int runners)
{
    return m_pPage && set_table(::MakeUniQuinellaOddsTable(m_pPage, font, runners));
}

bool PageSlot::MakeOddsTable2(const qv::Font *font, int entries, int kind)
{
    return m_pPage && set_table(::MakeOddsTable2(m_pPage, font, entries, kind));
}

bool PageSlot::MakeThreeOddsTable(const qv::Font *font, int runners)
{
    return m_pPage && set_table(::MakeThreeOddsTable(m_pPage, font, runners));
}

// The slot remembers neither which maker produced m_pTable nor its runner count. The caller has to
// pair the item call with the right table and pass runners again for each cell.
int PageSlot::SetQuinellaOddsItem(const qv::Font *font, int runners, int first, int second, const char *odds,
                                  qv::ColorRef text, qv::ColorRef back)
{
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetQuinellaOddsItem(m_pPage, m_pTable, font, runners, first, second, odds, text, back);
}

int PageSlot::SetBQuinellaOddsItem(const qv::Font *font, int runners, int first, int second, const char *odds,
                                   qv::ColorRef text, qv::ColorRef back)
{
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetBQuinellaOddsItem(m_pPage, m_pTable, font, runners, first, second, odds, text, back);
}

int PageSlot::SetUniQuinellaOddsItem(const qv::Font *font, int runners, int column_horse, int row_horse,
                                     const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetUniQuinellaOddsItem(m_pPage, m_pTable, font, runners, column_horse, row_horse, odds, text, back);
}

int PageSlot::SetOddsItem2(const qv::Font *font, int index, int first, int second, int third, int separator,
                           const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    if (!m_pPage || !m_pTable)
        return 0;
    // The 0 after font is fixed here; callers of the slot cannot choose that argument.
    return ::SetOddsItem2(m_pPage, m_pTable, font, 0, index, first, second, third, separator, odds, text, back);
}

int PageSlot::SetThreeOddsItem(const qv::Font *font, int runners, int index, int first, int second, int third,
                               const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    if (!m_pPage || !m_pTable)
        return 0;
    return ::SetThreeOddsItem(m_pPage, m_pTable, font, runners, index, first, second, third, odds, text, back);
}

} // namespace qv::desk
