// Exhausted memory while a page is built: each allocation of a call fails in
// turn; the call answers 0 (or null) and the page stays as it was.
#include "platform/tests/alloc_failure.h"
#include "qvpage/tests/page_fixture.h"

#include <functional>

namespace {

// What a failed call must leave untouched.
struct Shape {
    std::size_t lines, items, links;
    int x, height;
    bool operator==(const Shape &) const = default;
};

Shape shape_of(PageObject *page)
{
    const auto &line = page->lines.back();
    return {page->lines.size(), line.items.size(), page->links.size(), line.x, line.height};
}

} // namespace

TEST_F(PageTest, FailedAllocationsLeaveThePageAsItWas)
{
    NewLine(page);
    SetString(page, "first", 0, &f12, 1, "A");
    int widths[] = {4, 6};
    PageTable *table = MakeTable(page, &f12, 2, 2, widths);
    ASSERT_NE(table, nullptr);
    struct Call {
        const char *name;
        std::function<bool()> run; // true when the call did its work
    } calls[] = {
        {"SetStringEx",
         [&] { return SetStringEx(page, "a text longer than a short string", 0, &f12, 3, "1234", "5678") == 1; }},
        {"SetImage", [&] { return SetImage(page, "5", "link", 0, 2, "X") == 1; }},
        {"MakeTable", [&] { return MakeTable(page, &f12, 3, 2, widths) != nullptr; }},
        {"NewLine", [&] { return NewLine(page) == 1; }},
    };
    for (const Call &call : calls) {
        int failures = 0;
        for (long n = 1; n < 100; ++n) {
            Shape before = shape_of(page);
            bool done;
            bool failed;
            {
                qv::test::AllocationFailure fail(n);
                done = call.run();
                failed = fail.failed();
            }
            if (!failed) {
                EXPECT_TRUE(done) << call.name;
                break;
            }
            ++failures;
            EXPECT_FALSE(done) << call.name << " " << n;
            EXPECT_EQ(shape_of(page), before) << call.name << " " << n;
        }
        EXPECT_GE(failures, 1) << call.name;
    }

    // A table cell keeps its old text and link when the new ones find no room.
    ASSERT_EQ(SetTableItem(page, table, &f12, 0, 0xFFFFFF, 1, 1, 0, 0, "old", 4, "C1"), 1);
    std::size_t links = page->links.size();
    int set;
    bool failed;
    {
        qv::test::AllocationFailure fail(1);
        set =
            SetTableItem(page, table, &f12, 0, 0xFFFFFF, 1, 1, 0, 0, "a new text longer than a short string", 4, "C2");
        failed = fail.failed();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(set, 0);
    EXPECT_EQ(table->cell(1, 1).text, "old");
    EXPECT_EQ(page->links.size(), links);
}
