// Course record update (kind 99): rewrites the 18 record columns (CR, KR and
// RR blocks) of races already stored in QVSEI1, whatever their make date.
// Races that are not stored are passed over; nothing is inserted.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/result.h"

#include "qvutil/qvutil.h"

#include <cstdio>
#include <cstring>

namespace qv::store::imp {

namespace {

constexpr const char *kText = "成績1情報登録中です(%s)";

using layout::CourseRecord;
using qv::RaceCode;

// "2003年４月６日中山11Ｒ" from the race code at the start of the record.
char *course_record_desc(qv::ConstRecord record, char *buffer)
{
    const qv::ConstRecord code = record.inner<RaceCode>(CourseRecord::RACECD);
    char month[16], day[16], race[16];
    n2zn(month, code.number(RaceCode::MONTH));
    n2zn(day, code.number(RaceCode::DAY));
    n2zn(race, code.number(RaceCode::RACE));
    std::snprintf(buffer, kDescText, "%.4s年%s月%s日%s%sＲ", code.at(RaceCode::YEAR), month, day,
                  course_short_name(code.at(RaceCode::PLACE), RaceCode::PLACE.width), race);
    return buffer;
}

bool run_course_records(FileImport &f)
{
    Params p;
    const int racecd = p.add_text("RACECD", CourseRecord::RACECD.width);
    p.add_layout(layout::kCourseRecord);
    p.finish();
    Statement update, probe;
    int stored = 0, stored_ind = 0;
    if (!update.prepare(p.update_sql("QVSEI1", {"RACECD"})) || !p.bind_update(update.get(), {"RACECD"}) ||
        !probe.prepare("select MKDATE from QVSEI1 where RACECD=?;") || !p.bind(probe.get(), {"RACECD"}))
        return false;
    if (db_bind_int_column(probe.get(), 1, &stored, &stored_ind) != 0)
        return FileImport::fail(QVB_ERR_SQL);

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        // Reported before the record is written, whatever comes of it.
        report_record(f, i, kText, [&] { return course_record_desc(rec, desc); });
        p.set_text(racecd, rec.bytes(CourseRecord::RACECD));
        p.fill(rec);
        int found = db_execute_fetch(probe.get());
        if (found == DB_FAIL)
            return FileImport::fail(QVB_ERR_PROBE);
        if (found == DB_ROW && db_execute(update.get()) != DB_OK)
            return FileImport::fail(QVB_ERR_SQL);
        return true;
    });
}

} // namespace

int import_course_record_file(const char *path)
{
    return import_file(path, QVB_DATA_COURSE_RECORD, run_course_records);
}

} // namespace qv::store::imp
