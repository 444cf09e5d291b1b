// Records of the season's races, one function per kind.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>

namespace qv::datagen {

namespace {

// A race time in tenths of a second as the four characters m ss t.
std::string time4(int tenths)
{
    // 945 tenths give 1 minute, 34 seconds and 5 tenths, so "1345". The minutes are cut to their
    // last digit to keep the width at four.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%02d%d", tenths / 600 % 10, tenths / 10 % 60, tenths % 10);
    return buf;
}

// Course and race records: deterministic per course, surface and distance.
void put_records(Record &rec, const Season &s, const Race &r)
{
    // Place, surface and distance are mixed with the season's seed into a generator of their own,
    // so the drawn holders don't depend on which races were written before. The cast to unsigned
    // char keeps bytes above 127 from entering the sum as negative numbers where char is signed.
    std::uint64_t h = s.options.seed;
    for (char c : r.key.place + r.surface)
        h = h * 131 + static_cast<unsigned char>(c);
    Rng rng(h * 7919 + static_cast<std::uint64_t>(r.distance));
    // The bounds are inclusive, hence size minus one, and the season needs at least one horse and
    // one jockey. The two draws are independent and may pick the same horse.
    const Horse &a = s.horses[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(s.horses.size()) - 1))];
    const Horse &b = s.horses[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(s.horses.size()) - 1))];
    const Jockey &ja = s.jockeys[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(s.jockeys.size()) - 1))];
    const Jockey &jb = s.jockeys[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(s.jockeys.size()) - 1))];
    // A jump race takes its speed before the surface is looked at. Distance times 10 over speed
    // gives tenths of a second: 1600 on surface "1" is 16000 / 17.4, cut to 919, which time4
    // writes as "1319".
    double speed = r.jump == "1" ? 14.8 : r.surface == "1" ? 17.4 : 16.8;
    int best = static_cast<int>(r.distance * 10 / speed);
    // Going back at least one year puts the dates before the season, and days stop at 28 so that
    // every month has them. KRTIME is 1 to 8 tenths slower than CRTIME: 919 with a draw of 5
    // becomes 924, "1324".
    rec.text("CRECFLG", " ")
        .num("CRNEGAHI", (s.options.year - rng.uniform(1, 15)) * 10000 + rng.uniform(1, 12) * 100 + rng.uniform(1, 28))
        .text("CRTIME", time4(best))
        .text("CRKBAMEI", a.name)
        .num("CRKINRYO", 570)
        .text("CRKISYU", ja.short_name)
        .num("KRNEGAHI", (s.options.year - rng.uniform(1, 10)) * 10000 + rng.uniform(1, 12) * 100 + rng.uniform(1, 28))
        .text("KRTIME", time4(best + rng.uniform(1, 8)))
        .text("KRKBAMEI", b.name)
        .num("KRKINRYO", 560)
        .text("KRKISYU", jb.short_name)
        .text("KRBASYOCD", r.key.place);
    // These draws come last, so a named and an unnamed race on the same course still agree on the
    // fields above.
    if (!r.name.empty()) { // the race's own record, for named races only
        rec.num("RRNEGAHI", (s.options.year - rng.uniform(1, 5)) * 10000 + 101)
            .text("RRTIME", time4(best + rng.uniform(5, 20)))
            .text("RRKBAMEI", b.name)
            .num("RRKINRYO", 550)
            .text("RRKISYU", ja.short_name)
            .text("RRBASYOCD", r.key.place);
    }
}

// The fields race cards 1 and special registrations 1 share.
void fill_race_card(Record &rec, const Season &s, const Race &r)
{
    // The callers add TOSU afterwards, and special_race_record sets MKDATE a second time, so this
    // must run before their own fields.
    rec.key(r.key)
        .text("YOUBI", r.weekday)
        .text("CYUTI", "0")
        .text("IPNTOK", r.standing)
        .text("HIRSYO", r.jump)
        .num("JUKAIS", r.edition)
        .text("TOKU15", r.name)
        .text("TOKU7", r.short_name)
        .text("GRADE", r.grade)
        .text("BEBAHNCD", r.weight_rule)
        .text("BEBAHN", r.weight_rule_text)
        .text("NSEIGEN", r.age_limit)
        .text("JYONS", r.age_band)
        .text("JYOKEN1", r.condition)
        .text("SHIBADA", r.surface)
        .text("USA", r.direction)
        .text("UTISOTO", r.inner)
        .text("COURSE", r.course_letter)
        .num("KYORI", r.distance);
    put_records(rec, s, r);
    static const char *prizes[5] = {"SHOKIN1", "SHOKIN2", "SHOKIN3", "SHOKIN4", "SHOKIN5"};
    for (int i = 0; i < 5; ++i)
        rec.num(prizes[i], r.prize[i]);
    rec.num("HUKASYO", r.added_prize)
        .text("MAEURIF", r.standing == "3" ? "1" : "0")
        .text("HASOU", r.post_time)
        .num("TRITOS", static_cast<long long>(r.runners.size()))
        .num("MKDATE", r.card_mkdate);
}

