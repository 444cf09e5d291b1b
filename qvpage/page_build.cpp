// Pages and lines: making and freeing pages, texts, rules, images, the page's
// size and user slots.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"

#include <algorithm>

namespace qv::page {

// Uses the measurer stored with the page, so its texts are measured alike even if the current
// environment changes later.
qv::Size measure(const PageObject &page, const qv::Font *font, std::string_view text)
{
    return page.env.measurer->text_extent(font, text);
}

std::unique_ptr<PageObject> make_page(const PageEnv &env, const char *background, qv::ColorRef back, qv::ColorRef light,
                                      qv::ColorRef shadow)
{
    auto page = std::make_unique<PageObject>();
    page->env = env;
    // Without a background name the image id is 0. The colours below keep their low 24 bits, which
    // drops any flags in the top byte.
    page->background = background ? qv::parse_image_id(background) : 0;
    page->back = back & 0xFFFFFF;
    page->light = light & 0xFFFFFF;
    page->shadow = shadow & 0xFFFFFF;
    return page;
}

} // namespace qv::page

using namespace qv::page;

PageObject *NewPageObject(const char *background, qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow)
{
    // release() hands the page to the caller, who must free it with DeletePageObject. A failure
    // while making it gives null.
    return qv::no_throw([&] { return make_page(current_env(), background, back, light, shadow).release(); }, nullptr);
}

// The tree goes with the page: links, lines with their items, nested pages.
void DeletePageObject(PageObject *page) { delete page; }

void ResetPageBkColor(PageObject *page, qv::ColorRef back)
{
    if (page)
        page->back = back & 0xFFFFFF;
}

int NewLine(PageObject *page)
{
    if (!page)
        return 0;
    return qv::no_throw(
        [&] {
            // Room first, so that a page without memory stays as it was.
            page->lines.reserve(page->lines.size() + 1);
            if (page->line_open()) {
                PageLine &line = page->open_line();
                page->width = std::max(page->width, line.x);
                page->y += line.height;
            }
            page->y += line_space();
            // The height reaches to the start of the new line, so what is put on that line counts
            // only after the next NewLine.
            page->height = page->y;
            page->lines.emplace_back();
            return 1;
        },
        0);
}

int SetStringEx(PageObject *page, const char *text, qv::ColorRef color, const qv::Font *font, int link_type,
                const char *code1, const char *code2)
{
    if (!page || !page->line_open())
        return 0;
    return qv::no_throw(
        [&] {
            PageLine &line = page->open_line();
            auto item = std::make_unique<TextItem>();
            // An empty text becomes a space, so the item still has an extent and gives the line a
            // height.
            item->text = (text && *text) ? text : " ";
            item->font = font;
            item->color = color & 0xFFFFFF;
            qv::Size ext = measure(*page, font, item->text);
            // Items hang from the top of the line. At x 10, a text 30 wide covers 10 to 40, and
            // the next item starts at 40.
            item->rect = {line.x, page->y, line.x + ext.cx, page->y + ext.cy};
            // Making room before add_link means the push_back below cannot fail for lack of memory
            // and leave a link on the page without its item.
            line.items.reserve(line.items.size() + 1);
            item->link = add_link(*page, item->rect, link_type, code1, code2, item->text);
            line.x += ext.cx;
            line.height = std::max(line.height, ext.cy);
            line.items.push_back(std::move(item));
            return 1;
        },
        0);
}

int SetString(PageObject *page, const char *text, qv::ColorRef color, const qv::Font *font, int link_type,
              const char *code1)
{
    return SetStringEx(page, text, color, font, link_type, code1, nullptr);
}

int SetLineHorzLine(PageObject *page)
{
    if (!page || !page->line_open())
        return 0;
    return qv::no_throw(
        [&] {
            PageLine &line = page->open_line();
            auto item = std::make_unique<RuleItem>();
            item->y = page->y;
            // The rectangle has no width and line.x stays put, so a rule does not move later items
            // or widen the page. It does hold the line at least 2 high.
            item->rect = {0, page->y, 0, page->y + 1};
            line.items.push_back(std::move(item));
            line.height = std::max(line.height, 2);
            return 1;
        },
        0);
}

int SetImage(PageObject *page, const char *bitmap, const char *link_text, int reserved, int link_type,
             const char *code1)
{
    // Nonzero values of reserved are refused, and so is a null image name; a null link text is
    // accepted and becomes empty.
    if (!page || !page->line_open() || !bitmap || reserved != 0)
        return 0;
    return qv::no_throw(
        [&] {
            PageLine &line = page->open_line();
            auto item = std::make_unique<ImageItem>();
            item->image = qv::parse_image_id(bitmap);
            qv::Size size;
            if (!page->env.images || !page->env.images->image_size(item->image, &size))
                size = {0, 0}; // an unknown image takes no room and draws nothing
            item->rect = {line.x, page->y, line.x + size.cx, page->y + size.cy};
            line.items.reserve(line.items.size() + 1);
            item->link = add_link(*page, item->rect, link_type, code1, nullptr, link_text ? link_text : "");
            line.x += size.cx;
            line.height = std::max(line.height, size.cy);
            line.items.push_back(std::move(item));
            return 1;
        },
        0);
}

// Width and height cover closed lines; call NewLine after the last item before relying on them.
int GetPageWidth(PageObject *page) { return page ? page->width : 0; }

int GetPageHeight(PageObject *page) { return page ? page->height : 0; }

void SetPageObjectUserArea(PageObject *page, int slot, std::intptr_t value)
{
    if (page && slot >= 0 && slot < static_cast<int>(page->user.size()))
        page->user[static_cast<std::size_t>(slot)] = value;
}

// A slot out of range gives 0, which looks the same as a slot that holds 0; the setter ignores
// such slots.
std::intptr_t GetPageObjectUserArea(PageObject *page, int slot)
{
    if (page && slot >= 0 && slot < static_cast<int>(page->user.size()))
        return page->user[static_cast<std::size_t>(slot)];
    return 0;
}

qv::Size GetStringSize(qv::Canvas *dc, const qv::Font *font, const char *text)
{
    std::string_view t = text ? text : "";
    // Without a canvas, the measurer of the current environment does the work, as for a page made
    // now.
    if (!dc)
        return qv::no_throw([&] { return current_env().measurer->text_extent(font, t); }, qv::Size{});
    // A null font measures in the context's current font.
    const qv::Font *old = dc->select_font(font ? font : dc->font());
    // no_throw turns a failed measurement into an empty size, so the next line still runs and
    // gives the canvas its old font back.
    qv::Size s = qv::no_throw([&] { return dc->text_extent(t); }, qv::Size{});
    dc->select_font(old);
    return s;
}
