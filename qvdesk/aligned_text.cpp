// PutAlignedText: a text at its place in a fixed-column line, never past it.
#include "qvdesk/aligned_text.h"

#include "qvutil/qvutil.h"

// Writes CP932 text into a line of fixed length, left, centred or right in its column: four bytes
// in width 10 at column 20 start at 20, 23 or 26.
void PutAlignedText(std::string &line, int column, int width, int alignment, std::string_view text)
{
    const long length = static_cast<long>(text.size());
    long start = 0;
    switch (alignment) {
    case 0: start = column; break;
    case 1: start = column + (width - length) / 2; break;
    case 2: start = column + static_cast<long>(width) - length; break;
    default: return;
    }
    const long size = static_cast<long>(line.size());
    const char *end = text.data() + text.size();
    for (const char *p = text.data(); p < end;) {
        const long n = static_cast<long>(qv::cp932_char_len(p, end));
        const long at = start + (p - text.data());
        // A character goes in whole or not at all, so none is split at an edge and the line keeps
        // its length.
        if (at >= 0 && at + n <= size)
            line.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(n), p, static_cast<std::size_t>(n));
        p += n;
    }
}

std::string PadText(std::string_view text, int width, int alignment)
{
    // The sign is tested before the cast, which would make a negative width huge. Text as long as
    // the width or longer comes back uncut.
    const std::size_t n =
        width > 0 && static_cast<std::size_t>(width) > text.size() ? static_cast<std::size_t>(width) - text.size() : 0;
    std::string out;
    out.reserve(text.size() + n);
    if (alignment == 2)
        out.append(n, ' ');
    out.append(text);
    if (alignment != 2)
        out.append(n, ' ');
    return out;
}