// The arrow of a training note: a planted edge's arrow in place of the one
// drawn (which is still drawn, so that the notes after it stay the same).
int planted(int drawn, int arrow) { return arrow > 0 ? arrow : drawn; }

// Three training notes of a runner; the third is often missing.
void fill_training(Record &rec, const Race &r, const Runner &u, const Stable &st)
{
    // The upper bounds of the draws below are the last indices of these lists; a list that changes
    // length needs its bound changed too.
    static const char *grounds[] = {"良", "稍", "重"};
    static const char *styles[] = {"馬なり", "強め", "一杯", "末強め"};
    static const char *notes[] = {"併せ馬で先着", "単走で軽快", "遅れ気味", "好時計", "併せて互角"};
    // The runner's own seed drives the notes, so they come out the same whichever files or races
    // are written first.
    Rng rng(u.detail_seed);
    int blocks = rng.chance(0.3) ? 2 : 3;
    for (int b = 0; b < blocks; ++b) {
        // The drawn 4F time, 50.0 to 56.0 seconds, sets the longer and shorter ones by percentage,
        // and all four share its tenths digit. A draw of 525 gives 84.5 for 6F, 68.5 for 5F, 52.5
        // for 4F and 38.5 for 3F.
        int tenths4 = rng.uniform(500, 560);
        BlockRef t = rec.block("training", b);
        // Notes lie 3, 10 and 17 days before the race, counted in day numbers so that months and
        // years roll over: for 20240106 the first two are 20240103 and 20231227. Only block 0, the
        // latest, can carry a planted arrow.
        t.text("TKKFLG", "1")
            .text("TKKSKYCD", b == 0 ? "助手" : "本人")
            .num("TKNEGAHI", jd2ut(ut2jd(r.key.date) - 3 - 7 * b))
            .text("TKBASYO", st.touzai == "1" ? "栗東坂" : "美浦Ｗ")
            .text("TKCOURSE", st.touzai == "1" ? "坂" : "Ｗ")
            .text("TKBABA", grounds[rng.uniform(0, 2)])
            .text("TK6F", qv::format("%4d", tenths4 * 160 / 100 / 10) + "." + std::to_string(tenths4 % 10))
            .text("TK5F", qv::format("%4d", tenths4 * 130 / 100 / 10) + "." + std::to_string(tenths4 % 10))
            .text("TK4F", qv::format("%4d", tenths4 / 10) + "." + std::to_string(tenths4 % 10))
            .text("TK3F", qv::format("%4d", tenths4 * 74 / 100 / 10) + "." + std::to_string(tenths4 % 10))
            .text("TK1F", qv::format("%4d", rng.uniform(115, 135) / 10) + "." + std::to_string(rng.uniform(0, 9)))
            .text("TKNANBU", std::to_string(rng.uniform(1, 9)))
            .text("TKASIRO", styles[rng.uniform(0, 3)])
            .text("TKYAJIR", std::to_string(planted(rng.uniform(1, 5), b == 0 ? u.training_arrow : 0)));
        if (rng.chance(0.7))
            t.text("TKZF", notes[rng.uniform(0, 4)]);
    }
    if (rng.chance(0.6)) {
        static const char *grades[] = {"A", "B", "C"};
        static const char *verdicts[] = {"動き軽快で好調持続", "叩いて上昇", "平行線", "仕上がり途上"};
        rec.text("TKAF", grades[rng.uniform(0, 2)]).text("TKA", verdicts[rng.uniform(0, 3)]);
    }
}

