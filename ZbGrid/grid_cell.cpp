// Reading a cell's codes, comparing keys and the trend words.
#include "ZbGrid/grid_cell.h"

#include "qvutil/qvutil.h"

#include <climits>
#include <cstdio>

namespace zbgrid {

ZbCellKind kind_of_code(std::string_view text)
{
    if (text.starts_with("##"))
        return ZbCellKind::Picture;
    if (text.starts_with("#"))
        return ZbCellKind::Bar;
    return ZbCellKind::Text;
}

std::string bar_text(int percent)
{
    return "#" + std::to_string(percent);
}

std::string picture_text(std::uint32_t image_id)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "##%08X", image_id);
    return buf;
}

int bar_percent(const CZbCellData &cell)
{
    if (cell.kind != ZbCellKind::Bar || !cell.text.starts_with("#"))
        return 0;
    long n = text_number(std::string_view(cell.text).substr(1));
    return n < 0 ? 0 : n > 100 ? 100 : static_cast<int>(n);
}

std::uint32_t picture_id(const CZbCellData &cell)
{
    if (cell.kind != ZbCellKind::Picture || !cell.text.starts_with("##"))
        return 0;
    std::uint32_t id = 0;
    for (std::size_t i = 2; i < cell.text.size() && i < 10; ++i) {
        char c = cell.text[i];
        int d = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : -1;
        if (d < 0)
            break;
        id = id * 16 + static_cast<std::uint32_t>(d);
    }
    return id;
}

long text_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int d = text[i] - '0';
        if (value > (LONG_MAX - d) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + d;
    }
    return negative ? -value : value;
}

int cp932_compare(std::string_view a, std::string_view b)
{
    const char *p = a.data(), *pe = p + a.size();
    const char *q = b.data(), *qe = q + b.size();
    while (p < pe && q < qe) {
        unsigned ca = static_cast<unsigned char>(*p), cb = static_cast<unsigned char>(*q);
        if (ca == cb && ca < 0x80) {
            ++p, ++q;
            continue;
        }
        std::size_t na = qv::cp932_char_len(p, pe), nb = qv::cp932_char_len(q, qe);
        if (na == 2)
            ca = ca << 8 | static_cast<unsigned char>(p[1]);
        if (nb == 2)
            cb = cb << 8 | static_cast<unsigned char>(q[1]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        p += na;
        q += nb;
    }
    if (p < pe)
        return 1;
    return q < qe ? -1 : 0;
}

std::string_view widest_line(std::string_view text, int lines_per_row)
{
    if (lines_per_row <= 1)
        return text;
    std::string_view best;
    bool first = true;
    while (true) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (nl != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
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
    if (text2.size() == 1 && text2[0] >= '1' && text2[0] <= '5')
        return words[text2[0] - '1'];
    return for_print ? "　　" : "    ";
}

std::uint32_t resolve_color(std::uint32_t color)
{
    if (!(color & kZbSysColor))
        return color & 0xFFFFFF;
    // The classic system colours, as COLORREF.
    switch (color & 0xFF) {
    case kColorWindow: return 0xFFFFFF;
    case kColorWindowText: return 0x000000;
    case kColorHighlight: return 0x6A240A;
    case kColorHighlightText: return 0xFFFFFF;
    case kColorBtnFace: return 0xC0C0C0;
    case kColorBtnShadow: return 0x808080;
    case kColorGrayText: return 0x808080;
    case kColorBtnText: return 0x000000;
    case 0: return 0xC0C0C0;  // scroll bar
    case 1: return 0x808000;  // desktop
    case 2: return 0x6A240A;  // active caption
    case 3: return 0x808080;  // inactive caption
    case 4: return 0xC0C0C0;  // menu
    case 6: return 0x000000;  // window frame
    case 7: return 0x000000;  // menu text
    case 9: return 0xFFFFFF;  // caption text
    case 20: return 0xFFFFFF; // button highlight
    case 21: return 0x404040; // dark shadow
    case 22: return 0xC0C0C0; // light
    case 23: return 0x000000; // info text
    case 24: return 0xE1FFFF; // info background
    default: return 0x000000;
    }
}

} // namespace zbgrid
