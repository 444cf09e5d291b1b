// The page tree behind the handles of qvpage.h. Every handle points at one of
// these objects; the page owns them through unique_ptr, so their addresses
// stay put until DeletePageObject.
// Private to qvpage and its tests.
#ifndef QVPAGE_PAGE_MODEL_H
#define QVPAGE_PAGE_MODEL_H

#include "qvpage/qvpage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qv::page {

enum class ItemKind { text = 0, rule = 1, table = 2, image = 3, pedigree = 4, dtable = 5 };

struct PageLink {
    qv::Rect rect;
    std::string text;
    PageLinkInfo info{}; // type and codes; info.text points at text
};

struct PageItem {
    explicit PageItem(ItemKind k) : kind(k) {}
    virtual ~PageItem() = default;
    ItemKind kind;
    qv::Rect rect;
};

struct TextItem : PageItem {
    TextItem() : PageItem(ItemKind::text) {}
    const qv::Font *font = nullptr;
    qv::ColorRef color = 0;
    PageLink *link = nullptr;
    std::string text;
};

struct RuleItem : PageItem {
    RuleItem() : PageItem(ItemKind::rule) {}
    int y = 0;
};

struct ImageItem : PageItem {
    ImageItem() : PageItem(ItemKind::image) {}
    int image = 0;
    PageLink *link = nullptr;
};

struct TableCell {
    int used = 0;
    const qv::Font *font = nullptr;
    qv::ColorRef text_color = 0;
    qv::ColorRef back_color = 0;
    int align = 0;
    int border = 0;
    int last = 0;  // the last column of its span
    qv::Rect base; // the cell's own place
    qv::Rect rect; // where its text stands (widened by a span)
    PageLink *link = nullptr;
    std::string text;
};

struct PedigreeBox {
    const qv::Font *font = nullptr;
    qv::ColorRef color = 0;
    qv::Rect rect;
    PageLink *link = nullptr;
    std::string text; // at most 127 bytes
};

struct PageLine {
    int x = 0;
    int height = 0;
    std::vector<std::unique_ptr<PageItem>> items;
};

// What a page measures with, taken when it is made.
struct PageEnv {
    const qv::TextMeasurer *measurer = nullptr;
    const qv::ImageSizes *images = nullptr;
};

constexpr int dtable_max_rows = 30;
constexpr int dtable_max_columns = 20;

} // namespace qv::page

// ---- The handles of qvpage.h -----------------------------------------------------

struct PageTable : qv::page::PageItem {
    PageTable() : PageItem(qv::page::ItemKind::table) {}
    const qv::Font *font = nullptr;
    int columns = 0;
    int rows = 0;
    std::vector<int> widths;
    std::vector<qv::page::TableCell> cells; // row after row
    qv::page::TableCell &cell(int column, int row) { return cells[std::size_t(row) * columns + column]; }
};

struct PedigreeTable : qv::page::PageItem {
    PedigreeTable() : PageItem(qv::page::ItemKind::pedigree) {}
    const qv::Font *font = nullptr;
    std::array<qv::page::PedigreeBox, 14> boxes;
};

struct PageObject {
    qv::page::PageEnv env;
    int background = 0; // image id, 0 for none
    qv::ColorRef back = 0xFFFFFF;
    qv::ColorRef light = 0xFFFFFF;
    qv::ColorRef shadow = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::array<std::intptr_t, 8> user{};
    std::vector<std::unique_ptr<qv::page::PageLink>> links;
    std::vector<qv::page::PageLine> lines;
    std::size_t cursor = 0; // GetFirstLink / GetNextLink: the next link to hand out
    bool line_open() const { return !lines.empty(); }
    qv::page::PageLine &open_line() { return lines.back(); }
};

struct DTColumn {
    std::unique_ptr<PageObject> page;
    qv::Rect rect;
    DTLine *row = nullptr;
    int index = 0;
};

struct DTLine {
    DTable *table = nullptr;
    int columns = 0;
    int height = 0;
    std::array<int, qv::page::dtable_max_columns> widths{};
    std::array<DTColumn, qv::page::dtable_max_columns> cells;
};

struct DTable : qv::page::PageItem {
    DTable() : PageItem(qv::page::ItemKind::dtable) {}
    PageObject *parent = nullptr;
    bool ended = false; // laid out; its cells' links are in the parent
    int columns = 0;
    int rows = 0;
    std::array<int, qv::page::dtable_max_columns> widths{};
    std::array<DTLine, qv::page::dtable_max_rows> lines;
};

// ---- Shared inside the library -------------------------------------------------

namespace qv::page {

PageEnv current_env();
int line_space();

// The extent of text in font, as the page measures it.
qv::Size measure(const PageObject &page, const qv::Font *font, std::string_view text);

// Records a link over rect unless type is 0 or text is empty; replaces the
// link in *slot (keeping its place in the order) when there is one, and
// removes it when the new one is not made. Returns the link or null.
PageLink *set_link(PageObject &page, PageLink **slot, const qv::Rect &rect, int type, const char *code1,
                   const char *code2, std::string_view text);
PageLink *add_link(PageObject &page, const qv::Rect &rect, int type, const char *code1, const char *code2,
                   std::string_view text);
void remove_link(PageObject &page, PageLink *link);

// A new empty page with the given look, in env.
std::unique_ptr<PageObject> make_page(const PageEnv &env, const char *background, qv::ColorRef back, qv::ColorRef light,
                                      qv::ColorRef shadow);

// The magnification and the printer font paired with a screen font.
int magnification();
const qv::Font *printer_font_of(const qv::Font *screen_font, bool *found);

// Frames the four edges of r including its right and bottom coordinates:
// upper and left in top_left, lower and right in bottom_right.
void frame_edges(qv::Canvas &dc, const qv::Rect &r, qv::ColorRef top_left, qv::ColorRef bottom_right);

// The bar width of a "##n" text over a cell of width w; -1 when the text is
// not a bar.
int bar_width(std::string_view text, int w);

// A cell's bar (in the canvas's text colour) or its text aligned in r and
// clipped to it, in the canvas's font.
void draw_cell_content(qv::Canvas &dc, const TableCell &cell, qv::Rect r);

// For tests: puts the process-wide state back as at load (spacing 0, the
// default measurer and image sizes, magnification 0, no font pairs).
void reset_state();

} // namespace qv::page

#endif
