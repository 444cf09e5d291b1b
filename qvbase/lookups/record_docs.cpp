// The lookup-record layouts as Markdown tables, the form docs/records.md
// carries them (its test holds the two equal).
#include "qvbase/lookups/internal.h"

#include <algorithm>
#include <vector>

namespace qv::base {

namespace {

using namespace rec;

// Only umadimsire names overlays; for the other entries there are none to merge. Nested layouts
// such as racelistrec::group have entries of their own under the qualified name, so a new nested
// record needs its own line here as well.
constexpr RecordTable kTables[] = {
    {"racedrec", racedrec::kFields},
    {"racedhrec", racedhrec::kFields},
    {"racermrec", racermrec::kFields},
    {"racerhrec", racerhrec::kFields},
    {"qvbumarec", qvbumarec::kFields},
    {"umadimsire", umadimsire::kFields, umadimsire::kOverlays},
    {"namerec", namerec::kFields},
    {"sirerec", sirerec::kFields},
    {"jockeyrec", jockeyrec::kFields},
    {"stablerec", stablerec::kFields},
    {"calendarrow", calendarrow::kFields},
    {"gradedrow", gradedrow::kFields},
    {"payoutrec", payoutrec::kFields},
    {"racelistrec", racelistrec::kFields},
    {"racelistrec::group", racelistrec::group::kFields},
    {"racecoderec", racecoderec::kFields},
    {"racenamerec", racenamerec::kFields},
    {"yearrow", yearrow::kFields},
    {"sjsrec", sjsrec::kFields},
    {"spdenma", spdenma::kFields},
    {"spdenma::runner", spdenma::runner::kFields},
    {"denmatnrec", denmatnrec::kFields},
    {"codeentry", codeentry::kFields},
    {"racerhyrec", racerhyrec::kFields},
    {"racehistrec", racehistrec::kFields},
    {"oddsrec", oddsrec::kFields},
    {"oddsitemrec", oddsitemrec::kFields},
    {"commentrec", commentrec::kFields},
    {"pedrec", pedrec::kFields},
    {"pedrec::entry", pedrec::entry::kFields},
};

// A pad byte outside the three known ones prints as "?", so a layout with a new pad still yields a
// table, but needs a case here to read properly.
const char *pad_text(char pad)
{
    switch (pad) {
    case ' ': return "blanks";
    case '0': return "zeros";
    case '\0': return "zero bytes";
    default: return "?";
    }
}

} // namespace

// The span points into the constant array, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const RecordTable> lookup_record_tables() { return kTables; }

std::string record_table_markdown(const RecordTable &table)
{
    std::vector<qv::Field> fields(table.fields.begin(), table.fields.end());
    fields.insert(fields.end(), table.overlays.begin(), table.overlays.end());
    // Overlays were appended after the plain fields, and the sort is stable, so at an equal offset
    // the plain field comes first and its overlay right below it.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const qv::Field &a, const qv::Field &b) { return a.off < b.off; });
    std::string out = "| offset | width | field | pad, alignment |\n|---|---|---|---|\n";
    // A blank-padded, left-aligned field X of width 2 at offset 8 gives "| 8 | 2 | X | blanks,
    // left |".
    for (const qv::Field &f : fields)
        out += "| " + std::to_string(f.off) + " | " + std::to_string(f.width) + " | " + std::string(f.name) + " | " +
               pad_text(f.pad) + (f.right ? ", right" : ", left") + " |\n";
    return out;
}

} // namespace qv::base
