// User-made (assumed) race cards: the cards of "denmasp2.dat", stored,
// deleted and renumbered under the file's lock, and their conversion into
// race-card header and runner records.
#include "qvbase/userdata/instance.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/userdata/user_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

using sp = qv::base::rec::spdenma;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;

// Whole cards of sp::kSize bytes, one after the other without a head, so a card's place in the
// file follows from its index alone.
const char kCardFile[] = "denmasp2.dat";

// The race code of a user-made card: place, card number, today's month and
// day, two blanks. The year field holds the card number, which marks the code
// as a user-made one.
std::string card_race_code(qv::ConstRecord card)
{
    // Card "0012" at place "04" converted on June 2 gives "0400120602" and two blanks. The day is
    // that of the conversion, so the header and the runners of a card share a code only if they
    // are converted on the same day.
    return std::string(card.bytes(sp::BASYOCD)) + std::string(card.bytes(sp::ID)) +
           qv::format("%04d", qv::today() % 10000) + "  ";
}

// The race code has the card number where the year belongs, so the converted records get the real
// year from here for their own year field.
std::string this_year() { return qv::format("%04d", get_year() % 10000); }

// Reads the whole card file: ok, missing, or failed (also when its length is
// not a whole number of cards).
qv::base::ReadResult read_cards(const std::string &path, std::string &bytes)
{
    qv::base::ReadResult r = qv::base::read_file(path, bytes);
    // With a broken length the card borders can no longer be relied on, so the file is marked
    // unreadable and nothing is taken from it. An empty file passes as one with 0 cards.
    if (r == qv::base::ReadResult::ok && bytes.size() % sp::kSize != 0) {
        qv::base::mark_unreadable(path);
        return qv::base::ReadResult::failed;
    }
    return r;
}

int card_count(const std::string &bytes) { return static_cast<int>(bytes.size() / sp::kSize); }
// Does not check the index, so i must be below card_count. The pointer goes into bytes and is lost
// as soon as bytes grows or shrinks.
char *card_at(std::string &bytes, int i) { return bytes.data() + static_cast<std::size_t>(i) * sp::kSize; }

// A card number as "%04d" (numbers stay below 1000).
void put_number(char *card, int number) { qv::Record(card).put(sp::ID, number); }

} // namespace

extern "C" {

// Returns the card with the given four-character number. An unknown or shorter number gives 0
// records; null stands for a file that is missing or cannot be used.
void *get_spdenma(const char *number)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!number || !*get_data_path())
                return nullptr;
            std::string bytes;
            if (read_cards(qv::base::data_file(kCardFile), bytes) != qv::base::ReadResult::ok)
                return nullptr; // missing, unreadable or damaged
            if (strnlen(number, 4) == 4)
                for (int i = 0; i < card_count(bytes); ++i) {
                    const char *card = card_at(bytes, i);
                    // Compared as text, so the number must come with its leading zeros: "0012"
                    // finds the card, "12" does not.
                    if (qv::ConstRecord(card).bytes(sp::ID) == std::string_view(number, sp::ID.width)) {
                        void *block = alloc_data(sp::kSize, 1);
                        if (block)
                            std::memcpy(block, card, sp::kSize);
                        return block;
                    }
                }
            return alloc_data(sp::kSize, 0);
        },
        nullptr);
}

// Returns only the first kHeaderSize bytes of each card, in file order, for a list that does not
// need the runners. A missing file gives null.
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

