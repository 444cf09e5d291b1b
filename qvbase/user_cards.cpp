// User-made (assumed) race cards: the cards of "denmasp2.dat", stored,
// deleted and renumbered under the file's lock, and their conversion into
// race-card header and runner records.
#include "instance.h"
#include "internal.h"
#include "user_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using sp = qv::base::rec::spdenma;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racedhrec;

const char kCardFile[] = "denmasp2.dat";

// Exactly f.width bytes are copied and a terminator is not written, so the source must hold at
// least that many characters.
void put(char *record, qv::base::rec::Field f, const char *bytes)
{
    std::memcpy(record + f.off, bytes, static_cast<std::size_t>(f.width));
}

// The race code of a user-made card: place, card number, today's month and
// day, two blanks. The year field holds the card number, which marks the code
// as a user-made one.
void card_race_code(char *out12, const char *card)
{
    // The twelve bytes are filled completely and not terminated. conv_tn2rd and conv_tn2rdh both
    // build their code here, so a header and its runners carry the same code only if they are
    // converted on the same day.
    std::memcpy(out12, card + sp::BASYOCD.off, 2);
    std::memcpy(out12 + 2, card + sp::ID.off, 4);
    char mmdd[8];
    // For a date of 20240315 the remainder is 315, and the padding restores the leading zero to
    // give "0315".
    std::snprintf(mmdd, sizeof mmdd, "%04d", qv::today() % 10000);
    std::memcpy(out12 + 6, mmdd, 4);
    out12[10] = out12[11] = ' ';
}

// Four digits are written whatever f.width says, so the field must be at least four bytes wide.
// This is the real year, unlike the year part of the race code.
void put_year(char *record, qv::base::rec::Field f)
{
    char year[8];
    std::snprintf(year, sizeof year, "%04d", get_year() % 10000);
    std::memcpy(record + f.off, year, 4);
}

bool blank(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

// Reads the whole card file: ok, missing, or failed (also when its length is
// not a whole number of cards).
qv::base::ReadResult read_cards(const std::string &path, std::string &bytes)
{
    // An empty file passes as ok with no cards. The length check makes the division in card_count
    // exact, and because callers stop on failed, a file of odd length is not rewritten.
    qv::base::ReadResult r = qv::base::read_file(path, bytes);
    if (r == qv::base::ReadResult::ok && bytes.size() % sp::kSize != 0)
        return qv::base::ReadResult::failed;
    return r;
}

int card_count(const std::string &bytes) { return static_cast<int>(bytes.size() / sp::kSize); }
// The index is not checked and must lie below card_count. The pointer is good only until the
// string is resized or replaced.
char *card_at(std::string &bytes, int i) { return bytes.data() + static_cast<std::size_t>(i) * sp::kSize; }

// A card number as "%04d" (numbers stay below 1000).
void put_number(char *card, int number) { qv::Record(card).put(sp::ID, number); }

} // namespace

using qv::base::copy_field;

namespace qv::base {

// Takes a zero-based horse index and gives a bracket from 1 to 8 for a valid index, or 0 for a
// negative one. With 10 runners, base is 1 and extra is 2, so brackets 1 to 6 hold one horse and 7
// and 8 hold two: index 7 falls in bracket 7, index 8 in bracket 8.
int bracket_of(int index, int runners)
{
    if (index < 0)
        return 0;
    if (runners <= 8)
        return index + 1;
    // Every bracket holds runners / 8 horses; the last runners % 8 brackets
    // hold one more. Brackets fill in horse-number order.
    int base = runners / 8, extra = runners % 8;
    // Index of the first horse in the bracket being tried.
    int first = 0;
    for (int bracket = 1; bracket <= 8; ++bracket) {
        int size = base + (bracket > 8 - extra ? 1 : 0);
        if (index < first + size)
            return bracket;
        first += size;
    }
    // The bracket sizes add up to the number of runners, so only an index at or past that number
    // gets here.
    return 8;
}

} // namespace qv::base

