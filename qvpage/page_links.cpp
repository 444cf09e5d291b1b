// Links: recording, replacing, hit tests and the page's own link walk.
#include "qvpage/page_model.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cstring>

namespace qv::page {

namespace {

// Keeps a page's links in one ordered list that serves both the hit tests and the walk by
// GetFirstLink and GetNextLink. add_link appends, set_link replaces an item's link in place or
// drops it, and remove_link keeps the walk's cursor in step. The list holds owning pointers, so
// the link address kept in an item's slot stays valid while the list grows.
void fill_link(PageLink &link, const qv::Rect &rect, int type, const char *code1, const char *code2,
               std::string_view text)
{
    link.rect = rect;
    link.text = std::string(text);
    link.info.type = type;
    // Cleared first, so that a null code leaves an empty one and a replaced link keeps nothing of
    // its old code.
    std::memset(link.info.code1, 0, sizeof link.info.code1);
    std::memset(link.info.code2, 0, sizeof link.info.code2);
    if (code1)
        qv::cp932_copy(link.info.code1, sizeof link.info.code1, code1);
    if (code2)
        qv::cp932_copy(link.info.code2, sizeof link.info.code2, code2);
    // Taken after the text is assigned, since the assignment can change the string's buffer.
    link.info.text = link.text.c_str();
}

} // namespace

PageLink *add_link(PageObject &page, const qv::Rect &rect, int type, const char *code1, const char *code2,
                   std::string_view text)
{
    if (type == 0 || text.empty())
        return nullptr;
    auto link = std::make_unique<PageLink>();
    fill_link(*link, rect, type, code1, code2, text);
    page.links.reserve(page.links.size() + 1);
    page.links.push_back(std::move(link));
    return page.links.back().get();
}

void remove_link(PageObject &page, PageLink *link)
{
    auto it = std::find_if(page.links.begin(), page.links.end(), [link](const auto &l) { return l.get() == link; });
    if (it == page.links.end())
        return;
    std::size_t pos = static_cast<std::size_t>(it - page.links.begin());
    page.links.erase(it);
    // With the cursor at 3 and the link at 1 gone, the next link to hand out stands at 2. Without
    // this step the walk would skip it.
    if (page.cursor > pos)
        --page.cursor;
}

PageLink *set_link(PageObject &page, PageLink **slot, const qv::Rect &rect, int type, const char *code1,
                   const char *code2, std::string_view text)
{
    PageLink *old = *slot;
    if (type == 0 || text.empty()) {
        if (old)
            remove_link(page, old);
        *slot = nullptr;
        return nullptr;
    }
    if (old) {
        // The item's new link takes the old one's place in the order, so a
        // click finds what the item shows now.
        std::string copy(text);
        fill_link(*old, rect, type, code1, code2, copy);
        return old;
    }
    *slot = add_link(page, rect, type, code1, code2, text);
    return *slot;
}

} // namespace qv::page

using qv::page::PageLink;

namespace {

// The 1-based position of the first link holding the point, and the link.
int find_link(PageObject *page, int x, int y, const PageLink **found)
{
    if (!page)
        return 0;
    for (std::size_t i = 0; i < page->links.size(); ++i)
        if (page->links[i]->rect.contains(x, y)) {
            *found = page->links[i].get();
            return static_cast<int>(i + 1);
        }
    return 0;
}

} // namespace

// Returns the link's position counted from 1, not just a yes; where links overlap, the earliest in
// the list wins.
int IsLinkPoint(PageObject *page, int x, int y)
{
    const PageLink *link = nullptr;
    return find_link(page, x, y, &link);
}

int GetLinkData(PageObject *page, int x, int y, PageLinkData *out)
{
    const PageLink *link = nullptr;
    int pos = find_link(page, x, y, &link);
    if (pos && out) {
        out->type = link->info.type;
        // The codes are copied but the text is only pointed at, so it lasts until the link is
        // replaced or removed.
        out->text = link->text.c_str();
        std::memcpy(out->code1, link->info.code1, sizeof out->code1);
        std::memcpy(out->code2, link->info.code2, sizeof out->code2);
    }
    return pos;
}

const PageLinkInfo *GetFirstLink(PageObject *page)
{
    if (!page)
        return nullptr;
    // The page has a single cursor, so a new walk cuts off one already under way.
    page->cursor = 0;
    return GetNextLink(page);
}

const PageLinkInfo *GetNextLink(PageObject *page)
{
    if (!page || page->cursor >= page->links.size())
        return nullptr;
    return &page->links[page->cursor++]->info;
}
