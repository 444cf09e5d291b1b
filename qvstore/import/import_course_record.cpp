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

// "2003年４月６日中山11Ｒ" from the race code at the start of the record.
char *course_record_desc(const char *record, char *buffer)
{
    char month[16], day[16], race[16];
    n2zn(month, field_int(record, 6, 2));
    n2zn(day, field_int(record, 8, 2));
    n2zn(race, field_int(record, 10, 2));
    std::snprintf(buffer, kDescText, "%.4s年%s月%s日%s%sＲ", record + 2, month, day, course_short_name(record, 2),
                  race);
    return buffer;
}

bool run_course_records(FileImport &f)
{
    constexpr int kCodeAt = layout::offset_of(layout::kCourseRecord, "racecd");
    constexpr int kCodeWidth = layout::width_of(layout::kCourseRecord, "racecd");
    Params p;
    const int racecd = p.add_text("RACECD", kCodeWidth);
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
    return each_record(f, [&](const char *rec, int i) {
        // Reported before the record is written, whatever comes of it.
        report_record(f, i, kText, [&] { return course_record_desc(rec, desc); });
        std::memcpy(p.text(racecd), rec + kCodeAt, kCodeWidth);
        p.text(racecd)[kCodeWidth] = 0;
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
