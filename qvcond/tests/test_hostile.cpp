// Condition files are outside input: truncated, damaged and hostile files
// loaded and carried through everything that reads a set (the agent's load
// and search, the dialogs' forms, the race condition texts, the
// replacement). Built with AddressSanitizer and UBSan (qvcond_hostile_asan):
// a read past a field, an index out of range or an overflow ends the test.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/agent_model.h"
#include "qvcond/attr_form.h"
#include "qvcond/command_builder.h"
#include "qvcond/result_form.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
namespace fs = std::filesystem;
using rc = rec::resultcond;
using rec::csafile;

// Each test here damages one well-formed condition set in its own way and hands the bytes to
// exercise(), which writes them to set.csa and runs the agent's load and search, the dialogs'
// forms, the command texts and the replacement on the result. rich_file() supplies the undamaged
// bytes, and its full length is fixed by the truncation test. Apart from the range of the loaded
// target kind, little is asserted: the calls themselves have to end cleanly. The fixture's card,
// lookups and folder serve every call within a test, so exercise() works on copies of the loaded
// set.
const std::string kRace = "052004030111";

// A set that sets everything, its texts filling their fields.
std::string rich_file()
{
    Conditions c;
    c.target_kind = kSire;
    for (auto *rec_bytes : {c.horse.bytes, c.sire.bytes, c.jockey.bytes, c.stable.bytes})
        for (int off = 0; off < 12; off += 4)
            put(rec_bytes, {"", off, 4}, 0x55);
    std::string name;
    for (int i = 0; i < 80; ++i)
        name += "馬";
    for (qv::Field f : {rec::horsecond::FNAME, rec::horsecond::MNAME, rec::horsecond::BANUSI, rec::horsecond::SANTI})
        rec::put_text(c.horse.bytes, f, name);
    for (qv::Field f : {rec::sirecond::TTBAMEI, rec::sirecond::THBAMEI, rec::sirecond::SANTI})
        rec::put_text(c.sire.bytes, f, name);
    char *r = c.result.bytes;
    // The fields of all three search modes are filled although MODE 1 uses the dates, so a damaged
    // MODE still finds data behind it. The meetings run backwards, from meeting 3 day 2 to meeting
    // 1 day 5, which makes the code that orders them work.
    const std::pair<qv::Field, std::int32_t> fields[] = {
        {rc::MODE, 1},          {rc::FROM, 20010510},    {rc::TO, 20040301},    {rc::VENUES, 0x155},
        {rc::MEET_YEAR, 2003},  {rc::MEET_VENUE, 32},    {rc::FIRST_KAI, 3},    {rc::FIRST_DAY, 2},
        {rc::LAST_KAI, 1},      {rc::LAST_DAY, 5},       {rc::GRADE, 1},        {rc::PERIOD, 3},
        {rc::FINISH_MODE, 2},   {rc::FINISH_CHOICE, 3},  {rc::RATE_KIND, 2},    {rc::THRESHOLD, 250},
        {rc::COMPARISON, 1},    {rc::SAME, 7},           {rc::DIST_FROM, 1200}, {rc::DIST_TO, 2400},
        {rc::TRACK, 5},         {rc::TURN, 3},           {rc::INOUT, 1},        {rc::COURSE, 9},
        {rc::AGE, 6},           {rc::CLASS, 0x111},      {rc::PACE, 2},         {rc::GOING, 9},
        {rc::INTERVAL_UNIT, 1}, {rc::INTERVAL_COUNT, 2}, {rc::REPLACE, 1}};
    for (auto [f, v] : fields)
        put(r, f, v);
    rec::put_text(r, rc::RACE_NAME, name);
    c.set_keywords(name);
    return encode(c);
}

ResultSources sources()
{
    ResultSources s;
    s.first_year = 1990;
    s.last_year = 2004;
    s.today = 20040301;
    // The list is as long as the grade: 0 gives no names, 2 gives two. A negative grade would turn
    // into a huge size and the vector would throw, so a form that passes one on fails here.
    s.race_names = [](int g) { return std::vector<std::string>(static_cast<std::size_t>(g), "名"); };
    s.convert = [](const std::string &n, char) { return n; };
    return s;
}

class Hostile : public ::testing::Test {
protected:
    TempFolder temp;
    // Refers into temp, which therefore has to be declared first.
    const fs::path &dir = temp.dir;
    FakeLookups lookups;
    // The card is damaged too: meeting and day 99, a name of bare 0x81 bytes, and codes such as
    // "Z" and "?".
    qv::Block race_card = card(kRace, {{rd::KAI, "99"},
                                       {rd::KAISAI, "99"},
                                       {rd::GRADE, "2"},
                                       {rd::TOKU15, std::string(30, '\x81')},
                                       {rd::NSEIGEN, "Z"},
                                       {rd::JYONS, "?"},
                                       {rd::PACE, "9"},
                                       {rd::COURSE, "9"},
                                       {rd::KYORI, "9999"}});

    void SetUp() override
    {
        // One complete race code followed by one without digits, an empty one and one cut after
        // eight characters.
        lookups.runs["1000001"] = {"052004021501", "XXXXXXXXXXXX", "", "05200402"};
        lookups.graded = {"052003030911", "052002031011"};
        lookups.texts["0520040215011000001"
                      "0"] = std::string(960, '\x81');
    }

