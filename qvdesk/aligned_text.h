// PutAlignedText, the aligned field of the print-text builders (private to
// qvdesk): the windows' print texts are lines of fixed columns.
#ifndef QVDESK_ALIGNED_TEXT_H
#define QVDESK_ALIGNED_TEXT_H

#include <string>
#include <string_view>

// Copies text (without a terminator) into the line the caller prepared
// (blanks, its final length): alignment 0 at column, 1 at column + (width -
// length) / 2, 2 at column + width - length; any other alignment copies
// nothing. Bytes that would fall outside the line, before its start or past
// its end, are not written; a double-byte character is written whole or not
// at all.
void PutAlignedText(std::string &line, int column, int width, int alignment, std::string_view text);

// The text filled with blanks to width bytes, as printf's "%-*s" (alignment
// 0) or "%*s" (2) does: never cut, so a longer text stands whole.
std::string PadText(std::string_view text, int width, int alignment);

#endif
