// The items dialog's rows and OK rule: 94 excluded items are refused, 93
// accepted, and the checks go back to the item numbers' bytes.
#include "qvbuild/items.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace b = qv::build;

TEST(Items, OkNeedsEightItemsLeft)
{
    b::NoItems flags{};
    flags[200] = 5; // past the items: kept as it is
    b::ItemChoice choice(flags);
    ASSERT_EQ(choice.rows().size(), 101u);
    for (int i = 0; i < 94; ++i)
        choice.set_excluded(i, true);
    b::NoItems out{};
    std::string refusal;
    EXPECT_FALSE(choice.accept(out, refusal));
    EXPECT_EQ(refusal.rfind("理論構築には最低８つの理論項目が必要です。", 0), 0u);

    choice.set_excluded(93, false);
    refusal.clear();
    ASSERT_TRUE(choice.accept(out, refusal));
    EXPECT_TRUE(refusal.empty());
    const b::ItemChoice::Row &first = choice.rows()[0];
    EXPECT_EQ(out[static_cast<std::size_t>(first.number - 1)], 1);
    const b::ItemChoice::Row &last = choice.rows()[100];
    EXPECT_EQ(out[static_cast<std::size_t>(last.number - 1)], 0);
    EXPECT_EQ(out[200], 5);

    b::ItemChoice again(out);
    EXPECT_TRUE(again.rows()[0].excluded);
    EXPECT_FALSE(again.rows()[100].excluded);
    EXPECT_FALSE(again.rows()[0].name.empty());
}

} // namespace
