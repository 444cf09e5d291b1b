// Race-card lookups: headers and runners by race code (user-made cards and
// the user's manual changes included), the race-card index of jockeys and
// trainers, and the years that hold race cards.
#include "qvbase/lookups/column_maps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::base {

namespace {

using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;
using tn = qv::base::rec::denmatnrec;
using sp = qv::base::rec::spdenma;

// A code whose year reads below 1000 names a user-made race card.
bool user_made(const char *code) { return qv::ConstRecord(code).number(qv::RaceCode::YEAR) < 1000; }

// Copies the columns of the one record of an entity (horse, jockey) named
// like the given runner fields into them. Nothing is copied unless exactly
// one record matched.
void copy_entity_fields(char *runner, int kind, const std::string &spec, std::initializer_list<qv::Field> wanted)
{
    std::vector<qv::Field> columns = columns_by_name(kind, wanted);
    FetchPlan plan;
    plan.kind = kind;
    // The found record has the size and layout of a runner record, so each wanted field is copied
    // between the same position of both records.
    plan.record_size = dh::kSize;
    plan.columns = columns.data();
    plan.column_count = static_cast<int>(columns.size());
    std::vector<char> found(dh::kSize);
    // The column list is tested first, so a list of names that matches no column ends here without
    // a fetch.
    if (columns.empty() || fetch_exactly_one(plan, spec, found.data()) != 1)
        return;
    for (const qv::Field &f : wanted)
        qv::Record(runner).copy(f, qv::ConstRecord(found.data()), f);
}

// Applies the user's manual change of a runner, when there is one.
void apply_manual_change(char *record)
{
    qv::Record runner(record);
    // The change is looked up by the race code and horse number held in the runner record itself,
    // so both fields must be filled before this call.
    qv::Block found(get_denmatn2code(runner.at(dh::RACECD), nullptr, runner.at(dh::UMABAN)));
    if (!found)
        return;
    qv::ConstRecord e(found.data());
    // A blank new value means the change leaves this field as fetched. The weight has its own test
    // because it can change without a change of jockey.
    if (!e.blank(tn::NEW_KINRYO))
        runner.copy(dh::KINRYO, e, tn::NEW_KINRYO);
    // The jockey code alone decides for the whole group. The other six fields are copied without a
    // test of their own, so the code, names and allowance in the runner cannot come from two
    // different jockeys.
    if (!e.blank(tn::NEW_BKISYCD)) {
        for (auto [to, from] : {std::pair{dh::BKISYCD, tn::NEW_BKISYCD},
                                {dh::KISYU, tn::NEW_KISYU},
                                {dh::BKISYU, tn::NEW_BKISYU},
                                {dh::TOUZAI, tn::NEW_TOUZAI},
                                {dh::KISYOZOK, tn::NEW_KISYOZOK},
                                {dh::BKKYUSCD, tn::NEW_BKKYUSCD},
                                {dh::MINARAI, tn::NEW_MINARAI}})
            runner.copy(to, e, from);
        // The mark belongs to the jockey group; a changed KINRYO alone does not set it.
        runner.put(dh::KAWARIF, "1");
    }
    if (e.byte(tn::NEW_MARK) == '9')
        runner.put(dh::BYOSO, "9");
}

// Reads the user-made card of a code (its number stands in the year's place):
// null on failure, an empty block when the user's file holds no card of that
// number.
void *read_user_card(const char *code) { return get_spdenma(qv::ConstRecord(code).at(qv::RaceCode::YEAR)); }

} // namespace