// Replaces the card with the same number or appends a new one, and writes the final number back
// into the caller's card, which must be sp::kSize bytes long. Returns 0 or -1.
int set_spdenma(char *card)
{
    return qv::no_throw(
        [&]() -> int {
            // A card whose TOKU15 field starts with a blank is refused before the lock is taken.
            if (!card || qv::ConstRecord(card).byte(sp::TOKU15) == ' ' || !qv::base::may_write_user_files())
                return -1;
            return qv::base::change_locked(kCardFile, [&](const std::string &path) -> int {
                std::string bytes;
                // A missing file is no error here: bytes stays empty, there are 0 cards, and the
                // first card creates the file.
                if (read_cards(path, bytes) == qv::base::ReadResult::failed)
                    return -1;
                int n = card_count(bytes);
                // Works on a copy, so the caller's card keeps its old number until the file is
                // written. The view id points into the caller's card and stays valid while bytes
                // changes.
                std::string stored(card, sp::kSize);
                const std::string_view id = qv::ConstRecord(card).bytes(sp::ID);
                int at = 0;
                while (at < n && qv::ConstRecord(card_at(bytes, at)).bytes(sp::ID) != id)
                    ++at;
                if (at < n) {
                    // The whole card is exchanged at its old position, which keeps the file in
                    // number order.
                    bytes.replace(static_cast<std::size_t>(at) * sp::kSize, sp::kSize, stored);
                } else {
                    // A new card: the number after the last card's.
                    int number = (n > 0 ? qv::ConstRecord(card_at(bytes, n - 1)).number(sp::ID) : 0) + 1;
                    // A new card does not keep the number it came with: after three cards, one
                    // marked "0009" is stored as "0004". Number 999 is the last; beyond it the
                    // card is refused.
                    if (number >= 1000)
                        return -1;
                    put_number(stored.data(), number);
                    bytes += stored;
                }
                if (!qv::base::replace_file(path, bytes))
                    return -1;
                // Only now is the card stored under its number, so only now does the caller get to
                // see it.
                qv::Record(card).copy(sp::ID, qv::ConstRecord(stored.data()), sp::ID);
                return 0;
            });
        },
        -1);
}

// Deletes a card and closes the gap in the numbers. Returns 0 also when the file or the card does
// not exist, and -1 when the file cannot be read or written or the change is not allowed.
int del_spdenma(const char *number)
{
    return qv::no_throw(
        [&]() -> int {
            if (!number || strnlen(number, 4) < 4 || !qv::base::may_write_user_files() || is_tn_dellock())
                return -1;
            return qv::base::change_locked(kCardFile, [&](const std::string &path) -> int {
                std::string bytes;
                switch (read_cards(path, bytes)) {
                case qv::base::ReadResult::missing: return 0;
                case qv::base::ReadResult::failed: return -1;
                case qv::base::ReadResult::ok: break;
                }
                int n = card_count(bytes), at = 0;
                const std::string_view id(number, sp::ID.width);
                while (at < n && qv::ConstRecord(card_at(bytes, at)).bytes(sp::ID) != id)
                    ++at;
                if (at == n)
                    return 0;
                bytes.erase(static_cast<std::size_t>(at) * sp::kSize, sp::kSize);
                // n still counts the deleted card, so n - 1 are left. Each gets its position plus
                // 1: after deleting 2 out of 1 to 4, the former 3 and 4 become 2 and 3. A number a
                // caller remembered from before may now belong to another card. set_spdenma
                // depends on this order when it counts on from the last card.
                for (int i = 0; i < n - 1; ++i)
                    put_number(card_at(bytes, i), i + 1);
                return qv::base::replace_file(path, bytes) ? 0 : -1;
            });
        },
        -1);
}

// Nothing in the system raises the lock of card deletions.
int is_tn_dellock() { return 0; }

