// PageSlot, one page of a page window with its current table (private to
// qvdesk): the builders of CPageView and CPageWnd forward to the page
// library with the slot's page and, for cells, its current table. The slot
// owns its page. Plain, no Qt; a slot without a page refuses every builder
// (0, nothing done).
#ifndef QVDESK_PAGE_BUILDER_H
#define QVDESK_PAGE_BUILDER_H

#include "qvpage/qvpage.h"

namespace qv::desk {

class PageSlot {
public:
    PageSlot() = default;
    ~PageSlot() { DeletePageObject(); }
    PageSlot(const PageSlot &) = delete;
    PageSlot &operator=(const PageSlot &) = delete;

    // Replaces the page by a new one (background: an image id as decimal
    // text, or null); true when it was made. On failure the slot is empty.
    bool NewPageObject(qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow, const char *background = nullptr);
    // Deletes the page; the page and the current tables become null.
    void DeletePageObject();
    // Deletes the page and takes another one made elsewhere (may be null);
    // the slot owns it from now on.
    void SetPageObject(PageObject *page);
    PageObject *page() const { return m_pPage; }
    PageTable *table() const { return m_pTable; }
    int GetPageWidth() const { return m_pPage ? ::GetPageWidth(m_pPage) : 0; }
    int GetPageHeight() const { return m_pPage ? ::GetPageHeight(m_pPage) : 0; }

    int NewLine();
    int SetString(const qv::Font *font, const char *text, qv::ColorRef color = 0, int link = 0,
                  const char *code1 = nullptr);
    int SetStringEx(const qv::Font *font, const char *text, qv::ColorRef color, int link, const char *code1,
                    const char *code2);
    // Adds a table (widths in pixels, one per column); it becomes current.
    bool MakeTable(const qv::Font *font, int rows, int columns, const int *widths);
    // align 0 left, 1 centre, 2 right; border 0 sunken, 1 raised, 2 none.
    int SetTableItem(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int column, int row, int align,
                     int border, const char *item, int link = 0, const char *code1 = nullptr);
    int SetTableItemEx(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int first_column, int last_column,
                       int row, int align, int border, const char *item, int link = 0, const char *code1 = nullptr);
    // The 14 ancestor boxes (0, 1 parents; 2 to 5; 6 to 13); it becomes current.
    bool MakePedigreeTable(const qv::Font *font);
    int SetPedigreeTableItem(const qv::Font *font, qv::ColorRef color, int box, const char *text, int link = 0,
                             const char *code1 = nullptr);
    // The odds tables of the library; each becomes the current table.
    bool MakeQuinellaOddsTable(const qv::Font *font, int runners);
    bool MakeWideOddsTable(const qv::Font *font, int runners);
    bool MakeBQuinellaOddsTable(const qv::Font *font, int runners);
    bool MakeUniQuinellaOddsTable(const qv::Font *font, int runners);
    bool MakeOddsTable2(const qv::Font *font, int entries, int kind);
    bool MakeThreeOddsTable(const qv::Font *font, int runners);
    int SetQuinellaOddsItem(const qv::Font *font, int runners, int first, int second, const char *odds,
                            qv::ColorRef text, qv::ColorRef back);
    int SetBQuinellaOddsItem(const qv::Font *font, int runners, int first, int second, const char *odds,
                             qv::ColorRef text, qv::ColorRef back);
    int SetUniQuinellaOddsItem(const qv::Font *font, int runners, int column_horse, int row_horse, const char *odds,
                               qv::ColorRef text, qv::ColorRef back);
    int SetOddsItem2(const qv::Font *font, int index, int first, int second, int third, int separator, const char *odds,
                     qv::ColorRef text, qv::ColorRef back);
    int SetThreeOddsItem(const qv::Font *font, int runners, int index, int first, int second, int third,
                         const char *odds, qv::ColorRef text, qv::ColorRef back);

private:
    bool set_table(PageTable *table);

    PageObject *m_pPage = nullptr;
    PageTable *m_pTable = nullptr;
    PedigreeTable *m_pPedigree = nullptr;
};

} // namespace qv::desk

#endif
