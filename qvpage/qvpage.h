// qvpage: read-only pages of texts, rules, tables, images, pedigree charts and
// nested tables, laid out line by line, drawn on a canvas, hit-tested for
// their links, printed, and the racing odds tables built on them.
//
// Contract:
// - A page handle belongs to the library until DeletePageObject, which frees
//   the page with everything it owns (lines, items, texts, links, the pages of
//   its nested tables). Table, pedigree and nested-table handles live as long
//   as their page.
// - Fonts (const qv::Font *) and images (ids of the image registry, given as
//   decimal texts) stay the caller's and must outlive the page. A device
//   context is a qv::Canvas; null measures on the screen.
// - Coordinates are screen pixels relative to the page's top-left corner.
//   Texts are CP932. Colours are ColorRef (0x00BBGGRR).
// - Results: 1 for done, 0 (or null) for refused: a null page or handle, no
//   open line, a cell, box or slot outside its range, a row or column beyond
//   a nested table's 30 rows and 20 columns, exhausted memory (the page then
//   stays as it was). A point is on a link when left <= x < right and
//   top <= y < bottom.
// - Process-wide state: the line spacing, the measurer and image sizes new
//   pages take, the print magnification and the printer font pairs. Each
//   page keeps its own link cursor. Everything runs on the GUI thread;
//   nothing locks.
#ifndef QVPAGE_QVPAGE_H
#define QVPAGE_QVPAGE_H

#include "platform/canvas.h"

#include <cstdint>

struct PageObject;
struct PageTable;
struct PedigreeTable;
struct DTable;
struct DTLine;
struct DTColumn;

// A link as GetLinkData copies it out.
struct PageLinkData {
    std::int32_t type;
    const char *text; // inside the page; valid until DeletePageObject
    char code1[20];
    char code2[20];
};

// A link as GetFirstLink / GetNextLink point to it inside the page.
struct PageLinkInfo {
    std::int32_t type;
    char code1[20];
    char code2[20];
    const char *text;
};

// ---- Environment (process-wide) ----------------------------------------------

// What pages made from now on measure texts with and take image sizes from;
// null restores the defaults (the screen and the process-wide image registry).
void SetPageMeasurer(const qv::TextMeasurer *measurer);
void SetPageImageSizes(const qv::ImageSizes *images);

// ---- Building ------------------------------------------------------------------

PageObject *NewPageObject(const char *background, qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow);
void DeletePageObject(PageObject *page);
void ResetPageBkColor(PageObject *page, qv::ColorRef back);
void SetLineSpace(int pixels);
int NewLine(PageObject *page);
int SetString(PageObject *page, const char *text, qv::ColorRef color, const qv::Font *font, int link_type,
              const char *code1);
int SetStringEx(PageObject *page, const char *text, qv::ColorRef color, const qv::Font *font, int link_type,
                const char *code1, const char *code2);
int SetLineHorzLine(PageObject *page);
int SetImage(PageObject *page, const char *bitmap, const char *link_text, int reserved, int link_type,
             const char *code1);
PageTable *MakeTable(PageObject *page, const qv::Font *font, int rows, int columns, const int *widths);
int SetTableItem(PageObject *page, PageTable *table, const qv::Font *font, qv::ColorRef text, qv::ColorRef back,
                 int column, int row, int align, int border, const char *item, int link_type, const char *code1);
int SetTableItemEx(PageObject *page, PageTable *table, const qv::Font *font, qv::ColorRef text, qv::ColorRef back,
                   int first_column, int last_column, int row, int align, int border, const char *item, int link_type,
                   const char *code1);
PedigreeTable *MakePedigreeTable(PageObject *page, const qv::Font *font);
int SetPedigreeTableItem(PageObject *page, PedigreeTable *pedigree, const qv::Font *font, qv::ColorRef color, int box,
                         const char *text, int link_type, const char *code1);
DTable *BeginDTable(PageObject *page);
DTLine *BeginNewDTLine(DTable *table);
DTColumn *BeginDTColumn(DTLine *row, const char *background, qv::ColorRef back, qv::ColorRef light,
                        qv::ColorRef shadow);
PageObject *GetDTColumnPageHandle(DTColumn *cell);
void EndDTColumn(DTColumn *cell);
void EndDTLine(DTLine *row);
void EndDTable(DTable *table);
int GetPageWidth(PageObject *page);
int GetPageHeight(PageObject *page);
void SetPageObjectUserArea(PageObject *page, int slot, std::intptr_t value);
std::intptr_t GetPageObjectUserArea(PageObject *page, int slot);
qv::Size GetStringSize(qv::Canvas *dc, const qv::Font *font, const char *text);

// ---- Drawing and links -------------------------------------------------------------

void DrawPage(qv::Canvas *dc, int x, int y, int cx, int cy, int sx, int sy, PageObject *page);
int IsLinkPoint(PageObject *page, int x, int y);
int GetLinkData(PageObject *page, int x, int y, PageLinkData *out);
// The page's links in creation order; the walk is the page's own.
const PageLinkInfo *GetFirstLink(PageObject *page);
const PageLinkInfo *GetNextLink(PageObject *page);

// ---- Odds tables -----------------------------------------------------------------

// The racing body's bracket of horse h among n runners (0 above 18 runners).
int bracket_of(int horse, int runners);
PageTable *MakeQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners);
PageTable *MakeWideOddsTable(PageObject *page, const qv::Font *font, int runners);
PageTable *MakeQuinellaOddsTableEx(PageObject *page, const qv::Font *font, int runners, int kind);
int SetQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *font, int runners, int first, int second,
                        const char *odds, qv::ColorRef text, qv::ColorRef back);
PageTable *MakeBQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners);
int SetBQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *font, int runners, int first, int second,
                         const char *odds, qv::ColorRef text, qv::ColorRef back);
PageTable *MakeUniQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners);
int SetUniQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *font, int runners, int column_horse,
                           int row_horse, const char *odds, qv::ColorRef text, qv::ColorRef back);
PageTable *MakeOddsTable2(PageObject *page, const qv::Font *font, int entries, int kind);
int SetOddsItem2(PageObject *page, PageTable *table, const qv::Font *font, int unused, int index, int first, int second,
                 int third, int separator, const char *odds, qv::ColorRef text, qv::ColorRef back);
PageTable *MakeThreeOddsTable(PageObject *page, const qv::Font *font, int runners);
int SetThreeOddsItem(PageObject *page, PageTable *table, const qv::Font *font, int runners, int index, int first,
                     int second, int third, const char *odds, qv::ColorRef text, qv::ColorRef back);

// ---- Printing --------------------------------------------------------------------

void set_mag(qv::Canvas *printer, const qv::Font *screen_font, const qv::Font *printer_font);
void set_cvfont(int slot, const qv::Font *screen_font, const qv::Font *printer_font);
int d2p(qv::Canvas *unused, int pixels);
void PrintPage(qv::Canvas *printer, int x, int y, int color, PageObject *page);

#endif