// Builds the race-card header of a card. The caller provides rd::kSize bytes for record and a
// whole card; fields that are not set here stay blank.
int conv_tn2rd(char *record, const char *card)
{
    return qv::no_throw(
        [&]() -> int {
            std::memset(record, ' ', rd::kSize);
            qv::Record out(record);
            qv::ConstRecord in(card);
            out.put(rd::RACECD, card_race_code(in));
            out.put(rd::NE, this_year());
            out.copy(rd::KAI, in, sp::KAI);
            out.copy(rd::KAISAI, in, sp::KAISAI);
            out.put(rd::CYUTI, "0");
            out.put(rd::IPNTOK, "1");
            out.copy(rd::HIRSYO, in, sp::HIRSYO);
            // NSEIGEN is set for this one value of HIRSYO and stays blank for the others.
            if (in.bytes(sp::HIRSYO) == "1")
                out.put(rd::NSEIGEN, "0");
            out.copy(rd::TOKU15, in, sp::TOKU15);
            out.put(rd::TOKU7, in.bytes(sp::TOKU15));
            // Surface, direction, inner or outer course and course letter.
            using co = sp::course;
            // The course is a group of fields inside the card, so it is read through a record of
            // its own, with positions counted from the start of the group.
            qv::ConstRecord course = in.inner<co>(sp::COURSE);
            for (auto [to, from] : {std::pair{rd::SHIBADA, co::SHIBADA},
                                    {rd::USA, co::USA},
                                    {rd::UTISOTO, co::UTISOTO},
                                    {rd::COURSE, co::COURSE}})
                out.copy(to, course, from);
            out.copy(rd::KYORI, in, sp::KYORI);
            out.copy(rd::TOSU, in, sp::TOSU);
            out.put(rd::TRITOS, "00");
            out.put(rd::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

// Builds the race-card record of one runner; index counts from 0 up to sp::kRunners - 1. It shares
// the race code and year with the header from conv_tn2rd.
int conv_tn2rdh(char *record, const char *card, int index)
{
    return qv::no_throw(
        [&]() -> int {
            // Blanked before the index is tested, so after a -1 for a bad index the caller holds
            // an empty record and not the previous runner.
            std::memset(record, ' ', dh::kSize);
            if (index < 0 || index >= sp::kRunners)
                return -1;
            using ru = sp::runner;
            qv::Record out(record);
            qv::ConstRecord in(card), entry = in.inner<ru>(sp::RUNNERS, index);
            out.put(dh::RACECD, card_race_code(in));
            out.put(dh::NE, this_year());
            out.copy(dh::KAI, in, sp::KAI);
            out.copy(dh::KAISAI, in, sp::KAISAI);
            // The card does not store brackets. They are derived from the horse number, which is
            // index + 1, and the number of runners, so a change of TOSU can move a horse to
            // another bracket.
            out.put(dh::WAKBAN, qv::bracket_of(index + 1, in.number(sp::TOSU)));
            out.put(dh::UMABAN, (index + 1) % 100);
            for (auto [to, from] : {std::pair{dh::UMACD, ru::UMACD},
                                    {dh::KBAMEI, ru::KBAMEI},
                                    {dh::SEIBET, ru::SEIBET},
                                    {dh::NENREI, ru::NENREI},
                                    {dh::KINRYO, ru::KINRYO}})
                out.copy(to, entry, from);
            // A runner without a jockey code gets "99999" instead of blanks. This has to happen
            // before fill_jockey_details, which is given the code from the finished record.
            if (entry.blank(ru::BKISYCD))
                out.put(dh::BKISYCD, "99999");
            else
                out.copy(dh::BKISYCD, entry, ru::BKISYCD);
            for (auto [to, from] : {std::pair{dh::KISYU, ru::KISYU},
                                    {dh::BKISYU, ru::BKISYU},
                                    {dh::BKYUSCD, ru::BKYUSCD},
                                    {dh::KYUSYA, ru::KYUSYA},
                                    {dh::BKYUSYA, ru::BKYUSYA},
                                    {dh::KYSYOZOK, ru::KYSYOZOK}})
                out.copy(to, entry, from);
            // The horse mark, and the stable's affiliation; the status goes where
            // the race card keeps a scratch ("9"), so that the runner shows as one.
            out.copy(dh::UMAKICD, entry, ru::UMAKICD);
            out.copy(dh::RTMKMM, entry, ru::RTMKMM);
            out.copy(dh::BYOSO, entry, ru::STATUS);
            // Both calls take their key from the record being built, so they must come after UMACD
            // and BKISYCD have been set; earlier they would look up blanks.
            qv::base::fill_owner(record, out.at(dh::UMACD));
            qv::base::fill_jockey_details(record, out.at(dh::BKISYCD));
            out.put(dh::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

} // extern "C"