// The fields race cards 2 and special registrations 2 share.
void fill_runner_card(Record &rec, const Season &s, const Race &r, int horse, const Jockey *j, const Runner *run)
{
    const Horse &h = s.horses[static_cast<std::size_t>(horse)];
    const Stable &st = s.stables[static_cast<std::size_t>(h.stable)];
    // Age counts calendar years and ignores the birthday: born 20210315, a horse is 3 all through
    // 2024.
    int age = s.options.year - h.birth / 10000;
    rec.key(r.key)
        .text("UMACD", h.code)
        .text("KBAMEI", h.name)
        .text("UMAKICD", h.mark)
        .text("SEIBET", h.sex)
        .num("NENREI", age)
        .text("BANUSI", h.owner)
        .text("BBANUSI", h.owner_short)
        .text("BKYUSCD", st.code)
        .text("KYUSYA", st.name)
        .text("BKYUSYA", st.short_name)
        .text("KYSYOZOK", st.affiliation)
        .text("RTMKMM", st.centre);
    // Special registrations pass null for both the jockey and the run, so the fields of this block
    // and the next are not set for them.
    if (j)
        rec.text("BKISYCD", j->code)
            .text("KISYU", j->name)
            .text("BKISYU", j->short_name)
            .text("TOUZAI", j->touzai)
            .text("KISYOZOK", j->affiliation)
            .text("BKKYUSCD", j->stable_code)
            .text("MINARAI", j->apprentice);
    if (run) {
        // Flipping bits of the seed gives this block a different stream from fill_training, which
        // starts from the plain seed. Draws added here therefore leave the training notes
        // unchanged.
        Rng rng(run->detail_seed ^ 0x5A5A5A5Aull);
        rec.text("BLINK", run->blinkers ? "B" : " ")
            .num("KINRYO", run->weight_carried)
            .text("KAWARIF", rng.chance(0.05) ? "1" : " ")
            .text("BYOSO", rng.chance(0.5) ? std::to_string(rng.uniform(0, 4)) : " ")
            .text("RATING", rng.chance(0.7) ? qv::format("%3d", rng.uniform(40, 120)) : "   ");
        fill_training(rec, r, *run, st);
    }
    rec.num("MKDATE", r.card_mkdate);
}

} // namespace

Record race_card_record(const Season &s, const Race &r)
{
    Record rec(layout::kRaceCard);
    fill_race_card(rec, s, r);
    rec.num("TOSU", static_cast<long long>(r.runners.size()));
    return rec;
}

Record race_card_runner_record(const Season &s, const Race &r, const Runner &u)
{
    Record rec(layout::kRaceCardRunner);
    fill_runner_card(rec, s, r, u.horse, &s.jockeys[static_cast<std::size_t>(u.jockey)], &u);
    rec.num("WAKBAN", u.waku).num("UMABAN", u.umaban);
    return rec;
}

// sp.race and sp.announced_day are indices into the season's races and days. TOSU counts the
// nominated horses, not the race's runners, and the day of announcement replaces the card's make
// date, so both are set after the shared fields.
Record special_race_record(const Season &s, const SpecialRegistration &sp)
{
    const Race &r = s.races[static_cast<std::size_t>(sp.race)];
    Record rec(layout::kSpecialRace);
    fill_race_card(rec, s, r);
    rec.num("TOSU", static_cast<long long>(sp.horses.size()))
        .num("MKDATE", s.days[static_cast<std::size_t>(sp.announced_day)].date);
    return rec;
}

// index is a zero-based position in sp.horses and must be in range; position 0 is written as
// nomination 1.
Record special_runner_record(const Season &s, const SpecialRegistration &sp, int index)
{
    const Race &r = s.races[static_cast<std::size_t>(sp.race)];
    int horse = sp.horses[static_cast<std::size_t>(index)];
    Record rec(layout::kSpecialRunner);
    // Nominations carry no bracket yet: the number is the nomination order.
    fill_runner_card(rec, s, r, horse, nullptr, nullptr);
    rec.num("waku_uma", index + 1).num("MKDATE", s.days[static_cast<std::size_t>(sp.announced_day)].date);
    return rec;
}

// ---- Odds ------------------------------------------------------------------------

