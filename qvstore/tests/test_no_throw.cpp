// Exhausted memory inside an import: every allocation of the call fails once
// in turn; the import fails (-1) and rolls its file back, or imports it
// whole, and nothing escapes the C boundary.
#include "platform/tests/alloc_failure.h"
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;

TEST_F(ImportTest, ImportThatRunsOutOfMemoryRollsBack)
{
    std::string p =
        file("den1.qv2", {card(key("05", 20030412, 11), 20030410), card(key("05", 20030412, 12), 20030410)});
    // No recording callbacks: their own allocations are not the import's.
    int failures = qv::test::each_failed_allocation([&] { return QVB_register(5, p.c_str(), nullptr, nullptr); },
                                                    [&](int r, bool failed) {
                                                        EXPECT_FALSE(qv::store::db_in_write_transaction());
                                                        if (failed && r != 0) {
                                                            EXPECT_EQ(r, -1);
                                                            EXPECT_EQ(count("QVDEN1"), 0)
                                                                << "a failed file leaves nothing";
                                                        } else {
                                                            EXPECT_EQ(r, 0);
                                                            EXPECT_EQ(count("QVDEN1"), 2);
                                                            exec("delete from QVDEN1");
                                                            exec("delete from QVCALENDER");
                                                            exec("delete from QVYEAR");
                                                        }
                                                    });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(import(5, p), 0);
    EXPECT_EQ(count("QVDEN1"), 2);
}
