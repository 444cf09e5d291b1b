// ZRaceHorse: one runner of a race card, a race result or a past run.
#include "qvmodel/objects/ZRaceHorse.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"

#include <cstdio>

namespace {

using rh = qv::base::rec::racerhrec;
using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;
using namespace qv::model;

// A mark code: blank 0, "0" to "9" give 1 to 10.
unsigned char mark_value(char c) { return c >= '0' && c <= '9' ? static_cast<unsigned char>(c - '0' + 1) : 0; }

// Any other character gives 0, so a caller cannot tell a blank from "0".
unsigned char digit(char c) { return c >= '0' && c <= '9' ? static_cast<unsigned char>(c - '0') : 0; }

// Win odds in tenths: "12.3" gives 123, digits without a point are tenths
// already ("00123"), a blank field 0.
int odds_tenths(qv::ConstRecord r, qv::Field f)
{
    // Leading blanks go first, so that the position of the point is also the length of the whole
    // part: " 12.3" becomes "12.3" with the point at 2, then 12 * 10 + 3 = 123.
    std::string text = r.text(f);
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return 0;
    text.erase(0, at);
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        return ZUtil::getnum(text.c_str(), static_cast<int>(text.size()));
    int whole = ZUtil::getnum(text.c_str(), static_cast<int>(point));
    // Only the first decimal counts: "12.34" gives 123, and "12." takes '0' as its tenth and gives
    // 120.
    char tenth = point + 1 < text.size() ? text[point + 1] : '0';
    return whole * 10 + digit(tenth);
}

// The fields a runner of a result and a runner of a race card share.
template <class L> void set_runner(ZRaceHorse &h, qv::ConstRecord r)
{
    // L names the record layout, rh for a result and dh for a card; both must define every field
    // name used below.
    h.horsecode = r.text(L::UMACD);
    h.horsename = r.text(L::KBAMEI);
    h.seirei = ZUtil::getseibetu(r.byte(L::SEIBET));
    // Without an age the text is the sex alone, not the sex followed by a number.
    if (!r.blank(L::NENREI))
        h.seirei += std::to_string(r.number(L::NENREI));
    h.waku = static_cast<unsigned char>(r.number(L::WAKBAN));
    h.umaban = static_cast<unsigned char>(r.number(L::UMABAN));
    h.kinryo = static_cast<short>(r.number(L::KINRYO));
    h.blinker = r.blank(L::BLINK) ? 0 : 1;
    // Both members start from the same code; a blank gives 0 and "0" gives 1, so 0 is free to mean
    // no mark.
    h.mark = h.honshi = mark_value(r.byte(L::BYOSO));

    h.jockeycode = r.text(L::BKISYCD);
    h.jockeyname = r.text(L::KISYU);
    h.jockeyshort = r.text(L::BKISYU);
    h.touzai = r.byte(L::TOUZAI);
    h.jockeyaffiliation = r.text(L::KISYOZOK);
    h.jockeystable = r.text(L::BKKYUSCD);
    h.minarai = r.byte(L::MINARAI);
    // The digit is kept whole, but only '1' sets the "*": a '2' gives jockeychange 2 and
    // jockeymark 0.
    h.jockeychange = digit(r.byte(L::KAWARIF));
    h.jockeymark = r.byte(L::KAWARIF) == '1' ? 1 : 0;

    h.stablecode = r.text(L::BKYUSCD);
    h.stablename = r.text(L::KYUSYA);
    h.stableshort = r.text(L::BKYUSYA);
    // The brackets are added only around a place that was found, since prefix is derived from
    // whether this text is empty.
    std::string place = ZUtil::getstableplace(r.byte(L::RTMKMM), r.at(L::KYSYOZOK), false);
    h.stableregion = place.empty() ? "" : "(" + place + ")";
    h.prefix = h.stableregion.empty() ? 0 : 1;
    char centre = r.byte(L::RTMKMM);
    // Codes outside 1 to 3 become 0, which also keeps centremark empty. The two blanks passed
    // below in place of KYSYOZOK leave the centre code alone to decide the mark.
    h.centre = centre >= '1' && centre <= '3' ? static_cast<unsigned char>(centre - '0') : 0;
    h.centremark = h.centre ? "(" + ZUtil::getstableplace(centre, "  ", false) + ")" : "";
}

} // namespace

ZRaceHorse::ZRaceHorse(ZHorseDB *database) : ZSubObject(database) {}

