// GetStringColumns: text widths in page character columns.
#include "qvdesk/string_columns.h"

#include "qvpage/qvpage.h"

int GetStringColumns(const qv::Font *font, const char *text)
{
    const int unit = GetStringSize(nullptr, font, "漢字漢字漢字").cx / 12 + 1;
    return GetStringSize(nullptr, font, text ? text : "").cx / unit + 1;
}