    // Loads the bytes as a condition file and carries the set through
    // everything that reads one.
    void exercise(const std::string &bytes)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before open() reads it. Each call overwrites the last file.
        std::ofstream(dir / "set.csa", std::ios::binary) << bytes;
        // The model gets a duplicate of the card because race_card is read again by the forms
        // below and by the next call.
        AgentModel m(qv::Block(dup_data(race_card.get())),
                     runners(kRace, {{"1000001", "a"}, {"1000002", std::string(30, '\x81')}}), temp.folder, lookups);
        // The result is ignored on purpose: a damaged file may be refused, but the conditions must
        // be usable either way.
        m.open();
        Conditions c = m.conditions;
        // A failed ASSERT leaves only exercise(); the calling loop goes on with its next file.
        ASSERT_GE(c.target_kind, 0);
        ASSERT_LE(c.target_kind, 3);
        // All three searches are switched on, whatever the file says, so that none of the readers
        // is skipped.
        m.settings.results = m.settings.interval = m.settings.comment = true;
        m.search();
        (void)m.rows();

        // Every kind is opened, not just the loaded one, and on a fresh copy, since ok() may write
        // to the record.
        for (int kind = 0; kind < 4; ++kind) {
            Conditions k = c;
            AttrForm a(kind, k.attribute(kind));
            a.ok();
        }
        // The three forms share this copy, so the last two read the record as the results form's
        // OK left it.
        Conditions r = c;
        ResultForm f(sources(), c.target_kind, race_card.data(), r.result.bytes);
        f.fill_from_card();
        f.ok();
        FinishForm(r.result.bytes).ok();
        SameForm(c.target_kind, r.result.bytes).ok();

        Conditions b = c;
        for (int kind = 0; kind < 4; ++kind) {
            CommandBuilder builder(b.result.bytes, kind, 20040301);
            (void)builder.date_part([&](const std::string &, char) { return lookups.graded; });
            (void)builder.runner_date_part({"052004021501", "052004010501"});
            (void)builder.other_part();
        }
        // Doubling the name makes the text to be stored longer than the card's own.
        replace_by_card(b.result.bytes, race_card.data(), [](const std::string &n, char) { return n + n; });
    }
};

TEST_F(Hostile, EveryTruncationOfAFile)
{
    std::string full = rich_file();
    // TextsOfLeadBytesAndNoTerminator builds its files with this length as a literal, so a change
    // of the format has to be made there as well.
    ASSERT_EQ(full.size(), 1158u);
    // The bounds take in the empty file and the whole one.
    for (std::size_t n = 0; n <= full.size(); ++n)
        exercise(full.substr(0, n));
    exercise(full + std::string(5000, '\xff'));
}

TEST_F(Hostile, FlippedBytes)
{
    const std::string full = rich_file();
    // A fixed, nonzero seed repeats the same 1500 files on every run; from zero the shifts would
    // yield nothing but zeros.
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 1500; ++i) {
        std::string b = full;
        // One to eight bytes are replaced; the same position may come up twice.
        int flips = 1 + static_cast<int>(next() % 8);
        for (int k = 0; k < flips; ++k)
            b[next() % b.size()] = static_cast<char>(next());
        exercise(b);
    }
}

TEST_F(Hostile, ExtremeValuesInEveryIntegerField)
{
    const std::string full = rich_file();
    // INT_MIN cannot be negated and INT_MAX cannot be raised by one, so arithmetic on an unchecked
    // field shows up in UBSan. 1023 sets the ten lowest bits at once.
    const std::int32_t values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 5, 9, 10, 31, 1023, 36526, INT_MAX - 1, INT_MAX};
    // The target kind, and every int32 of the attribute and results records.
    std::vector<int> offsets = {csafile::KIND.off};
    for (int off = csafile::HORSE.off; off < csafile::HORSE.off + 12; off += 4)
        offsets.push_back(off);
    for (int off = csafile::SIRE.off; off < csafile::SIRE.off + 16; off += 4)
        offsets.push_back(off);
    for (int off : {csafile::JOCKEY.off, csafile::JOCKEY.off + 4, csafile::STABLE.off})
        offsets.push_back(off);
    // Field offsets count from the start of the results record, so its place in the file is added.
    // The width test leaves out the texts.
    for (qv::Field f : rc::kFields)
        if (f.width == 4)
            offsets.push_back(csafile::RESULT.off + f.off);
    for (int off : offsets)
        for (std::int32_t v : values) {
            // Starting from the full set each time leaves one field extreme and the others valid.
            std::string b = full;
            put(b.data(), {"", off, 4}, v);
            exercise(b);
        }
}

TEST_F(Hostile, TextsOfLeadBytesAndNoTerminator)
{
    for (char fill : {'\x81', '\xff', '\0', ' ', '&', '='}) {
        std::string b(1158, fill);
        // KIND is set back to a value in range, so the fill is tested in the fields behind it.
        // With '\xff' every integer there reads as -1.
        put(b.data(), csafile::KIND, 0);
        exercise(b);
    }
}

} // namespace
