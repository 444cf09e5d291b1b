// The Access forms of the generated SQL, run on SQLite. A short list of
// rewrites on the statement's tokens, with knowledge of the schema's column
// types; quoted values are never touched:
//   1. & joining texts becomes ||.
//   2. + between two text operands (Mid(...), TEXT columns, quoted texts)
//      becomes ||, as Access joins texts with +.
//   3. A comparison of a text operand (a chain joined by ||) with a number
//      literal compares numerically: CAST(operand AS NUMERIC).
//   4. / divides in floating point: *1.0/.
//   5. col Like 'P%' on a TEXT column, P free of wildcards and of ASCII
//      letters, becomes the equal range (col >= 'P' AND col < 'P+1') so
//      that an index serves it.
// Private to qvstore and its tests.
#ifndef QVSTORE_SQL_ADAPT_H
#define QVSTORE_SQL_ADAPT_H

#include <string>
#include <string_view>

namespace qv::store {

std::string adapt_access_sql(std::string_view sql);

} // namespace qv::store

#endif