namespace {

FetchPlan race_card_plan()
{
    // The plan is returned by value, so fetch_of_race_code can add its own condition without
    // touching the plan of another search.
    FetchPlan plan = plan_of(QVB_QUERY_RACE_CARD, rd::kSize, maps::kRaceCardColumns);
    plan.progress = "出馬表検索中";
    plan.sort = "&ne+bo=a&ga+bb=a&hi+bb=a&race+bb=a";
    plan.filler = rd::MKDATE;
    return plan;
}

FetchPlan race_card_runner_plan()
{
    FetchPlan plan = plan_of(QVB_QUERY_RACE_CARD_RUNNER, dh::kSize, maps::kRaceCardRunnerColumns);
    plan.progress = "出走馬検索中";
    plan.sort = "&umaban+bo=a&";
    plan.filler = dh::MKDATE;
    return plan;
}

// The rows of one race code (12 digits): a whole race code bound to the
// statement's marker, so that every race card reuses one prepared statement
// and no count is taken first, in the order given; a day code (race "00")
// through its query specification.
void *fetch_of_race_code(FetchPlan plan, const char *code, const char *order)
{
    qv::ConstRecord race(code);
    // The race number is the last two of the twelve digits. "052024060211" names race 11 of a day,
    // while "052024060200" names the day itself and equals no single card's code, so it cannot go
    // through the equality below.
    if (race.bytes(qv::RaceCode::RACE) == "00")
        return fetch_records(plan, race_code_spec(code));
    // The race code is bound, but order is appended to the statement as it stands. It must be
    // fixed text that starts with a blank, or be empty, as the two callers pass it.
    BoundWhere where{std::string("RACECD = ?") + order, {std::string(race.bytes(qv::base::rec::racecoderec::RACECD))}};
    // The plan points at a local variable, which is enough because the fetch ends before this
    // function returns. Such a plan must not be kept for later.
    plan.where = &where;
    return fetch_records(plan, "");
}

} // namespace

void *fetch_race_cards(std::string_view spec) { return fetch_records(race_card_plan(), spec); }

void *fetch_race_card_runners(std::string_view spec) { return fetch_records(race_card_runner_plan(), spec); }

void *fetch_card_years()
{
    FetchPlan plan = plan_of(QVB_QUERY_YEARS, qv::base::rec::yearrow::kSize, maps::kCardYearColumns);
    plan.progress = "出馬表検索中";
    // The answer is a single row that holds both the first and the last year, so there is nothing
    // to count ahead.
    plan.counted = false;
    plan.max_rows = 1;
    return fetch_records(plan, "");
}

void *fetch_race_cards_of_year(int first_place, int last_place, int year)
{
    // ">>" and "<<" are the query language's bounds; ">=" compared with "=05".
    void *block =
        fetch_race_cards(qv::format("ne+I=%04d&basyocd+>>=%02d&basyocd+<<=%02d", year, first_place, last_place));
    if (!block)
        return nullptr;
    using Record = std::array<char, rd::kSize>;
    // Viewing the block as an array of record-sized elements lets the sort move whole records in
    // place. An empty block gives an empty range and is returned as it is.
    auto *records = static_cast<Record *>(block);
    auto date = [](const Record &r) {
        return qv::ConstRecord(r.data()).inner<qv::RaceCode>(rd::RACECD).number(qv::RaceCode::DATE);
    };
    // The sort must be stable: cards of the same date compare as equal and keep the order in which
    // the fetch delivered them.
    std::stable_sort(records, records + get_rec_size(block),
                     [&](const Record &a, const Record &b) { return date(a) < date(b); });
    return block;
}

void fill_owner(char *runner, const char *horse_code)
{
    // The code becomes part of the specification text below, so it has to pass this test first. An
    // invalid code leaves the runner unchanged. Exactly seven characters are used, so the code may
    // be the start of a longer field.
    if (!valid_entity_code(horse_code, 7))
        return;
    copy_entity_fields(runner, 0, "umacd=" + std::string(horse_code, 7), {dh::BANUSI, dh::BBANUSI});
}