OddsTexts odds_texts(const Race &r, int kind)
{
    // The tables have 19 slots so that horse numbers 1 to 18 index them directly, with slot 0
    // unused. The runner count also serves as the highest number below, so numbers must run from 1
    // without gaps.
    const int n = static_cast<int>(r.runners.size());
    std::vector<double> p(19, 0.0); // by horse number
    std::vector<int> waku(19, 0), odds(19, 0);
    double sum = 0;
    for (const Runner &u : r.runners) {
        // Odds are held times ten and must be above zero, since their inverse is the runner's
        // weight. The factor of ten cancels when the weights are divided by their sum: odds of 20
        // and 60 become chances of 0.75 and 0.25.
        int o = kind == 7 ? u.forecast_odds : u.odds;
        odds[static_cast<std::size_t>(u.umaban)] = o;
        waku[static_cast<std::size_t>(u.umaban)] = u.waku;
        p[static_cast<std::size_t>(u.umaban)] = 1.0 / o;
        sum += 1.0 / o;
    }
    for (double &q : p)
        q /= sum;
    // The chance that a and b fill the first two places in either order: one wins, then the other
    // is best of the rest. Chances of 0.5 and 0.25 give 0.25 + 0.167 = 0.417, and 7.75 / 0.417
    // rounds to 19, odds of 1.9.
    auto pair_p = [&](int a, int b) { return p[a] * p[b] / (1 - p[a]) + p[b] * p[a] / (1 - p[b]); };
    auto tenths = [](double odds_times_10, int max) {
        return std::clamp(static_cast<int>(odds_times_10 + 0.5), 10, max);
    };

    OddsTexts t;
    // Always 18 cells of five characters, blank past the last runner, so a horse's cell stays at a
    // fixed position. Odds of 35 read "00035".
    for (int h = 1; h <= 18; ++h)
        t.win += h <= n ? qv::format("%05d", std::min(odds[static_cast<std::size_t>(h)], 99999)) : "     ";
    // The 36 cells run 1-1, 1-2 to 1-8, 2-2 and so on. Each sums the chances of all horse pairs
    // that fall in the two brackets. The any flags are needed because an empty bracket and a
    // bracket paired with itself holding one runner both sum to zero, yet the first is written
    // blank and the second as dashes.
    for (int a = 1; a <= 8; ++a)
        for (int b = a; b <= 8; ++b) {
            double q = 0;
            bool any_a = false, any_b = false;
            for (int x = 1; x <= n; ++x) {
                any_a = any_a || waku[static_cast<std::size_t>(x)] == a;
                any_b = any_b || waku[static_cast<std::size_t>(x)] == b;
                for (int y = x + 1; y <= n; ++y) {
                    int wx = waku[static_cast<std::size_t>(x)], wy = waku[static_cast<std::size_t>(y)];
                    if (std::min(wx, wy) == a && std::max(wx, wy) == b)
                        q += pair_p(x, y);
                }
            }
            if (!any_a || !any_b)
                t.bracket += "     ";
            else if (q <= 0)
                t.bracket += "-----"; // one runner in the bracket: no such pair
            else
                t.bracket += qv::format("%05d", tenths(7.75 / q, 99999));
        }
    // Row k, stored at k - 1, pairs horse k with each higher number up to 18, so the rows shrink
    // from 17 cells to one. With 10 runners, row 9 has one filled cell and eight blank ones.
    for (int k = 1; k <= 17; ++k)
        for (int l = k + 1; l <= 18; ++l)
            t.pairs[k - 1] += k <= n && l <= n ? qv::format("%07d", tenths(7.75 / pair_p(k, l), 9999999)) : "       ";
    return t;
}

Record odds_record(const Season &s, const Race &r, int kind)
{
    (void)s;
    OddsTexts t = odds_texts(r, kind);
    Record rec(layout::kOdds);
    // Drops the separator, so "15:40" becomes "1540". This runs for the forecast too, and substr
    // throws if the post time has fewer than three characters.
    std::string post = r.post_time.substr(0, 2) + r.post_time.substr(3, 2);
    // The forecast is stamped with a fixed 1800 and its own make date, the final odds with the
    // post time and theirs.
    rec.key(r.key)
        .text("YMFLG", kind == 7 ? "0" : "1")
        .text("MTIME", kind == 7 ? "1800" : post)
        .num("TOSU", static_cast<long long>(r.runners.size()))
        .num("MKDATE", kind == 7 ? r.forecast_mkdate : r.final_mkdate)
        .text("TAN", t.win)
        .text("WAKU", t.bracket);
    // The fields UMA01 to UMA17 take the rows in order, each named after the lower horse number of
    // its pairs.
    for (int k = 1; k <= 17; ++k)
        rec.text(qv::format("UMA%02d", k), t.pairs[k - 1]);
    return rec;
}

} // namespace qv::datagen