// A null run leaves the default member values. The run's own record carries the race fields too,
// so the same r goes to set_runner and, with kRunnerRace, to set_race.
ZRaceHorse::ZRaceHorse(ZHorseDB *database, const _tagRACERHREC *run) : ZSubObject(database)
{
    if (!run)
        return;
    qv::ConstRecord r(run->bytes);
    set_runner<rh>(*this, r);
    set_race(r, kRunnerRace);
    babatext = ZUtil::getbaba(r.byte(rh::BABA));
    // The text decides whether the code is known; only then is '0' subtracted, so an unknown going
    // is -1 and not some other character's offset.
    baba = static_cast<signed char>(babatext.empty() ? -1 : r.byte(rh::BABA) - '0');

    ninki = static_cast<unsigned char>(r.number(rh::NINKI));
    odds = odds_tenths(r, rh::ODDS);
    // A field that is not all digits counts as no incident, so the range tests below see 0.
    int incident = r.digits(rh::CYAKFUK) ? r.number(rh::CYAKFUK) : 0;
    chakujun = static_cast<unsigned char>(finishing_place(r));
    // Codes 31 to 35 show their mark even if a place is present. Code 36 keeps the place but in
    // its circled form, so place 5 shows as "⑤" with it and as "５" otherwise. With neither a mark
    // nor a place the text stays empty.
    if (incident >= 31 && incident <= 35)
        chakutext = ZUtil::getcyakumark(r.at(rh::CYAKFUK));
    else if (chakujun)
        chakutext = incident == 36 ? ZUtil::getmarunum(chakujun) : ZUtil::getzennum(chakujun);
    remarks = ZUtil::getcyakufuku(r.at(rh::CYAKFUK));
    time = ZUtil::getnum(r.at(rh::KTIME), rh::KTIME.width);
    timesa = static_cast<short>(ZUtil::getnumpm(r.at(rh::TIMESA), rh::TIMESA.width));
    chakusa = ZUtil::getcyakusa(r.at(rh::CYAKUS1), r.byte(rh::CYAKUS2));
    index = static_cast<unsigned char>(r.number(rh::SPSISU));
    const qv::Field corners[4] = {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4};
    for (int i = 0; i < 4; ++i)
        tuka[i] = static_cast<unsigned char>(r.number(corners[i]));
    itidori = ZUtil::getitidori(r.byte(rh::ITID4));
    itidoricode = ZUtil::getitidoricode(r.byte(rh::ITID4));
    zen3f = static_cast<short>(ZUtil::getnum(r.at(rh::UZENH3), rh::UZENH3.width));
    kou3f = static_cast<short>(ZUtil::getnum(r.at(rh::UKOUH3), rh::UKOUH3.width));
    char evaluation = r.byte(rh::TKYAJIR);
    training = evaluation >= '1' && evaluation <= '5' ? static_cast<unsigned char>(evaluation - '0') : 0;
    trainingline = std::string(r.bytes(trainingspans::RESULT_LINE));

    batai = static_cast<short>(r.number(rh::BATAI));
    // A blank sign byte gives 999, which keeps a change not announced apart from an announced
    // change of 0.
    zougen = static_cast<short>(r.byte(rh::ZOUGEN) == ' ' ? 999 : ZUtil::getnumpm(r.at(rh::ZOUGEN), rh::ZOUGEN.width));
    shutsuba = mark_value(r.byte(rh::YOSO));

    sirecode = r.text(rh::SYUBOCD);
    sirename = r.text(rh::FNAME);
    // Kept for rival(), which shows this name when the race's runners do not include the wanted
    // place.
    rival_fallback_ = r.text(rh::BM1OR2);
}

// A null runner leaves an empty object even when a race header is given. With a header the race
// members come from it; without one only the code, date and race number can be filled.
ZRaceHorse::ZRaceHorse(ZHorseDB *database, const _tagRACEDHREC *runner, const _tagRACEDREC *race) : ZSubObject(database)
{
    if (!runner)
        return;
    qv::ConstRecord r(runner->bytes);
    set_runner<dh>(*this, r);
    if (race) {
        set_race(qv::ConstRecord(race->bytes), kCardRace);
        // A special-registration race counts its nominations in its last bytes.
        using sp = qv::base::rec::specialrace;
        qv::ConstRecord header(race->bytes);
        // This has to follow set_race, which has already written tosu from the blank field. The
        // count of nominations replaces it only when TOSU is blank and the last bytes are digits.
        if (header.blank(rd::TOSU) && header.digits(sp::TOSU))
            tosu = static_cast<unsigned char>(header.number(sp::TOSU));
    } else {
        // The runner's own race code still holds the date and the race number; the other race
        // members keep their defaults, such as -1 for raceclass.
        racecode = r.text(dh::RACECD);
        qv::ConstRecord code = r.inner<qv::RaceCode>(dh::RACECD);
        racedate = code.number(qv::RaceCode::DATE);
        raceno = static_cast<unsigned char>(code.number(qv::RaceCode::RACE));
    }
    rating = r.text(dh::RATING);
}

ZRaceHorse::~ZRaceHorse() = default;

