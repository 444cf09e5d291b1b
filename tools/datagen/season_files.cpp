// The season's data files: one writer function per kind, with the member
// names the data service gives them.
#include "tools/datagen/datagen.h"

#include <filesystem>
#include <stdexcept>

namespace qv::datagen {

namespace {

// slice.races holds positions in season.races, not the races themselves, so every entry must be a
// valid index. Records come out in the slice's order.
void write_race_cards(const SeasonSlice &slice, DataFileWriter &out)
{
    for (int ri : slice.races)
        out.add(race_card_record(slice.season, slice.season.races[static_cast<std::size_t>(ri)]));
}

// Walks the races in slice order and each race's runners in their stored order, so races of 16 and
// 12 runners give 28 records, one race after the other.
void write_race_card_runners(const SeasonSlice &slice, DataFileWriter &out)
{
    for (int ri : slice.races) {
        const Race &r = slice.season.races[static_cast<std::size_t>(ri)];
        for (const Runner &u : r.runners)
            out.add(race_card_runner_record(slice.season, r, u));
    }
}

// The kind is only handed on to odds_record, which reads 7 as the forecast and any other value as
// the final odds.
void write_odds(const SeasonSlice &slice, DataFileWriter &out, int kind)
{
    for (int ri : slice.races)
        out.add(odds_record(slice.season, slice.season.races[static_cast<std::size_t>(ri)], kind));
}

// The writer table calls every writer with just a slice and a file, so these two wrappers fix the
// kind.
void write_forecast_odds(const SeasonSlice &slice, DataFileWriter &out) { write_odds(slice, out, 7); }
void write_final_odds(const SeasonSlice &slice, DataFileWriter &out) { write_odds(slice, out, 10); }

// Special registrations: those announced on the slice's day, or all of them
// for the whole season.
bool announced(const SeasonSlice &slice, const SpecialRegistration &sp)
{
    // announced_day is an index into the season's days like slice.day, not a date. A registration
    // with announced_day 3 goes with day 3 whatever day its race is run, which is why slice.races
    // plays no part here.
    return slice.day < 0 || sp.announced_day == slice.day;
}

void write_special_races(const SeasonSlice &slice, DataFileWriter &out)
{
    for (const SpecialRegistration &sp : slice.season.specials)
        if (announced(slice, sp))
            out.add(special_race_record(slice.season, sp));
}

// The position is passed instead of the horse, because special_runner_record derives the
// nomination number from it.
void write_special_runners(const SeasonSlice &slice, DataFileWriter &out)
{
    for (const SpecialRegistration &sp : slice.season.specials)
        if (announced(slice, sp))
            for (std::size_t i = 0; i < sp.horses.size(); ++i)
                out.add(special_runner_record(slice.season, sp, static_cast<int>(i)));
}

// The row order is the order of writing, and of the returned paths, when no kinds are chosen. Kind
// 9 has no row of its own: its runs come with kind 0, and looking up 9 finds nothing.
const KindWriter kWriters[] = {
    // The horse file serves kinds 0 and 9 (its past runs) alike.
    {0, "zol_uma.qv2", write_horses},
    {1, "zol_sire.qv2", write_sires},
    {2, "zol_kis.qv2", write_jockeys},
    {3, "zol_kyu.qv2", write_stables},
    {6, "zol_ketto.qv2", write_pedigrees},
    {13, "zol_com.qv2", write_comments},
    {16, "zol_cd16.txt", write_code_master<16>},
    {17, "zol_cd17.txt", write_code_master<17>},
    {18, "zol_cd18.txt", write_code_master<18>},
    {19, "zol_cd19.txt", write_code_master<19>},
    {20, "zol_cd20.txt", write_code_master<20>},
    {21, "zol_cd21.txt", write_code_master<21>},
    {22, "zol_cd22.txt", write_code_master<22>},
    {5, "zol_den1.qv2", write_race_cards},
    {12, "zol_den2.qv2", write_race_card_runners},
    {4, "zol_sei1.qv2", write_race_results},
    {8, "zol_sei2.qv2", write_runner_results},
    {99, "zol_rec.qv2", write_course_records},
    {7, "zol_ods.qv2", write_forecast_odds},
    {10, "zol_kod.qv2", write_final_odds},
    {14, "zol_tok1.qv2", write_special_races},
    {15, "zol_tok2.qv2", write_special_runners},
};

} // namespace

std::span<const KindWriter> kind_writers() { return kWriters; }

// The result points into the static table, so callers don't own it. An unknown kind gives null,
// which write_season turns into an exception.
const KindWriter *kind_writer(int kind)
{
    for (const KindWriter &w : kWriters)
        if (w.kind == kind)
            return &w;
    return nullptr;
}

std::vector<std::string> write_season(const Season &s, const std::string &folder, const SeasonFileOptions &options)
{
    // All kinds are resolved before the first folder is made, so an unknown one throws with
    // nothing written.
    std::vector<const KindWriter *> writers;
    if (options.kinds.empty())
        for (const KindWriter &w : kWriters)
            writers.push_back(&w);
    // Chosen kinds keep the caller's order, and a kind listed twice is written twice. With no
    // choice this loop does nothing.
    for (int kind : options.kinds) {
        const KindWriter *w = kind_writer(kind);
        if (!w)
            throw std::invalid_argument("no writer for kind " + std::to_string(kind));
        writers.push_back(w);
    }

    std::vector<std::string> written;
    auto write_slice = [&](const SeasonSlice &slice, const std::filesystem::path &dir) {
        std::filesystem::create_directories(dir);
        for (const KindWriter *w : writers) {
            std::string path = (dir / w->member).string();
            DataFileWriter out(path);
            w->write(slice, out);
            // A slice without records of a kind gets no file: an empty
            // special-registration file would empty its table.
            if (out.records() == 0)
                continue;
            // Reached only with at least one record. The skip above drops the writer without
            // close(), so it relies on an unclosed writer leaving no file behind.
            out.close();
            written.push_back(path);
        }
    };

    // Each race day gets its own folder named by its date, such as 20240106, while the slice
    // carries the day's index.
    if (options.per_day) {
        for (std::size_t d = 0; d < s.days.size(); ++d)
            write_slice(SeasonSlice{s, s.days[d].races, static_cast<int>(d)},
                        std::filesystem::path(folder) / std::to_string(s.days[d].date));
    } else {
        // The season slice lists every race index from 0 up, so the race writers need no case of
        // their own. Day -1 is what the other writers test for the whole season.
        std::vector<int> all(s.races.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        write_slice(SeasonSlice{s, all, -1}, folder);
    }
    return written;
}

} // namespace qv::datagen
