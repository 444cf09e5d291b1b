// The special-registration list without widgets (private to qvdesk): the
// five cells of a race row of get_tok2all (a 360-byte race-card record) and
// the rows of a whole block. Texts CP932.
#ifndef QVDESK_TOKUREG_ROWS_H
#define QVDESK_TOKUREG_ROWS_H

#include <array>
#include <string>
#include <vector>

namespace qv::desk {

// 年月日, 開催, R, レース名, 頭数.
using TokuRegRow = std::array<std::string, 5>;

// The cells of one race record: "%02d/%02d/%02d" of the date, "%d%s%d" of
// meeting number, one-character place name and meeting day ("%d??%d" for a
// place code outside 0 to 9), the race number, the race name without its
// trailing blanks and the number of registered horses.
TokuRegRow tokureg_row(const char *record);
// The rows of a block of race records, in block order; none for null.
std::vector<TokuRegRow> tokureg_rows(const void *block);

} // namespace qv::desk

#endif
