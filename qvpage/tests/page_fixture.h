// Pages measured by the fixed-pitch measurer: a byte is |height| / 2 wide,
// a text |height| high. With "ＭＳ ゴシック" of -12 a table's character unit is
// 72 / 12 + 1 = 7 and its text height 12.
#ifndef QVPAGE_TESTS_PAGE_FIXTURE_H
#define QVPAGE_TESTS_PAGE_FIXTURE_H

#include "qvpage/page_model.h"
#include "qvpage/qvpage.h"

#include <ostream>

#include <gtest/gtest.h>

#include <map>

// Images of fixed sizes by id.
class FakeImages : public qv::ImageSizes {
public:
    bool image_size(int id, qv::Size *out) const override
    {
        auto it = sizes.find(id);
        if (it == sizes.end())
            return false;
        *out = it->second;
        return true;
    }
    std::map<int, qv::Size> sizes;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::page::reset_state();
        SetPageMeasurer(&measurer);
        SetPageImageSizes(&images);
        page = NewPageObject(nullptr, 0xFFFFFF, 0xEEEEEE, 0x333333);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        DeletePageObject(page);
        qv::page::reset_state();
    }

    qv::FixedPitchMeasurer measurer;
    FakeImages images;
    PageObject *page = nullptr;
    const qv::Font f12{"ＭＳ ゴシック", -12};
    const qv::Font f20{"ＭＳ ゴシック", -20};
};

namespace qv {
inline std::ostream &operator<<(std::ostream &os, const Rect &r)
{
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
} // namespace qv

#endif
