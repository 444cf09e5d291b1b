// The condition tests of race-card runners: the runner's horse, its sire, its
// jockey and its stable against the condition records of the condition
// dialogs, the past runs against a race condition, and comments against
// keywords.
#include "qvbase/lookups/race_searches.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qv::base {

namespace {

using dh = qv::base::rec::racedhrec;
using rr = qv::base::rec::racerhrec;
using hr = qv::base::rec::qvbumarec;
using sr = qv::base::rec::sirerec;
using hc = qv::base::rec::horsecondrec;
using sc = qv::base::rec::sirecondrec;
using jc = qv::base::rec::jockeycondrec;
using tc = qv::base::rec::stablecondrec;
using rc = qv::base::rec::resultcondrec;
using cm = qv::base::rec::commentrec;

constexpr int kPass = 1, kFail = 0, kFailure = -1;

// A condition record may be absent: every word of it then reads 0 and every
// text as empty, which admit any value.
std::int32_t word(const char *record, qv::Field f) { return record ? qv::ConstRecord(record).int32(f) : 0; }

// A bit word means any value when it is 0, -1 or holds every bit of `all`.
bool any_bits(std::int32_t w, std::int32_t all) { return w == 0 || w == -1 || (w & all) == all; }

// The text of a condition field, zero-terminated within its width.
std::string_view cond_text(const char *record, qv::Field f)
{
    return record ? qv::ConstRecord(record).terminated(f) : std::string_view();
}

// An empty condition text admits any value; otherwise it must equal the
// record's text without its trailing blanks.
bool text_passes(std::string_view wanted, qv::ConstRecord record, qv::Field f)
{
    return wanted.empty() || record.text(f) == wanted;
}

// The name of a birthplace code field in code table 6.
bool birthplace_passes(std::string_view wanted, const char *field)
{
    if (wanted.empty())
        return true;
    char name[160] = {};
    if (get_ccode2val(6, field, name, sizeof name) != 0)
        return false;
    return wanted == name;
}

// A one-character code admitted by a bit word whose bits name the codes.
bool code_passes(std::int32_t w, std::int32_t all, char code, std::initializer_list<std::pair<std::int32_t, char>> bits)
{
    if (any_bits(w, all))
        return true;
    for (auto [bit, c] : bits)
        if ((w & bit) && code == c)
            return true;
    return false;
}

// Coat colours: bits 1 to 0x40 the codes "01" to "07", 0x80 every code from
// "08" up.
bool coat_passes(std::int32_t w, qv::ConstRecord record, qv::Field keirocd)
{
    if (any_bits(w, 0xFF))
        return true;
    if (!record.digits(keirocd))
        return false;
    int code = record.number(keirocd);
    if (code >= 1 && code <= 7)
        return (w & (1 << (code - 1))) != 0;
    return code >= 8 && (w & 0x80);
}

bool horse_mark_passes(std::int32_t w, std::string_view umakicd)
{
    if (any_bits(w, 0xFF))
        return true;
    static const struct {
        std::int32_t bit;
        const char *codes; // two characters each
    } kMarks[] = {
        {0x80, "00  "},           {0x01, "0107"},       {0x02, "0307080912171920232527"},
        {0x04, "04081218192425"}, {0x08, "0509101112"}, {0x10, "06111620"},
        {0x20, "2122232425"},     {0x40, "2627"},
    };
    for (const auto &m : kMarks) {
        if (!(w & m.bit))
            continue;
        for (const char *c = m.codes; *c; c += 2)
            if (c[0] == umakicd[0] && c[1] == umakicd[1])
                return true;
    }
    return false;
}

// The one record of a lookup by code: 1 found, 0 none (or not exactly one
// when exactly is set), -1 the lookup failed.
int lookup_one(void *block, bool exactly, qv::Block *out)
{
    out->reset(block);
    if (!block)
        return kFailure;
    int n = get_rec_size(block);
    return (exactly ? n == 1 : n >= 1) ? 1 : 0;
}

int horse_test(const char *runner_bytes, const char *cond)
{
    if (!runner_bytes)
        return kFail;
    qv::ConstRecord runner(runner_bytes);
    std::int32_t affiliation = word(cond, hc::AFFILIATION), marks = word(cond, hc::MARKS), coat = word(cond, hc::COAT);
    std::string_view sire = cond_text(cond, hc::FNAME), dam = cond_text(cond, hc::MNAME),
                     owner = cond_text(cond, hc::BANUSI), birthplace = cond_text(cond, hc::SANTI);
    if (any_bits(affiliation, 15) && any_bits(marks, 0xFF) && any_bits(coat, 0xFF) && sire.empty() && dam.empty() &&
        owner.empty() && birthplace.empty())
        return kPass;
    if (!code_passes(affiliation, 15, runner.byte(dh::RTMKMM), {{4, '1'}, {2, '2'}, {1, '3'}, {8, ' '}}))
        return kFail;
    if (!horse_mark_passes(marks, runner.bytes(dh::UMAKICD)))
        return kFail;
    qv::Block horse;
    int found = lookup_one(get_uma2code(std::string(runner.bytes(dh::UMACD)).c_str()), false, &horse);
    if (found != 1)
        return found;
    qv::ConstRecord h(horse.data());
    if (!coat_passes(coat, h, hr::KEIROCD) || !text_passes(sire, h, hr::FNAME) || !text_passes(dam, h, hr::MNAME) ||
        !text_passes(owner, h, hr::BANUSI) || !birthplace_passes(birthplace, h.at(hr::SANTICD)))
        return kFail;
    return kPass;
}

int sire_test(const char *runner, const char *cond)
{
    if (!runner)
        return kFail;
    std::int32_t coat = word(cond, sc::COAT), distance = word(cond, sc::DISTANCE), heavy = word(cond, sc::HEAVY),
                 dirt = word(cond, sc::DIRT);
    std::string_view sires_sire = cond_text(cond, sc::TTBAMEI), sires_dam = cond_text(cond, sc::THBAMEI),
                     birthplace = cond_text(cond, sc::SANTI);
    if (any_bits(coat, 0xFF) && any_bits(distance, 7) && any_bits(heavy, 7) && any_bits(dirt, 7) &&
        sires_sire.empty() && sires_dam.empty() && birthplace.empty())
        return kPass;
    qv::Block horse, sire;
    int found = lookup_one(get_uma2code(std::string(qv::ConstRecord(runner).bytes(dh::UMACD)).c_str()), false, &horse);
    if (found != 1)
        return found;
    qv::ConstRecord h(horse.data());
    found = lookup_one(get_sire2code(std::string(h.bytes(hr::SYUBOCD)).c_str()), true, &sire);
    if (found != 1)
        return found;
    qv::ConstRecord s(sire.data());
    auto aptitude = [](std::int32_t w, char code) { return code_passes(w, 7, code, {{1, '1'}, {2, '2'}, {4, '3'}}); };
    if (!coat_passes(coat, s, sr::KEIROCD) || !aptitude(distance, s.byte(sr::TKYO)) ||
        !aptitude(heavy, s.byte(sr::TOMO)) || !aptitude(dirt, s.byte(sr::TDAT)) ||
        !text_passes(sires_sire, s, sr::TTBAMEI) || !text_passes(sires_dam, s, sr::THBAMEI) ||
        !birthplace_passes(birthplace, s.at(sr::SANTICD)))
        return kFail;
    return kPass;
}

// The runner's code of a field when it is what a code must be.
bool runner_code(qv::ConstRecord runner, qv::Field f, std::string *code)
{
    if (!valid_entity_code(runner.at(f), f.width))
        return false;
    code->assign(runner.bytes(f));
    return true;
}

int race_test(const char *runner, int kind, const char *text, const char *cond)
{
    if (!runner || !text || !*text || kind < 1 || kind > 4)
        return kFail;
    const std::int32_t same = word(cond, rc::SAME);
    std::string horse, jockey, stable, query;
    auto item = [&](const char *name, qv::Field f, std::string *code) {
        if (!runner_code(qv::ConstRecord(runner), f, code))
            return false;
        query += std::string(name) + "=" + *code + "&";
        return true;
    };
    bool ok = true;
    if (kind == 1 || kind == 2) {
        ok = item("UMACD", dh::UMACD, &horse) && (!(same & 1) || item("BKISYCD", dh::BKISYCD, &jockey));
    } else if (kind == 3) {
        ok = (!(same & 2) || item("UMACD", dh::UMACD, &horse)) &&
             (!(same & 4) || item("BKYUSCD", dh::BKYUSCD, &stable)) && item("BKISYCD", dh::BKISYCD, &jockey);
    } else {
        ok = item("BKYUSCD", dh::BKYUSCD, &stable) && (!(same & 1) || item("BKISYCD", dh::BKISYCD, &jockey));
    }
    if (!ok)
        return kFail; // a runner without a stored code has no past runs
    query += text;
    if (query.back() == '&')
        query.pop_back();
    qv::Block runs(get_race22cmd(query.c_str()));
    if (!runs)
        return kFailure;
    qv::Records<const rr> rows(runs);
    int n = rows.size();
    if (n == 0)
        return kFail;
    auto placed_within = [&](int limit) {
        int count = 0;
        for (qv::ConstRecord run : rows) {
            int place = run.number(rr::CYAKJUN);
            if (place > 0 && place <= limit)
                ++count;
        }
        return count;
    };
    switch (word(cond, rc::PLACING_TEST)) {
    case 0: return kPass;
    case 1: return placed_within(word(cond, rc::PLACED_WITHIN)) > 0 ? kPass : kFail;
    case 2: {
        long long rate = static_cast<long long>(placed_within(word(cond, rc::RATE_WITHIN))) * 1000 / n;
        std::int32_t threshold = word(cond, rc::RATE_THRESHOLD);
        switch (word(cond, rc::RATE_COMPARISON)) {
        case 1: return rate >= threshold ? kPass : kFail;
        case 2: return rate <= threshold ? kPass : kFail;
        case 3: return rate > threshold ? kPass : kFail;
        case 4: return rate < threshold ? kPass : kFail;
        default: return kFail;
        }
    }
    default: return kFail;
    }
}

// The comment text of the first record of a block, without trailing blanks.
std::string comment_text(const void *block)
{
    if (!block || get_rec_size(block) == 0)
        return {};
    return qv::ConstRecord(static_cast<const char *>(block)).text(cm::TEXT);
}

// The keyword occurs in the text starting at a character boundary.
bool contains(const std::string &text, std::string_view keyword)
{
    if (keyword.empty())
        return false;
    const char *end = text.data() + text.size();
    for (const char *p = text.data(); p + keyword.size() <= end; p += qv::cp932_char_len(p, end))
        if (std::memcmp(p, keyword.data(), keyword.size()) == 0)
            return true;
    return false;
}

int comment_test(const void *block1, const void *block2, const char *keywords, int mode)
{
    std::string texts[2] = {comment_text(block1), comment_text(block2)};
    if ((texts[0].empty() && texts[1].empty()) || !keywords)
        return kFail;
    std::string words = qv::cp932_cut(keywords, 127);
    const char *end = words.data() + words.size();
    const char *p = words.data();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        const char *start = p;
        while (p < end && *p != ' ')
            p += qv::cp932_char_len(p, end);
        std::string keyword(start, p);
        if (keyword.empty())
            continue;
        for (const std::string &text : texts) {
            if (text.empty())
                continue;
            if (mode ? strcmpw(keyword.c_str(), text.c_str()) == 1 : contains(text, keyword))
                return kPass;
        }
    }
    return kFail;
}

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

