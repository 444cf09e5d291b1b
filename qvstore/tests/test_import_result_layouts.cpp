// The result layouts fill exactly the columns of their tables, with their
// types, and no text field is wider than its column.
#include "qvstore/import/layouts/result.h"
#include "qvstore/schema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace layout = qv::store::layout;

namespace {

// Compares the result layouts with the table schema in both directions. Each layout is expanded to
// a map from column name to type and width, and the columns filled outside the layout are added.
// Walking the table then finds columns that nothing fills, wrong types and text that is too wide,
// and a final count finds fields without a column. The course-record layout is checked against the
// race layout instead.
struct Filled {
    bool is_int;
    int width; // bytes of a text field
};

// The columns a layout's fields fill, numbered blocks expanded.
std::map<std::string, Filled> columns_of(const layout::RecordLayout &l)
{
    std::map<std::string, Filled> out;
    for (const layout::Field &f : l.fields) {
        if (layout::is_column(f.conv)) {
            EXPECT_TRUE(out.emplace(std::string(f.name), Filled{f.conv == layout::Conv::Int, f.width}).second)
                << f.name;
        }
    }
    // Numbers start at 1: a block of count 3 with a field X gives X1, X2 and X3, all of the same
    // type and width.
    for (const layout::Block &b : l.blocks)
        for (int n = 1; n <= b.count; ++n)
            for (const layout::Field &f : b.fields)
                if (layout::is_column(f.conv))
                    out.emplace(std::string(f.name) + std::to_string(n), Filled{f.conv == layout::Conv::Int, f.width});
    return out;
}

// "TEXT(12)" gives 12, as stoi stops at the bracket. Any other type gives 0, so a text field of
// one byte or more fails the width check there.
int text_width(const std::string &type) { return type.rfind("TEXT(", 0) == 0 ? std::stoi(type.substr(5)) : 0; }

} // namespace

TEST(ImportLayouts, ResultLayoutsFillEveryColumnOfTheirTables)
{
    const Filled racecd{false, 12};
    std::map<std::string, Filled> runner_extra{{"RACECD", racecd},      {"DATAFLG", {false, 1}},
                                               {"SYUBOCD", {false, 7}}, {"KBASYO", {false, 20}},
                                               {"BM1OR2", {false, 30}}, {"BM1OR2TIME", {false, 4}}};
    // Columns a runner shares with its race take type and width from the race layout; at() throws,
    // failing the test, if the name is missing there.
    const std::map<std::string, Filled> race = columns_of(layout::kRaceResultRace);
    for (const layout::Field &c : layout::kRunnerRaceColumns)
        runner_extra.emplace(std::string(c.name), race.at(std::string(c.name)));
    struct Case {
        const layout::RecordLayout *l;
        const char *table;
        std::map<std::string, Filled> extra; // columns the importer fills itself
        std::set<std::string> unwritten;     // columns no import writes
    } cases[] = {
        {&layout::kRaceResultRace, "QVSEI1", {{"RACECD", racecd}, {"NEGAHI", {true, 8}}}, {}},
        {&layout::kRaceResultRunning, "QVSEI1KEIKA", {{"RACECD", racecd}, {"MKDATE", {true, 8}}}, {}},
        {&layout::kRunnerResult, "QVSEI2", runner_extra, {"MAEURIF", "HASOU", "STIMER", "STIMEO"}},
    };
    for (const Case &c : cases) {
        std::map<std::string, Filled> filled = columns_of(*c.l);
        // A column both in the layout and listed as extra fails here.
        for (const auto &[name, f] : c.extra)
            EXPECT_TRUE(filled.emplace(name, f).second) << c.table << " " << name;
        const qv::store::TableDef *t = qv::store::find_table(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        std::size_t matched = 0;
        for (const qv::store::ColumnDef &col : t->columns) {
            // Skipped before it is counted, so a field that does fill such a column makes the
            // final count differ.
            if (c.unwritten.count(col.name))
                continue;
            auto it = filled.find(col.name);
            ASSERT_NE(it, filled.end()) << c.table << " column " << col.name << " is filled by no field";
            ++matched;
            EXPECT_EQ(it->second.is_int, col.type == "INTEGER") << c.table << "." << col.name << " " << col.type;
            if (!it->second.is_int) {
                EXPECT_LE(it->second.width, text_width(col.type)) << c.table << "." << col.name << " " << col.type;
            }
        }
        // Column names are unique, so equal counts leave no filled name over.
        EXPECT_EQ(matched, filled.size()) << c.table << ": a field fills a column the table does not have";
    }
    // The course-record columns are those of the race result, shifted.
    for (const layout::Field &f : layout::kCourseRecord.fields) {
        if (!layout::is_column(f.conv))
            continue;
        const layout::Field *g = layout::find_field(layout::kRaceResultRace, f.name);
        ASSERT_NE(g, nullptr) << f.name;
        // With a shift of 100, a race field at offset 150 must stand at 50 here.
        EXPECT_EQ(g->off - layout::kCourseRecordShift, f.off) << f.name;
        EXPECT_EQ(g->width, f.width) << f.name;
        EXPECT_EQ(g->conv, f.conv) << f.name;
    }
}
