// qvindex: the index library: index definitions of our own, chosen and edited
// in two small dialogs, and the speed-type index of one runner from its past
// races (docs/qvindex.md).
#pragma once

class QWidget;

// The 96-byte parameter block of one index definition: the index name, a
// zero-terminated text, stands at byte 4.
inline constexpr int kQvIndexBlockSize = 96;
// The 460-byte result of one runner: the 80-byte head (bytes 0 to 67 filled
// by the caller) and five 76-byte past-race blocks.
inline constexpr int kQvIndexResultSize = 460;

extern "C" {

// Lets the user choose one of the stored definitions and fills the block:
// non-zero when one was chosen, 0 when cancelled.
int GetQVIndex(QWidget *parent, void *block);

// Fills bytes 68 to 459 of one runner's result from its past races (the
// record block of get_uma2racei, newest first): the overall index, the
// overall rise, the number of past-race blocks and the blocks. surface is '1'
// for a turf race, else '0'. Returns 0, or -1 when an argument is null.
int CalcQVIndex(const char *race_code, int race_date, int distance, int surface, const void *block,
                const void *past_races, void *result);

// Lets the user edit the stored definitions; they are saved on OK.
int EditQVIndex(QWidget *parent);

} // extern "C"