void fill_jockey_details(char *runner, const char *jockey_code)
{
    // As in fill_owner, the test must come before the specification is built, here for the five
    // characters of a jockey code.
    if (!valid_entity_code(jockey_code, 5))
        return;
    copy_entity_fields(runner, 2, "bkisycd=" + std::string(jockey_code, 5),
                       {dh::TOUZAI, dh::KISYOZOK, dh::MINARAI, dh::BKKYUSCD});
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_denma2kcode(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            // A malformed code gives an empty block and a null pointer gives null, so the caller
            // can tell "no such card" from a failed call.
            if (!valid_race_code(race_code))
                return alloc_data(rd::kSize, 0);
            return fetch_of_race_code(race_card_plan(), race_code, "");
        },
        nullptr);
}

void *get_denma2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            // At most twelve characters are looked at, so the code needs no terminator after them.
            // The test must come before user_made, which reads the year digits inside the code.
            if (strnlen(race_code, 12) < 12)
                return alloc_data(rd::kSize, 0);
            // Characters 3 to 6 decide: "0007" reads as 7 and names the user's card 7, while
            // "2024" sends the code on to the race-card table.
            if (!user_made(race_code))
                return get_denma2kcode(race_code);
            void *card = read_user_card(race_code);
            if (!card)
                return nullptr;
            // Only a result of exactly one card is converted; otherwise the caller gets an empty
            // block.
            void *block = alloc_data(rd::kSize, get_rec_size(card) == 1 ? 1 : 0);
            if (block && get_rec_size(block) == 1)
                conv_tn2rd(static_cast<char *>(block), static_cast<const char *>(card));
            // The card is released on this path even when the new block could not be allocated;
            // the null block is then returned.
            release_data(card);
            return block;
        },
        nullptr);
}

void *get_denmah2code(const char *race_code, const char * /*unused*/)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            if (strnlen(race_code, 12) < 12)
                return alloc_data(dh::kSize, 0);
            // User-made codes are handled before valid_race_code is asked, so they do not have to
            // pass that check.
            if (user_made(race_code)) {
                qv::Block card(read_user_card(race_code));
                if (!card)
                    return nullptr;
                qv::Records<const sp> cards(card);
                // The runner count comes from the user's file, so it is held between 0 and
                // sp::kRunners. It sets both the size of the new block and the runner index given
                // to conv_tn2rdh.
                int runners = cards.size() == 1 ? std::clamp(cards[0].number(sp::TOSU), 0, sp::kRunners) : 0;
                qv::Block block = qv::Block::alloc(dh::kSize, runners);
                qv::Records<dh> out(block);
                for (int i = 0; i < out.size(); ++i)
                    conv_tn2rdh(out[i].data(), card.data(), i);
                // Ownership passes to the caller here, while the card is still freed when its own
                // holder goes out of scope.
                return block.release();
            }
            if (!valid_race_code(race_code))
                return alloc_data(dh::kSize, 0);
            void *block = fetch_of_race_code(race_card_runner_plan(), race_code, " ORDER BY UMABAN");
            // One lookup is made per runner, after the fetch. Runners of user-made cards have
            // already returned above and get no manual change.
            for (qv::Record r : qv::Records<dh>(block))
                apply_manual_change(r.data());
            return block;
        },
        nullptr);
}

int get_1st_year_den()
{
    // Each call runs the year query anew and takes one field of its row; an exception becomes -1.
    return qv::no_throw([&]() -> int { return year_of(fetch_card_years(), qv::base::rec::yearrow::FIRST); }, -1);
}

int get_last_year_den()
{
    return qv::no_throw([&]() -> int { return year_of(fetch_card_years(), qv::base::rec::yearrow::LAST); }, -1);
}

