// A page's items for tests (header only): its texts with their colours, its
// tables and its nested tables, read from the page library's own model.
#ifndef QVDESK_TESTS_PAGE_WALK_H
#define QVDESK_TESTS_PAGE_WALK_H

#include "qvpage/page_model.h"
#include "qvpage/qvpage.h"

#include <string>
#include <vector>

namespace qv::test {

// Pages of a plain test measure with fixed-pitch cells, not the screen's
// fonts: one of these for the test program's life.
struct FixedPitchPages {
    qv::FixedPitchMeasurer measurer;
    FixedPitchPages() { SetPageMeasurer(&measurer); }
    ~FixedPitchPages() { SetPageMeasurer(nullptr); }
};

inline std::vector<const qv::page::TextItem *> text_items(const PageObject *page)
{
    std::vector<const qv::page::TextItem *> out;
    if (page)
        for (const auto &line : page->lines)
            for (const auto &item : line.items)
                if (item->kind == qv::page::ItemKind::text)
                    out.push_back(static_cast<const qv::page::TextItem *>(item.get()));
    return out;
}

// The page's texts joined, one string a line of the page.
inline std::vector<std::string> page_lines(const PageObject *page)
{
    std::vector<std::string> out;
    if (page)
        for (const auto &line : page->lines) {
            std::string s;
            for (const auto &item : line.items)
                if (item->kind == qv::page::ItemKind::text)
                    s += static_cast<const qv::page::TextItem *>(item.get())->text;
            out.push_back(s);
        }
    return out;
}

// The colour of the first text item that is exactly text; -1 when none.
inline long colour_of(const PageObject *page, const std::string &text)
{
    for (const qv::page::TextItem *t : text_items(page))
        if (t->text == text)
            return static_cast<long>(t->color);
    return -1;
}

template <class T> std::vector<const T *> items_of(const PageObject *page, qv::page::ItemKind kind)
{
    std::vector<const T *> out;
    if (page)
        for (const auto &line : page->lines)
            for (const auto &item : line.items)
                if (item->kind == kind)
                    out.push_back(static_cast<const T *>(item.get()));
    return out;
}

inline std::vector<const PageTable *> tables_of(const PageObject *page)
{
    return items_of<PageTable>(page, qv::page::ItemKind::table);
}

inline const DTable *dtable_of(const PageObject *page)
{
    std::vector<const DTable *> t = items_of<DTable>(page, qv::page::ItemKind::dtable);
    return t.empty() ? nullptr : t.front();
}

} // namespace qv::test

#endif
