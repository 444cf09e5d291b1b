// The special-registration list's cells, from the race records.
#include "qvdesk/tokureg_rows.h"

#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <cstdio>

namespace qv::desk {

namespace {

using rd = qv::base::rec::racedrec;
using sr = qv::base::rec::specialrace;

// One-character place names by place code 0 to 9.
const char *const kPlaces[] = {"京", "阪", "名", "小", "東", "中", "福", "新", "札", "函"};

} // namespace

// Formats race records into the five text cells of the special-registration list. tokureg_rows
// walks a block and hands each record to tokureg_row, which reads the date, place and race number
// from the race code and the rest from the record's own fields.
TokuRegRow tokureg_row(const char *record)
{
    TokuRegRow row;
    const qv::ConstRecord r(record);
    const qv::ConstRecord code(r.at(rd::RACECD));
    char b[64];
    // Only the last two digits of the year are kept: 2024, 1, 7 gives "24/01/07".
    std::snprintf(b, sizeof b, "%02d/%02d/%02d", code.number(qv::RaceCode::YEAR) % 100,
                  code.number(qv::RaceCode::MONTH), code.number(qv::RaceCode::DAY));
    row[0] = b;
    const int place = code.number(qv::RaceCode::PLACE);
    const int kai = r.number(rd::KAI), day = r.number(rd::KAISAI);
    if (code.digits(qv::RaceCode::PLACE) && place >= 0 && place <= 9)
        std::snprintf(b, sizeof b, "%d%s%d", kai, kPlaces[place], day);
    else
        std::snprintf(b, sizeof b, "%d??%d", kai, day);
    row[1] = b;
    row[2] = std::to_string(code.number(qv::RaceCode::RACE));
    row[3] = r.text(rd::TOKU15);
    row[4] = std::to_string(r.number(sr::TOSU));
    return row;
}

std::vector<TokuRegRow> tokureg_rows(const void *block)
{
    std::vector<TokuRegRow> rows;
    for (qv::ConstRecord r : qv::Records<const rd>(block))
        rows.push_back(tokureg_row(r.at(rd::RACECD)));
    return rows;
}

} // namespace qv::desk
