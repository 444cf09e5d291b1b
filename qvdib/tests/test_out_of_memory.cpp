// Exhausted memory inside the DIB calls: each allocation of a call fails in
// turn; the call gives its documented failure, throws nothing and keeps
// nothing it had made.
#include "platform/tests/alloc_failure.h"
#include "qvdib/tests/dib_fixture.h"

#include "platform/recording_canvas.h"

using namespace qv::test;

namespace {

// Round n makes the n-th allocation fail, until a round ends without reaching its failure; that
// round must succeed and ends the loop. The bound of 100 merely stops a call that never succeeds.
TEST(OutOfMemory, PaletteOfADibIsNullAndKeepsNothing)
{
    TrueColourScreen screen;
    DibPtr dib(CreateDibPalette24());
    ASSERT_TRUE(dib);
    int failures = 0;
    for (long n = 1; n < 100; ++n) {
        long live = live_allocations();
        DibPalette *palette;
        bool failed;
        {
            // The guard lives in its own block so that the checks below can allocate freely;
            // failed() has to be read before it goes.
            AllocationFailure fail(n);
            palette = CreateDibToPalette(dib.get());
            failed = fail.failed();
        }
        if (!failed) {
            ASSERT_NE(palette, nullptr);
            EXPECT_EQ(palette->entries.size(), 256u);
            DeleteDibPalette(palette);
            break;
        }
        ++failures;
        EXPECT_EQ(palette, nullptr) << n;
        EXPECT_EQ(live_allocations(), live) << "allocation " << n;
    }
    // An exact count: a further allocation in the call changes this number.
    EXPECT_EQ(failures, 2) << "the palette and its entries";
}

TEST(OutOfMemory, TransparentBlitDrawsNothingAndReturnsZero)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(4, 3));
    int failures = 0;
    for (long n = 1; n < 100; ++n) {
        // A new canvas each round, so operations from an earlier round cannot be mistaken for this
        // one's.
        qv::RecordingCanvas rec;
        int lines;
        bool failed;
        {
            AllocationFailure fail(n);
            lines = StretchTransparentDibBlt(&rec, 0, 0, 8, 6, dib.get(), 0, 0, 0, 0, 0);
            failed = fail.failed();
        }
        if (!failed) {
            // The answer counts destination rows: 6, although the DIB has 3.
            EXPECT_EQ(lines, 6);
            EXPECT_EQ(rec.ops_of(qv::OpKind::pixels).size(), 1u);
            break;
        }
        ++failures;
        EXPECT_EQ(lines, 0) << "allocation " << n;
        EXPECT_TRUE(rec.ops_of(qv::OpKind::pixels).empty()) << "allocation " << n;
    }
    EXPECT_GE(failures, 2) << "the mask and the recorded operation at least";
}

} // namespace