// Fills the race members for both constructors; f tells where the fields lie, in the run's record
// or in the card's header.
void ZRaceHorse::set_race(qv::ConstRecord race, const RaceFields &f)
{
    racecode = race.text(f.RACECD);
    qv::ConstRecord code = race.inner<qv::RaceCode>(f.RACECD);
    racedate = code.number(qv::RaceCode::DATE);
    raceno = static_cast<unsigned char>(code.number(qv::RaceCode::RACE));
    kaisai = ZUtil::getkaisai(meeting_key(race, f).c_str(), false);
    racename = list_race_name(race, f);
    std::string grade = ZUtil::getgrade(race.byte(f.GRADE));
    // A grade takes precedence; the class text is used only for a race without one.
    classtext = grade.empty() ? ZUtil::getclass(race.at(f.JYOKEN1), f.JYOKEN1.width, false, nullptr) : grade;
    raceclass = static_cast<signed char>(class_category(race.at(f.JYOKEN1), race.byte(f.GRADE)));
    // The zero padding makes text order follow number order: 3 gives "00003". An unknown class,
    // -1, gives "-0001" and sorts before "00000", as '-' comes before the digits.
    classsort = qv::format("%05d", raceclass);
    sibada = ZUtil::getsibada(race.byte(f.SHIBADA), race.byte(f.NSEIGEN));
    coursetext = sibada;
    lr = ZUtil::getlr(race.byte(f.USA));
    distance = static_cast<short>(ZUtil::getnumpm(race.at(f.KYORI), f.KYORI.width));
    tosu = static_cast<unsigned char>(race.number(f.TOSU));
    pace = ZUtil::getpace(race.byte(f.PACE));
}

std::string ZRaceHorse::getsirename()
{
    if (!sirename.empty() || sire_looked_up_)
        return sirename;
    // Set before the lookup, so a lookup that fails or finds nothing is not repeated on later
    // calls.
    sire_looked_up_ = true;
    if (sirecode.empty()) {
        using hr = qv::base::rec::qvbumarec;
        // Without a sire code the horse's record supplies both code and name. A horse code that is
        // not 7 characters long is not looked up and gives a null block, the same as a lookup
        // without a result.
        qv::Block found(horsecode.size() == 7 ? get_sirecode_uma2code(horsecode.c_str()) : nullptr);
        qv::Records<const hr> horses(found);
        if (!horses.empty()) {
            sirecode = horses[0].text(hr::SYUBOCD);
            sirename = horses[0].text(hr::FNAME);
        }
    } else {
        using sr = qv::base::rec::sirerec;
        qv::Block found(get_sire2code(sirecode.c_str()));
        if (!found)
            note_lookup_failure(db);
        qv::Records<const sr> sires(found);
        if (!sires.empty())
            sirename = sires[0].text(sr::TBAMEI);
    }
    return sirename;
}

// Serves both texts: kind 0 is the comment, kind 1 the memo, each with its own cache and flag
// passed by reference. The flag is set before the lookup, so a failure is noted once and "" is
// returned from then on.
std::string ZRaceHorse::comment(int kind, std::string &cache, bool &loaded)
{
    if (loaded)
        return cache;
    loaded = true;
    using cm = qv::base::rec::commentrec;
    qv::Block found(get_comment2code(racecode.c_str(), horsecode.c_str(), kind));
    if (!found)
        note_lookup_failure(db);
    qv::Records<const cm> texts(found);
    if (!texts.empty())
        cache = texts[0].text(cm::TEXT);
    return cache;
}

std::string ZRaceHorse::get_rcomment() { return comment(0, comment_, comment_loaded_); }

std::string ZRaceHorse::get_rmemo() { return comment(1, memo_, memo_loaded_); }

// Finds the horse to compare with and keeps it for the six getters below, so they cost one lookup
// between them. The reference points at the member and lives as long as this runner.
const ZRaceHorse::Rival &ZRaceHorse::rival()
{
    if (rival_loaded_)
        return rival_;
    rival_loaded_ = true;
    qv::Block runners(get_race2code_2(racecode.c_str(), 1));
    if (!runners)
        note_lookup_failure(db);
    // The field is compared as two characters, hence the leading zero. A runner without a place,
    // chakujun 0, looks for the winner like any beaten horse.
    const char *wanted = chakujun == 1 ? "02" : "01";
    for (qv::ConstRecord r : qv::Records<const rh>(runners)) {
        if (r.bytes(rh::CYAKJUN) == wanted) {
            // The first runner with the wanted place is taken. Its fields are stored as strings,
            // because the block they come from is local to this method.
            rival_ = {r.text(rh::UMACD), r.text(rh::KBAMEI),  r.text(rh::BKISYCD),
                      r.text(rh::KISYU), r.text(rh::BKYUSCD), r.text(rh::KYUSYA)};
            return rival_;
        }
    }
    // Reached when the lookup failed or no runner has the wanted place: only the horse's name is
    // known then, and the codes and the other names stay empty.
    rival_.horsename = rival_fallback_;
    return rival_;
}

std::string ZRaceHorse::geth1code() { return rival().horsecode; }
std::string ZRaceHorse::geth1name() { return rival().horsename; }
std::string ZRaceHorse::getj1code() { return rival().jockeycode; }
std::string ZRaceHorse::getj1name() { return rival().jockeyname; }
std::string ZRaceHorse::gets1code() { return rival().stablecode; }
std::string ZRaceHorse::gets1name() { return rival().stablename; }