// Rows are read sorted by person, and each run of equal codes becomes one index record. A first
// pass finds where the runs start, which gives the block size, and a second pass fills the
// records.
void *get_denma2sjs(const char *day1, const char *day2, const char *day3, int kind)
{
    return qv::no_throw(
        [&]() -> void * {
            using sj = qv::base::rec::sjsrec;
            // The kind picks the SQL fragments below and is stored in each record, so other values
            // are refused before any text is built.
            if (kind != 0 && kind != 1)
                return nullptr;
            const char *column = kind == 0 ? "QVDEN2.BKISYCD,QVDEN2.KISYU" : "QVDEN2.BKYUSCD,QVDEN2.KYUSYA";
            const char *table = kind == 0 ? "QVJOCKEY" : "QVSTABLE";
            const char *join =
                kind == 0 ? "QVDEN2.BKISYCD=QVJOCKEY.BKISYCD and" : "QVDEN2.BKYUSCD=QVSTABLE.BKYUSCD and";
            // The person's code follows the reading of the name, so two people with the same
            // reading are not mixed. The grouping below depends on equal codes standing next to
            // each other.
            const char *order =
                kind == 0 ? "QVJOCKEY.KANA,QVDEN2.BKISYCD,QVDEN2.RACECD" : "QVSTABLE.KANA,QVDEN2.BKYUSCD,QVDEN2.RACECD";
            // Only day codes of ten digits reach the statement.
            std::string days;
            std::vector<std::string> args;
            for (const char *day : {day1, day2, day3}) {
                if (!qv::digits_at(day, 10))
                    continue;
                // The day conditions need their own parentheses: AND binds tighter than OR, so
                // without them the join would hold only for the first day.
                days += days.empty() ? "(" : " OR ";
                days += "(QVDEN2.RACECD Like ?)";
                // The ten digits are place and date, so "0520240602" becomes "0520240602%" and
                // matches all races of that day at that place.
                args.push_back(std::string(day, 10) + "%");
            }
            // Without a valid day the search would have no limit, so it is refused.
            if (days.empty())
                return nullptr;
            days += ")";
            std::string sql = std::string("select QVDEN2.RACECD,") + column + " from QVDEN2," + table + " where " +
                              join + " " + days + " order by " + order;

            show_SCP_message("出馬表検索中", 0, 0);
            bool failed = false;
            qv::StatementPtr statement = run_sql(sql, args, &failed);
            if (!statement)
                return nullptr;
            struct Row {
                std::string race, code, name;
            };
            std::vector<Row> rows;
            std::vector<std::string> values;
            for (;;) {
                int r = read_row(statement.get(), 3, values);
                // A read error gives up the whole index; the rows collected so far are dropped.
                if (r < 0)
                    return nullptr;
                rows.push_back({values[0], values[1], values[2]});
                if (r == 1)
                    break;
            }
            statement.reset();

            // One index record per person, in the order read.
            std::vector<std::size_t> starts;
            // Codes A, A, B, C, C give the starts 0, 2 and 3, and so three records.
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (i == 0 || rows[i].code != rows[i - 1].code)
                    starts.push_back(i);
            void *block = alloc_data(sj::kSize, static_cast<int>(starts.size()));
            if (!block)
                return nullptr;
            qv::Records<sj> records(block);
            int person = -1;
            std::int32_t count = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // This test must stay the same as the one that filled starts, or person would run
                // past the records allocated.
                if (i == 0 || rows[i].code != rows[i - 1].code) {
                    qv::Record out = records[++person];
                    out.put_byte(sj::KIND, static_cast<char>(kind));
                    out.assign(sj::CODE, rows[i].code);
                    out.put(sj::NAME, rows[i].name);
                    count = 0;
                }
                // The record has room for 36 race codes; later ones are left out.
                if (count < sj::kMaxRaces) {
                    qv::Record out = records[person];
                    out.inner<sj::race>(sj::RACES, count).assign(sj::race::RACECD, rows[i].race);
                    ++count;
                    // The count is rewritten after each stored race, so it matches the races in
                    // the record and stops at sj::kMaxRaces.
                    out.put_int32(sj::COUNT, count);
                }
            }
            return block;
        },
        nullptr);
}

} // extern "C"
