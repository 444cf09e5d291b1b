// User-made race cards: reading a card from "denmasp2.dat" and converting it
// into race-card header and runner records.
#include "internal.h"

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

} // namespace

namespace qv::base {

int bracket_of(int index, int runners)
{
    if (index < 0)
        return 0;
    if (runners <= 8)
        return index + 1;
    // Every bracket holds runners / 8 horses; the last runners % 8 brackets
    // hold one more. Brackets fill in horse-number order.
    int base = runners / 8, extra = runners % 8;
    int first = 0;
    for (int bracket = 1; bracket <= 8; ++bracket) {
        int size = base + (bracket > 8 - extra ? 1 : 0);
        if (index < first + size)
            return bracket;
        first += size;
    }
    return 8;
}

} // namespace qv::base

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
            out.put(rh::WAKBAN, qv::base::bracket_of(index, in.number(sp::TOSU)));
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
            qv::base::fill_owner(record, out.at(rh::UMACD));
            qv::base::fill_jockey_details(record, out.at(rh::BKISYCD));
            out.put(rh::MKDATE, qv::base::rec::kMakeDateFiller);
            return 0;
        },
        -1);
}

} // extern "C"