int get_denh_uma2cmd(const char *runner, const _tagHORSECONDREC *condition)
{
    return no_throw([&] { return horse_test(runner, condition ? condition->bytes : nullptr); }, -1);
}

int get_denmah_sire2cmd(const char *runner, const _tagSIRECONDREC *condition)
{
    return no_throw([&] { return sire_test(runner, condition ? condition->bytes : nullptr); }, -1);
}

int get_denmah_jockey2cmd(const char *runner, const _tagJOCKEYCONDREC *condition)
{
    return qv::no_throw(
        [&]() -> int {
            if (!runner)
                return 0;
            const char *cond = condition ? condition->bytes : nullptr;
            qv::ConstRecord run(runner);
            return code_passes(word(cond, jc::AFFILIATION), 15, run.byte(dh::TOUZAI),
                               {{4, '1'}, {1, '2'}, {2, '2'}, {8, '3'}, {8, ' '}}) &&
                   code_passes(word(cond, jc::APPRENTICE), 7, run.byte(dh::MINARAI), {{1, '1'}, {2, '2'}, {4, '3'}});
        },
        -1);
}

int get_denmah_stable2cmd(const char *runner, const _tagSTABLECONDREC *condition)
{
    return qv::no_throw(
        [&]() -> int {
            if (!runner)
                return 0;
            std::int32_t w = word(condition ? condition->bytes : nullptr, tc::AFFILIATION);
            // Every box ticked (15) or the three places (7) mean any stable; "other"
            // takes every centre that is none of the three.
            if (any_bits(w, 7))
                return 1;
            char centre = qv::ConstRecord(runner).byte(dh::RTMKMM);
            if ((w & 8) && centre != '1' && centre != '2' && centre != '3')
                return 1;
            return code_passes(w, 7, centre, {{4, '1'}, {2, '2'}, {1, '3'}});
        },
        -1);
}

int get_denmah_race2cmd(const char *runner, int kind, const char *text, const _tagRESULTCONDREC *condition)
{
    return no_throw([&] { return race_test(runner, kind, text, condition ? condition->bytes : nullptr); }, -1);
}

int is_str2comment(const void *block1, const void *block2, const char *keywords, int mode)
{
    return no_throw([&] { return comment_test(block1, block2, keywords, mode); }, 0);
}

} // extern "C"
