// User-made (assumed) race cards: the cards of "denmasp2.dat", stored,
// deleted and renumbered under the file's lock, and their conversion into
// race-card header and runner records.
#include "qvbase/userdata/instance.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/userdata/user_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

using sp = qv::base::rec::spdenma;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racedhrec;

const char kCardFile[] = "denmasp2.dat";

// The race code of a user-made card: place, card number, today's month and
// day, two blanks. The year field holds the card number, which marks the code
// as a user-made one.
std::string card_race_code(qv::ConstRecord card)
{
    return std::string(card.bytes(sp::BASYOCD)) + std::string(card.bytes(sp::ID)) +
           qv::format("%04d", qv::today() % 10000) + "  ";
}

std::string this_year() { return qv::format("%04d", get_year() % 10000); }

// Reads the whole card file: ok, missing, or failed (also when its length is
// not a whole number of cards).
qv::base::ReadResult read_cards(const std::string &path, std::string &bytes)
{
    qv::base::ReadResult r = qv::base::read_file(path, bytes);
    if (r == qv::base::ReadResult::ok && bytes.size() % sp::kSize != 0)
        return qv::base::ReadResult::failed;
    return r;
}

int card_count(const std::string &bytes) { return static_cast<int>(bytes.size() / sp::kSize); }
char *card_at(std::string &bytes, int i) { return bytes.data() + static_cast<std::size_t>(i) * sp::kSize; }

// A card number as "%04d" (numbers stay below 1000).
void put_number(char *card, int number) { qv::Record(card).put(sp::ID, number); }

} // namespace

extern "C" {

void *get_spdenma(const char *number)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!number || !*get_data_path())
                return nullptr;
            std::ifstream in(qv::native_path(std::string(get_data_path()) + kCardFile), std::ios::binary);
            if (!in)
                return nullptr;
            bool wanted = strnlen(number, 4) == 4;
            std::string card(sp::kSize, '\0');
            for (;;) {
                in.read(card.data(), sp::kSize);
                std::streamsize got = in.gcount();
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

int set_spdenma(char *card)
{
    return qv::no_throw(
        [&]() -> int {
            if (!card || card[sp::TOKU15.off] == ' ' || !qv::base::may_write_user_files())
                return -1;
            return qv::base::change_locked(kCardFile, [&](const std::string &path) -> int {
                std::string bytes;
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
                    if (number >= 1000)
                        return -1;
                    put_number(stored.data(), number);
                    bytes += stored;
                }
                if (!qv::base::replace_file(path, bytes))
                    return -1;
                std::memcpy(card, stored.data(), 4);
                return 0;
            });
        },
        -1);
}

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
                while (at < n && std::memcmp(card_at(bytes, at), number, 4) != 0)
                    ++at;
                if (at == n)
                    return 0;
                bytes.erase(static_cast<std::size_t>(at) * sp::kSize, sp::kSize);
                for (int i = 0; i < n - 1; ++i)
                    put_number(card_at(bytes, i), i + 1);
                return qv::base::replace_file(path, bytes) ? 0 : -1;
            });
        },
        -1);
}

// Nothing in the system raises the lock of card deletions.
int is_tn_dellock() { return 0; }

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
            if (in.bytes(sp::HIRSYO) == "1")
                out.put(rd::NSEIGEN, "0");
            out.copy(rd::TOKU15, in, sp::TOKU15);
            out.put(rd::TOKU7, in.bytes(sp::TOKU15));
            // Surface, direction, inner or outer course and course letter follow one
            // another in both layouts.
            static_assert(rd::USA.off == rd::SHIBADA.off + 1 && rd::COURSE.off == rd::SHIBADA.off + 3);
            std::memcpy(out.at(rd::SHIBADA), in.at(sp::COURSE), 4);
            out.copy(rd::KYORI, in, sp::KYORI);
            out.copy(rd::TOSU, in, sp::TOSU);
            out.put(rd::TRITOS, "00");
            out.put(rd::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

int conv_tn2rdh(char *record, const char *card, int index)
{
    return qv::no_throw(
        [&]() -> int {
            std::memset(record, ' ', rh::kSize);
            if (index < 0 || index >= sp::kRunners)
                return -1;
            using ru = sp::runner;
            qv::Record out(record);
            qv::ConstRecord in(card), entry(card + sp::runner_offset(index));
            out.put(rh::RACECD, card_race_code(in));
            out.put(rh::NE, this_year());
            out.copy(rh::KAI, in, sp::KAI);
            out.copy(rh::KAISAI, in, sp::KAISAI);
            out.put(rh::WAKBAN, qv::bracket_of(index + 1, in.number(sp::TOSU)));
            out.put(rh::UMABAN, (index + 1) % 100);
            for (auto [to, from] : {std::pair{rh::UMACD, ru::UMACD},
                                    {rh::KBAMEI, ru::KBAMEI},
                                    {rh::SEIBET, ru::SEIBET},
                                    {rh::NENREI, ru::NENREI},
                                    {rh::KINRYO, ru::KINRYO}})
                out.copy(to, entry, from);
            if (entry.blank(ru::BKISYCD))
                out.put(rh::BKISYCD, "99999");
            else
                out.copy(rh::BKISYCD, entry, ru::BKISYCD);
            for (auto [to, from] : {std::pair{rh::KISYU, ru::KISYU},
                                    {rh::BKISYU, ru::BKISYU},
                                    {rh::BKYUSCD, ru::BKYUSCD},
                                    {rh::KYUSYA, ru::KYUSYA},
                                    {rh::BKYUSYA, ru::BKYUSYA},
                                    {rh::KYSYOZOK, ru::KYSYOZOK}})
                out.copy(to, entry, from);
            // The horse mark, and the stable's affiliation; the status goes where
            // the race card keeps a scratch ("9"), so that the runner shows as one.
            out.copy(rh::UMAKICD, entry, ru::UMAKICD);
            out.copy(rh::RTMKMM, entry, ru::RTMKMM);
            out.copy(rh::BYOSO, entry, ru::STATUS);
            qv::base::fill_owner(record, out.at(rh::UMACD));
            qv::base::fill_jockey_details(record, out.at(rh::BKISYCD));
            out.put(rh::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

} // extern "C"
