// Code-master text files (kinds 16 to 22): one code a line, the code in the
// line's first characters and its text after it. Stored files depend on the
// code widths.
#ifndef QVSTORE_LAYOUTS_CODE_MASTER_H
#define QVSTORE_LAYOUTS_CODE_MASTER_H

#include <string_view>

namespace qv::store::layout {

struct CodeMasterKind {
    int kind;
    std::string_view table;
    std::string_view key; // the code column
    int width;            // characters of the code
};

inline constexpr CodeMasterKind kCodeMasterKinds[] = {
    {16, "QVBASYO", "BASYOCD", 2},  // racecourses
    {17, "QVJYOKEN", "JYOKEN", 5},  // race conditions
    {18, "QVJYOHUKA", "JYOHUK", 2}, // condition addenda
    {19, "QVUMAKI", "UMAKICD", 2},  // horse marks
    {20, "QVKEIRO", "KEIROCD", 2},  // coat colours
    {21, "QVKESSYU", "BKESYCD", 2}, // breeds
    {22, "QVSANTI", "SANTICD", 3},  // breeding places
};

// A line keeps at most this many bytes before its line end; the rest of a
// longer line is dropped.
inline constexpr int kCodeMasterLineMax = 99;

constexpr const CodeMasterKind *code_master_kind(int kind)
{
    for (const CodeMasterKind &k : kCodeMasterKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace qv::store::layout

#endif
