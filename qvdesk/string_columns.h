// GetStringColumns, the width of a text in half-width columns of the page
// character unit (private to qvdesk): how builders size table columns to
// their texts. Plain, over the page library's measuring.
#ifndef QVDESK_STRING_COLUMNS_H
#define QVDESK_STRING_COLUMNS_H

#include "platform/canvas.h"

// The text's drawn width on the screen (the page library's GetStringSize
// without a device context, that is with the measurer installed by
// SetPageMeasurer) divided by (the width of "漢字漢字漢字" / 12 + 1), plus 1.
int GetStringColumns(const qv::Font *font, const char *text);

#endif
