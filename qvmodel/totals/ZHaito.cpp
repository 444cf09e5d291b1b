// ZHaito: the payouts of one race as the betting balance reads them, with the
// race's meeting texts and name.
#include "qvmodel/totals/ZHaito.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/totals/totals_internal.h"

#include <cstring>

namespace {
using rm = qv::base::rec::racermrec;
using namespace qv::model;

constexpr std::size_t kNameBytes = 16;

template <std::size_t N> void fill(int (&table)[2][N], qv::ConstRecord race, int kind)
{
    for (std::size_t i = 0; i < N; ++i) {
        Payout p = bet_payout(race, kind, static_cast<int>(i));
        table[0][i] = p.empty() ? 0 : combination_key(p);
        table[1][i] = p.empty() ? 0 : p.yen;
    }
}

template <std::size_t N> int find(const int (&table)[2][N], int key)
{
    for (std::size_t i = 0; i < N && table[0][i] != 0; ++i)
        if (table[0][i] == key)
            return table[1][i];
    return 0;
}
} // namespace

void ZHaito::set(const _tagRACERMREC *record)
{
    qv::ConstRecord r(record->bytes);
    std::string_view racecode = r.bytes(rm::RACECD);
    std::memcpy(code, racecode.data(), 12);
    code[12] = '\0';
    qv::ConstRecord c = r.inner<qv::RaceCode>(rm::RACECD);
    // The meeting key: the code's place and year, the meeting and its day,
    // the code's race number.
    qv::Record key(kaisaikey);
    key.copy(qv::MeetingKey::PLACE, c, qv::RaceCode::PLACE);
    key.copy(qv::MeetingKey::YEAR, c, qv::RaceCode::YEAR);
    key.copy(qv::MeetingKey::KAI, r, rm::KAI);
    key.copy(qv::MeetingKey::KAISAI, r, rm::KAISAI);
    key.copy(qv::MeetingKey::RACE, c, qv::RaceCode::RACE);
    kaisaikey[12] = '\0';
    date = c.number(qv::RaceCode::DATE);
    raceno = c.number(qv::RaceCode::RACE);
    kaisai = ZUtil::getkaisai(kaisaikey, false);

    bool named = false;
    racename = ZUtil::getracename(r.at(rm::TOKU15), r.byte(rm::NSEIGEN), r.at(rm::NE), 30, false, &named);
    if (named) {
        // Cut on a character boundary, then padded, so that the class text
        // always starts in the same column.
        racename = qv::cp932_cut(racename, kNameBytes);
        racename.resize(kNameBytes, ' ');
    }
    ZUtil::setclass(racename, r.byte(rm::GRADE), r.at(rm::JYOKEN1), rm::JYOKEN1.width, true);

    fill(tansho, r, 0);
    fill(fukusho, r, 1);
    fill(wakuren, r, 2);
    fill(umaren, r, 3);
    fill(wide, r, 4);
    fill(umatan, r, 5);
    fill(sanren, r, 6);
}

int ZHaito::payout(int type, int key) const
{
    switch (type) {
    case 1: return find(tansho, key);
    case 2: return find(fukusho, key);
    case 3: return find(wakuren, key);
    case 4: return find(umaren, key);
    case 5: return find(wide, key);
    case 6: return find(umatan, key);
    case 7: return find(sanren, key);
    default: return 0;
    }
}

bool ZHaito::operator<(const ZHaito &o) const { return std::memcmp(code, o.code, 12) < 0; }
bool ZHaito::operator==(const ZHaito &o) const { return std::memcmp(code, o.code, 12) == 0; }
