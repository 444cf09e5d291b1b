// The Access functions the generated SQL uses, on CP932 text: like (the
// Like operator), mid and clng. Registered on every connection; no built-in
// text function of the engine touches stored names.
// Private to qvstore and its tests.
#ifndef QVSTORE_SQL_FUNCTIONS_H
#define QVSTORE_SQL_FUNCTIONS_H

#include <string>
#include <string_view>

struct sqlite3;

namespace qv::store {

// Like: % matches any run of characters, _ exactly one character (one or two
// bytes), a class of one character ("[%]", "[_]", "[[]") that character
// literally, as in Access; an escape character makes the next one literal.
// ASCII letters fold case; double-byte characters compare byte for byte, so
// their trail bytes never fold and never act as wildcards.
bool cp932_like(std::string_view pattern, std::string_view text, std::string_view escape = {});

// Mid(text, start[, length]): 1-based, on bytes. start above the length
// gives an empty text; length < 0 means "to the end".
std::string access_mid(std::string_view text, long long start, long long length);

// CLng of a text: blanks around it ignored, its leading number (Val) rounded
// half to even; a blank or non-numeric text reads 0. False on overflow.
bool access_clng_text(std::string_view text, int *out);
// CLng of a number: rounded half to even. False on overflow.
bool access_clng_number(double value, int *out);

// The text with its single-byte ASCII letters upper-cased; double-byte
// characters stay as they are (names, operator letters).
std::string upper_ascii(std::string_view text);

// Registers like (2 and 3 arguments), mid (2 and 3) and clng (1).
int register_sql_functions(sqlite3 *db);

} // namespace qv::store

#endif
