// Prints the lookup-record tables of docs/records.md, each between its
// markers, in the order of the layouts: what the test record_docs expects.
#include "qvbase/lookups/internal.h"

#include <cstdio>

int main()
{
    for (const qv::base::RecordTable &t : qv::base::lookup_record_tables())
        std::printf("<!-- record: %.*s -->\n%s<!-- end of record -->\n\n", static_cast<int>(t.name.size()),
                    t.name.data(), qv::base::record_table_markdown(t).c_str());
    return 0;
}
