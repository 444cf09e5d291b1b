// ZResultTotalRaceHorse: one run of the result totals (one horse in one past
// race), read from its runner result record, which it points at (the owner of
// the totals keeps the record readable).
#include "qvmodel/totals/ZResultTotalRaceHorse.h"

#include "qvmodel/objects/ZUtil.h"

#include <cstring>
#include <tuple>

namespace {

using rh = qv::base::rec::racerhrec;

// The destination's size sets the length: a char[13] takes 12 bytes and a terminator, so the field
// must be at least N - 1 bytes wide.
template <std::size_t N> void copy_code(char (&to)[N], qv::ConstRecord r, qv::Field f)
{
    std::memcpy(to, r.at(f), N - 1);
    to[N - 1] = '\0';
}

int num(qv::ConstRecord r, qv::Field f) { return ZUtil::getnum(r.at(f), f.width); }

// The class by the condition code (a prize limit in thousands of yen for
// the prize classes), the grade first.
unsigned char class_of(qv::ConstRecord r)
{
    // Each grade accepts two codes, so '0' and '3' both give 0. Any other byte falls through to
    // the condition code.
    switch (r.byte(rh::GRADE)) {
    case '0':
    case '3': return 0;
    case '1':
    case '4': return 1;
    case '2':
    case '5': return 2;
    }
    int c = ZUtil::getnumpm(r.at(rh::JYOKEN1), rh::JYOKEN1.width);
    if (c == 1 || c == 2)
        return 8;
    // The small codes must be handled before the range test below, which would turn 3 or 4 into
    // 255.
    if (c == 3)
        return 7;
    if (c == 4)
        return 3;
    if (c < 1000 || c > 16000)
        return 255;
    // Each limit belongs to the lower class: 5000 gives 6, 5001 to 9000 give 5, and 9001 to 16000
    // give 4.
    return c <= 5000 ? 6 : c <= 9000 ? 5 : 4;
}

} // namespace

void ZResultTotalRaceHorse::set(const _tagRACERHREC *run)
{
    qv::ConstRecord r(run->bytes);
    horsename = ZUtil::delendspc(r.at(rh::KBAMEI), rh::KBAMEI.width);
    jockeyname = ZUtil::delendspc(r.at(rh::BKISYU), rh::BKISYU.width);
    stablename = ZUtil::delendspc(r.at(rh::BKYUSYA), rh::BKYUSYA.width);
    std::string place = ZUtil::getstableplace(r.byte(rh::RTMKMM), r.at(rh::KYSYOZOK), false);
    shozoku = place.empty() ? "" : "(" + place + ")";
    odds = num(r, rh::ODDS);
    // Reads eight characters from the start of the year field, running on into meeting and day, so
    // one integer serves as the sort key.
    kaisaikey = ZUtil::getnum(r.at(rh::NE), 8);
    batai = static_cast<unsigned short>(num(r, rh::BATAI));
    // A blank first character becomes 999, which keeps an unannounced weight change apart from a
    // real change of 0.
    zougen = r.byte(rh::ZOUGEN) == ' ' ? 999 : static_cast<short>(ZUtil::getnumpm(r.at(rh::ZOUGEN), 3));
    kinryo = static_cast<unsigned short>(num(r, rh::KINRYO));
    kyori = static_cast<unsigned short>(num(r, rh::KYORI));
    ninki = static_cast<unsigned char>(num(r, rh::NINKI));
    chakujun = static_cast<unsigned char>(num(r, rh::CYAKJUN));
    cyakfuk = static_cast<unsigned char>(num(r, rh::CYAKFUK));
    raceclass = class_of(r);
    // The jump test comes first, so a jump race gives 2 whatever its surface code says.
    sibada = r.byte(rh::NSEIGEN) == '0' ? 2 : r.byte(rh::SHIBADA) == '0' ? 1 : 0;
    utisoto = r.byte(rh::UTISOTO);
    tosu = static_cast<unsigned char>(num(r, rh::TOSU));
    // Needs tosu, so it must stay after the line that sets it.
    kyakushitsu = static_cast<unsigned char>(
        ZUtil::getkyakushitsu(tosu, r.at(rh::TUKA1), r.at(rh::TUKA2), r.at(rh::TUKA3), r.at(rh::TUKA4)));
    waku = static_cast<unsigned char>(num(r, rh::WAKBAN));
    umaban = static_cast<unsigned char>(num(r, rh::UMABAN));
    seibetu = static_cast<unsigned char>(num(r, rh::SEIBET));
    // A stored age of 3 stays 3 for a run in 2000 and becomes 4 for one in 2001, so ages compare
    // across the change of counting.
    age = static_cast<unsigned char>(num(r, rh::NENREI) + (num(r, rh::NE) >= 2001 ? 1 : 0));
    pace = static_cast<unsigned char>(num(r, rh::PACE));
    char going = r.byte(rh::BABA);
    baba = going >= '0' && going <= '9' ? static_cast<unsigned char>(going - '0') : 255;
    filtered = false;
    copy_code(racecode, r, rh::RACECD);
    copy_code(horsecode, r, rh::UMACD);
    copy_code(jockeycode, r, rh::BKISYCD);
    copy_code(stablecode, r, rh::BKYUSCD);
    copy_code(sirecode, r, rh::SYUBOCD);
    copy_code(bmsirecode, r, rh::MFCODE);
    sirename = ZUtil::delendspc(r.at(rh::FNAME), rh::FNAME.width);
    bmsirename = ZUtil::delendspc(r.at(rh::MFNAME), rh::MFNAME.width);
    // Only this pointer is borrowed; the names and codes above are copies.
    record = run;
}

bool ZResultTotalRaceHorse::operator<(const ZResultTotalRaceHorse &o) const
{
    int c = std::memcmp(horsecode, o.horsecode, 7);
    return c != 0 ? c < 0 : kaisaikey < o.kaisaikey;
}

// The race code takes no part, so two runs of one horse with the same meeting key count as equal.
bool ZResultTotalRaceHorse::operator==(const ZResultTotalRaceHorse &o) const
{
    return std::memcmp(horsecode, o.horsecode, 7) == 0 && kaisaikey == o.kaisaikey;
}
