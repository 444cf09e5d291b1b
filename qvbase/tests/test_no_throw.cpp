// Exhausted memory inside a lookup: every allocation of the call fails once
// in turn; the lookup gives its documented failure (null) or its result, and
// nothing escapes the C boundary.
#include "alloc_failure.h"
#include "fixture.h"

namespace {

using qv::test::exec;
using rh = qv::base::rec::racedhrec;

class NoThrow : public qv::test::Database {};

TEST_F(NoThrow, LookupThatRunsOutOfMemoryReturnsNull)
{
    exec("insert into QVDEN2 (RACECD, UMACD, UMABAN, KBAMEI, BKISYCD) values "
         "('052002120811', '0000001', 1, 'ホース', '00100'), ('052002120811', '0000002', 2, 'ホース', '00200')");
    int failures =
        qv::test::each_failed_allocation([] { return qv::Block(get_denmah2code("052002120811", nullptr)); },
                                            [](const qv::Block &b, bool failed) {
                                                if (!failed || b) {
                                                    EXPECT_EQ(qv::Records<rh>(b).size(), 2) << "a result is whole";
                                                }
                                            });
    EXPECT_GT(failures, 0);
    // The lookup leaves no read snapshot or statement behind.
    qv::Block after(get_denmah2code("052002120811", nullptr));
    EXPECT_EQ(qv::Records<rh>(after).size(), 2);
}

} // namespace
