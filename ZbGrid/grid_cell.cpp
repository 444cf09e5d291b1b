// Reading a cell's codes, comparing keys and the trend words.
#include "ZbGrid/grid_cell.h"

#include "platform/cp932.h"

namespace qv::grid {

// Converts between a cell's textual drawing codes and their values, and supplies the text and font
// helpers used for fitting and output. The code's prefix alone decides a kind here, whereas the
// readers of bars and pictures want the cell's stored kind and the prefix to agree before they
// parse the number.
CellKind kind_of_code(std::string_view text)
{
    // The longer prefix is tested first, since a picture code also starts with a single "#" and
    // would otherwise be taken for a bar.
    if (text.starts_with("##"))
        return CellKind::Picture;
    if (text.starts_with("#"))
        return CellKind::Bar;
    return CellKind::Text;
}

std::string bar_text(int percent) { return "#" + std::to_string(percent); }

std::string picture_text(int image_id) { return "##" + qv::image_id_hex(image_id); }

int bar_percent(const CZbCellData &cell)
{
    if (cell.kind != CellKind::Bar || !cell.text.starts_with("#"))
        return 0;
    long n = qv::to_long(std::string_view(cell.text).substr(1));
    // A text of "#150" gives 100.
    return n < 0 ? 0 : n > 100 ? 100 : static_cast<int>(n);
}

int picture_id(const CZbCellData &cell)
{
    if (cell.kind != CellKind::Picture || !cell.text.starts_with("##"))
        return 0;
    return qv::parse_image_id_hex(std::string_view(cell.text).substr(2));
}

std::string_view widest_line(std::string_view text, int lines_per_row)
{
    if (lines_per_row <= 1)
        return text;
    std::string_view best;
    bool first = true;
    while (true) {
        std::size_t nl = text.find('\n');
        // On the last line nl is npos, and substr then takes all that remains.
        std::string_view line = text.substr(0, nl);
        if (nl != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        // Lengths are in bytes, so a double-byte character counts as two. The result is a view
        // into the caller's text and lives no longer than it.
        if (first || line.size() > best.size())
            best = line;
        first = false;
        if (nl == std::string_view::npos)
            return best;
        text.remove_prefix(nl + 1);
    }
}

std::string_view trend_word(std::string_view text2, bool for_print)
{
    static const char *const words[] = {"一変", "良化", "平行", "下味", "下降"};
    // The digit is the index plus one: "3" picks words[2].
    if (text2.size() == 1 && text2[0] >= '1' && text2[0] <= '5')
        return words[text2[0] - '1'];
    return for_print ? "　　" : "    ";
}

qv::Font gothic_font(double points, int dpi, bool bold)
{
    return qv::point_font("ＭＳ ゴシック", points, dpi, bold ? 700 : 0);
}

} // namespace qv::grid
