// docs/records.md carries the lookup-record tables exactly as records.h
// gives them, every one of them.
#include "qvbase/lookups/internal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Each table in the document is collected under its record name first, then compared with the text
// generated from the code. A missing table, a differing one and a leftover one each fail at a
// separate check.
TEST(RecordDocs, RecordsMdMatchesTheLookupLayouts)
{
    // Binary mode keeps the bytes as stored, so a document with CRLF line ends fails the search
    // for the marker's closing newline below.
    std::ifstream in(QV_RECORDS_MD, std::ios::binary);
    ASSERT_TRUE(in) << QV_RECORDS_MD;
    std::string doc(std::istreambuf_iterator<char>(in), {});
    const std::string begin = "<!-- record: ", end = "<!-- end of record -->";
    std::map<std::string, std::string> tables; // name -> the table the doc holds
    for (std::size_t at = doc.find(begin); at != std::string::npos; at = doc.find(begin, at + 1)) {
        std::size_t name_end = doc.find(" -->\n", at);
        std::size_t table_end = doc.find(end, at);
        ASSERT_NE(name_end, std::string::npos);
        ASSERT_NE(table_end, std::string::npos);
        std::string name = doc.substr(at + begin.size(), name_end - at - begin.size());
        // The 5 is the length of " -->\n", so the table starts on the line after its marker and
        // runs up to the end marker.
        tables[name] = doc.substr(name_end + 5, table_end - name_end - 5);
    }
    for (const qv::base::RecordTable &t : qv::base::lookup_record_tables()) {
        std::string name(t.name);
        auto it = tables.find(name);
        ASSERT_NE(it, tables.end()) << name << " has no table; print them with qvbase_print_record_tables";
        EXPECT_EQ(it->second, qv::base::record_table_markdown(t))
            << name << ": print the tables with qvbase_print_record_tables";
    }
    // Since every layout was found above, a larger map means extra names.
    EXPECT_EQ(tables.size(), qv::base::lookup_record_tables().size()) << "a table for a layout that is gone";
}
