// The layouts as Markdown tables, the form docs/records.md carries them.
#include "tools/datagen/datagen.h"

#include <algorithm>
#include <map>
#include <vector>

namespace qv::datagen {

namespace {

// The switch has no default, so the compiler can warn when a new conversion lacks its text. The
// question mark after it serves only a value outside the enumeration.
const char *conv_text(layout::Conv c)
{
    switch (c) {
    case layout::Conv::Int: return "integer";
    case layout::Conv::Text: return "text";
    case layout::Conv::Trim: return "trimmed text";
    case layout::Conv::TrimNull: return "trimmed text, NULL when empty";
    case layout::Conv::SqueezeNull: return "text without blanks, NULL when empty";
    case layout::Conv::RecordInt: return "digits, no column";
    case layout::Conv::RecordText: return "bytes, no column";
    case layout::Conv::Key: return "race key block";
    case layout::Conv::Blocks: return "blocks";
    case layout::Conv::Fixed: return "fixed bytes";
    case layout::Conv::Filler: return "not read";
    }
    return "?";
}

// The tables list what is read field by field: the race key block has its own
// table, a run of blocks and fixed bytes their own lines, and filler is the
// bytes not listed.
bool listed(layout::Conv c)
{
    // An exclusion list: a conversion added later is listed in the tables unless it is named here
    // too.
    return c != layout::Conv::Key && c != layout::Conv::Blocks && c != layout::Conv::Fixed && c != layout::Conv::Filler;
}

// Appends one Markdown table to out. The offsets are printed as the fields hold them, from the
// start of the record or of a block, so the caller words the column head to match.
void table(std::string &out, std::span<const layout::Field> fields, const char *offset_head)
{
    // Pointers into the caller's span; the layout's own field order is left as it is.
    std::vector<const layout::Field *> sorted;
    for (const layout::Field &f : fields)
        if (listed(f.conv))
            sorted.push_back(&f);
    // Stable, so two fields that start at the same offset keep the order of the layout.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const layout::Field *a, const layout::Field *b) { return a->off < b->off; });
    out += std::string("| ") + offset_head + " | width | field | conversion |\n|---|---|---|---|\n";
    for (const layout::Field *f : sorted)
        out += "| " + std::to_string(f->off) + " | " + std::to_string(f->width) + " | " + std::string(f->name) + " | " +
               conv_text(f->conv) + " |\n";
}

} // namespace

std::string layouts_markdown()
{
    std::string out;
    out += "### Race key block\n\nThe first 20 bytes of every race-keyed record; the race code is place + date + "
           "race.\n\n";
    table(out, layout::RaceKey::kFields, "offset");

    // One section per layout, with every kind that uses it.
    std::vector<const layout::RecordLayout *> order;
    // A map keyed by pointers runs in address order, which can change from run to run. The vector
    // order therefore keeps the layouts in the order of their first kind, and the map only gathers
    // the kinds.
    std::map<const layout::RecordLayout *, std::vector<int>> kinds;
    for (const layout::KindLayout &k : layout::kKindLayouts) {
        // Asked before the next use of kinds[k.layout], which inserts the entry; the other way
        // round no layout would reach order.
        if (!kinds.count(k.layout))
            order.push_back(k.layout);
        kinds[k.layout].push_back(k.kind);
    }
    for (const layout::RecordLayout *l : order) {
        // Joins the kinds as a phrase: one gives "5", two give "5 and 12", three give "5, 12 and
        // 13".
        std::string names;
        const std::vector<int> &ks = kinds[l];
        for (std::size_t i = 0; i < ks.size(); ++i)
            names += (i == 0 ? "" : i + 1 == ks.size() ? " and " : ", ") + std::to_string(ks[i]);
        out += "\n### Kind" + std::string(ks.size() > 1 ? "s " : " ") + names + ": " + std::string(l->title) + ", " +
               std::to_string(l->size) + " bytes\n\n";
        if (l->race_keyed)
            out += "Begins with the race key block. ";
        out += "Bytes not listed are not read.\n\n";
        table(out, l->fields, "offset");
        for (const layout::Block &b : l->blocks) {
            out +=
                "\nBlock `" + std::string(b.name) + "`: " + std::to_string(b.count) + " blocks of " +
                std::to_string(b.stride) + " bytes from offset " + std::to_string(b.off) +
                (b.numbered_columns ? "; block n fills the columns named with n (1 to " + std::to_string(b.count) + ")"
                                    : "; each block is a row of its own") +
                ".\n\n";
            table(out, b.fields, "offset in block");
        }
        for (const layout::Fixed &x : l->fixed) {
            // Each byte is followed by a blank and the last blank is cut off below, so the bytes
            // CR and LF show as "CR LF". Raw line ends would break the Markdown line.
            std::string shown;
            for (char c : x.bytes)
                shown += c == '\r' ? "CR " : c == '\n' ? "LF " : std::string(1, c) + " ";
            out += "\nFixed bytes at " + std::to_string(x.field.off) + ": " + shown.substr(0, shown.size() - 1) + ".\n";
        }
    }
    return out;
}

} // namespace qv::datagen