extern "C" {

// Reads card by card and stops at the first match. Null means failure, including a missing file,
// while a number that is not found gives a block with a count of zero.
void *get_spdenma(const char *number)
{
    // The last argument of no_throw is the result when the body throws, so no exception crosses
    // the C interface.
    return qv::no_throw(
        [&]() -> void * {
            if (!number || !*get_data_path())
                return nullptr;
            std::ifstream in(qv::native_path(std::string(get_data_path()) + kCardFile), std::ios::binary);
            if (!in)
                return nullptr;
            // A number shorter than four characters matches nothing, yet the file is still read to
            // its end, so a cut card is still reported as null.
            bool wanted = strnlen(number, 4) == 4;
            std::string card(sp::kSize, '\0');
            for (;;) {
                in.read(card.data(), sp::kSize);
                std::streamsize got = in.gcount();
                // Only an end exactly on a card boundary is a normal end. A read error with no
                // bytes and no end of file falls through to the size check and fails.
                if (got == 0 && in.eof())
                    break;
                if (got != sp::kSize)
                    return nullptr; // a cut card: the file is damaged
                if (wanted && std::memcmp(card.data(), number, 4) == 0) {
                    void *block = alloc_data(sp::kSize, 1);
                    if (block)
                        std::memcpy(block, card.data(), sp::kSize);
                    return block;
                }
            }
            return alloc_data(sp::kSize, 0);
        },
        nullptr);
}

// Copies just the leading kHeaderSize bytes of each card, packed together: the step is kHeaderSize
// in the block but kSize in the file.
void *get_spdenma_name_all()
{
    return qv::no_throw(
        [&]() -> void * {
            std::string bytes;
            if (read_cards(qv::base::data_file(kCardFile), bytes) != qv::base::ReadResult::ok)
                return nullptr;
            int n = card_count(bytes);
            void *block = alloc_data(sp::kHeaderSize, n);
            for (int i = 0; block && i < n; ++i)
                std::memcpy(static_cast<char *>(block) + i * sp::kHeaderSize, card_at(bytes, i), sp::kHeaderSize);
            return block;
        },
        nullptr);
}

// Overwrites the card that has the same number, or appends a new one, and hands the stored number
// back in the first four bytes of card. A name starting with a blank is refused.
int set_spdenma(char *card)
{
    return qv::no_throw(
        [&]() -> int {
            if (!card || card[sp::TOKU15.off] == ' ' || !qv::base::may_write_user_files())
                return -1;
            std::string path = qv::base::data_file(kCardFile);
            // Taken before the read and kept until the return, so no other holder of the lock can
            // change the file between the read and the replacement.
            qv::base::FileLock lock(path);
            if (!lock.held())
                return -1;
            std::string bytes;
            // A missing file is no error here: it counts as having no cards, and the first card
            // becomes number 1.
            if (read_cards(path, bytes) == qv::base::ReadResult::failed)
                return -1;
            int n = card_count(bytes);
            std::string stored(card, sp::kSize);
            int at = 0;
            while (at < n && std::memcmp(card_at(bytes, at), card, 4) != 0)
                ++at;
            if (at < n) {
                bytes.replace(static_cast<std::size_t>(at) * sp::kSize, sp::kSize, stored);
            } else {
                // A new card: the number after the last card's.
                int number = (n > 0 ? mui(card_at(bytes, n - 1), 4) : 0) + 1;
                // After a last card "0012" the new one is "0013"; after "0999" it is refused.
                // Replacing an existing card is not subject to this limit.
                if (number >= 1000)
                    return -1;
                put_number(stored.data(), number);
                bytes += stored;
            }
            if (!qv::base::replace_file(path, bytes))
                return -1;
            // The caller's card is changed only once the file has been replaced, so a failed store
            // leaves it as it was.
            std::memcpy(card, stored.data(), 4);
            return 0;
        },
        -1);
}

// Deleting a missing card, or from a missing file, succeeds without a write. Otherwise the
// remaining cards are renumbered from 1, so numbers a caller kept may now mean another card: after
// deleting "0002" of three, the old "0003" is "0002".
int del_spdenma(const char *number)
{
    return qv::no_throw(
        [&]() -> int {
            if (!number || strnlen(number, 4) < 4 || !qv::base::may_write_user_files() || is_tn_dellock())
                return -1;
            std::string path = qv::base::data_file(kCardFile);
            qv::base::FileLock lock(path);
            if (!lock.held())
                return -1;
            std::string bytes;
            switch (read_cards(path, bytes)) {
            case qv::base::ReadResult::missing: return 0;
            case qv::base::ReadResult::failed: return -1;
            case qv::base::ReadResult::ok: break;
            }
            int n = card_count(bytes), at = 0;
            while (at < n && std::memcmp(card_at(bytes, at), number, 4) != 0)
                ++at;
            if (at == n)
                return 0;
            bytes.erase(static_cast<std::size_t>(at) * sp::kSize, sp::kSize);
            // n is still the count before the erase, so n - 1 cards remain.
            for (int i = 0; i < n - 1; ++i)
                put_number(card_at(bytes, i), i + 1);
            return qv::base::replace_file(path, bytes) ? 0 : -1;
        },
        -1);
}

// Nothing in the system raises the lock of card deletions.
int is_tn_dellock() { return 0; }

// The record must have room for rd::kSize bytes.
int conv_tn2rd(char *record, const char *card)
{
    return qv::no_throw(
        [&]() -> int {
            // Blanking comes first, so every field not set below reads as blanks.
            std::memset(record, ' ', rd::kSize);
            card_race_code(record + rd::RACECD.off, card);
            put_year(record, rd::NE);
            copy_field(record, rd::KAI, card, sp::KAI);
            copy_field(record, rd::KAISAI, card, sp::KAISAI);
            record[rd::CYUTI.off] = '0';
            record[rd::IPNTOK.off] = '1';
            record[rd::HIRSYO.off] = card[sp::HIRSYO.off];
            if (card[sp::HIRSYO.off] == '1')
                record[rd::NSEIGEN.off] = '0';
            copy_field(record, rd::TOKU15, card, sp::TOKU15);
            std::string_view name(card + sp::TOKU15.off, sp::TOKU15.width);
            // The view carries the field's width, so the name needs no terminator.
            qv::cp932_put(record + rd::TOKU7.off, name, rd::TOKU7.width);
            // Surface, direction, inner or outer course and course letter follow one
            // another in both layouts.
            static_assert(rd::USA.off == rd::SHIBADA.off + 1 && rd::COURSE.off == rd::SHIBADA.off + 3);
            // The assertion covers the target's offsets; the source relies on the card holding its
            // four bytes in the same order from COURSE on.
            std::memcpy(record + rd::SHIBADA.off, card + sp::COURSE.off, 4);
            copy_field(record, rd::KYORI, card, sp::KYORI);
            copy_field(record, rd::TOSU, card, sp::TOSU);
            put(record, rd::TRITOS, "00");
            put(record, rd::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

// Converts one runner, with index counted from zero. An index outside the card's kRunners entries
// gives -1, with the record already blanked.
int conv_tn2rdh(char *record, const char *card, int index)
{
    return qv::no_throw(
        [&]() -> int {
            std::memset(record, ' ', rh::kSize);
            if (index < 0 || index >= sp::kRunners)
                return -1;
            using ru = sp::runner;
            const char *entry = card + sp::runner_offset(index);
            card_race_code(record + rh::RACECD.off, card);
            put_year(record, rh::NE);
            copy_field(record, rh::KAI, card, sp::KAI);
            copy_field(record, rh::KAISAI, card, sp::KAISAI);
            int runners = mui(card + sp::TOSU.off, sp::TOSU.width);
            record[rh::WAKBAN.off] = static_cast<char>('0' + qv::base::bracket_of(index, runners));
            char number[8];
            // Index 0 becomes "01"; the remainder keeps the text to two digits.
            std::snprintf(number, sizeof number, "%02d", (index + 1) % 100);
            put(record, rh::UMABAN, number);
            copy_field(record, rh::UMACD, entry, ru::UMACD);
            copy_field(record, rh::KBAMEI, entry, ru::KBAMEI);
            copy_field(record, rh::SEIBET, entry, ru::SEIBET);
            copy_field(record, rh::NENREI, entry, ru::NENREI);
            copy_field(record, rh::KINRYO, entry, ru::KINRYO);
            // A runner without a jockey code gets the filler code, which must be in place before
            // fill_jockey_details is given the record's code below.
            if (blank(entry + ru::BKISYCD.off, ru::BKISYCD.width))
                put(record, rh::BKISYCD, "99999");
            else
                copy_field(record, rh::BKISYCD, entry, ru::BKISYCD);
            copy_field(record, rh::KISYU, entry, ru::KISYU);
            copy_field(record, rh::BKISYU, entry, ru::BKISYU);
            copy_field(record, rh::BKYUSCD, entry, ru::BKYUSCD);
            copy_field(record, rh::KYUSYA, entry, ru::KYUSYA);
            copy_field(record, rh::BKYUSYA, entry, ru::BKYUSYA);
            copy_field(record, rh::KYSYOZOK, entry, ru::KYSYOZOK);
            // The horse mark, and the stable's affiliation; the status goes where
            // the race card keeps a scratch ("9"), so that the runner shows as one.
            copy_field(record, rh::UMAKICD, entry, ru::UMAKICD);
            copy_field(record, rh::RTMKMM, entry, ru::RTMKMM);
            copy_field(record, rh::BYOSO, entry, ru::STATUS);
            // Both fill calls take their code from the record itself, so they must follow the
            // copies of UMACD and BKISYCD.
            qv::base::fill_owner(record, record + rh::UMACD.off);
            qv::base::fill_jockey_details(record, record + rh::BKISYCD.off);
            put(record, rh::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

} // extern "C"
