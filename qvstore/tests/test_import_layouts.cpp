// The layouts fill exactly the columns of their tables, with their types.
#include "qvstore/import/layouts/layouts.h"
#include "qvstore/schema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace layout = qv::store::layout;

// Each case gathers in one map the column names that the importer itself, the plain fields and the
// numbered block fields supply, each with whether it is an integer. The map is then held against
// the table's definition in both directions, so a missing column, a surplus name and a wrong type
// all fail.
TEST(ImportLayouts, EveryColumnOfTheTableAndNoOther)
{
    struct Case {
        const layout::RecordLayout *l;
        const char *table;
        std::map<std::string, bool> extra; // columns the importer fills itself: name -> integer
    } cases[] = {
        {&layout::kRaceCard, "QVDEN1", {{"RACECD", false}}},
        {&layout::kRaceCardRunner, "QVDEN2", {{"RACECD", false}, {"SYUBOCD", false}}},
        {&layout::kOdds, "QVYODDS", {{"RACECD", false}}},
        {&layout::kOdds, "QVKODDS", {{"RACECD", false}}},
        {&layout::kSpecialRace, "QVTOK1", {{"RACECD", false}}},
        {&layout::kSpecialRunner,
         "QVTOK2",
         {{"RACECD", false}, {"SYUBOCD", false}, {"WAKBAN", true}, {"UMABAN", true}}},
    };
    for (const Case &c : cases) {
        std::map<std::string, bool> filled = c.extra;
        for (const layout::Field &f : c.l->fields) {
            if (layout::is_column(f.conv)) {
                // The emplace fails on a name already present, so a field given twice, or one also
                // listed in extra, is caught here.
                EXPECT_TRUE(filled.emplace(std::string(f.name), f.conv == layout::Conv::Int).second) << f.name;
            }
        }
        // Block fields repeat with a number from 1 without padding: a field X in a block of count
        // 3 fills X1, X2 and X3.
        for (const layout::Block &b : c.l->blocks)
            for (int n = 1; n <= b.count; ++n)
                for (const layout::Field &f : b.fields)
                    filled.emplace(std::string(f.name) + std::to_string(n), f.conv == layout::Conv::Int);
        const qv::store::TableDef *t = qv::store::find_table(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        std::set<std::string> columns;
        for (const qv::store::ColumnDef &col : t->columns) {
            columns.insert(col.name);
            auto it = filled.find(col.name);
            // This must stop the test, since the iterator is dereferenced next.
            ASSERT_NE(it, filled.end()) << c.table << " column " << col.name << " is filled by no field";
            EXPECT_EQ(it->second, col.type == "INTEGER") << c.table << "." << col.name << " " << col.type;
        }
        for (const auto &[name, is_int] : filled)
            EXPECT_EQ(columns.count(name), 1u) << c.table << " has no column " << name;
    }
}
