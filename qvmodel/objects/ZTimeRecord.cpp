// ZTimeRecord: one time record of a race's course as the race card and the race
// result carry three of them: the course's own row (its label レコード, 基準タイム or
// 参考タイム by its flag), the JRA record and the race record.
#include "qvmodel/objects/ZTimeRecord.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

namespace {

struct Fields {
    qv::Field date, time, horse, weight, jockey, place;
};

// The course's own row, the JRA record and the race record of a layout.
template <class L> const Fields (&fields_of())[3]
{
    static const Fields f[3] = {
        {L::CRNEGAHI, L::CRTIME, L::CRKBAMEI, L::CRKINRYO, L::CRKISYU, {}},
        {L::KRNEGAHI, L::KRTIME, L::KRKBAMEI, L::KRKINRYO, L::KRKISYU, L::KRBASYOCD},
        {L::RRNEGAHI, L::RRTIME, L::RRKBAMEI, L::RRKINRYO, L::RRKISYU, L::RRBASYOCD},
    };
    return f;
}

template <class L> void read_records(qv::ConstRecord r, ZTimeRecord (&out)[3])
{
    const Fields(&f)[3] = fields_of<L>();
    for (int i = 0; i < 3; ++i) {
        ZTimeRecord &t = out[i];
        t = ZTimeRecord{};
        if (r.blank(f[i].time))
            continue;
        t.exist = true;
        t.time = qv::model::clock_text(r.bytes(f[i].time));
        t.horse = r.text(f[i].horse);
        int w = r.number(f[i].weight);
        t.weight = qv::format("%d.%d", w / 10, w % 10);
        t.jockey = r.text(f[i].jockey);
        t.date = r.number(f[i].date) > 0 ? ZUtil::getdate(r.at(f[i].date)) : "";
        if (f[i].place.width > 0)
            t.place = ZUtil::getplace(r.at(f[i].place), false);
    }
    switch (r.byte(L::CRECFLG)) {
    case '1': out[0].label = "レコード"; break;
    case '2': out[0].label = "基準タイム"; break;
    case '3': out[0].label = "参考タイム"; break;
    default: break;
    }
    out[1].label = "ＪＲＡレコード";
    out[2].label = "レースレコード";
}

} // namespace

void ZTimeRecord::read(const char *race, bool result, ZTimeRecord (&records)[3])
{
    if (!race) {
        for (ZTimeRecord &t : records)
            t = ZTimeRecord{};
        return;
    }
    if (result)
        read_records<qv::base::rec::racermrec>(qv::ConstRecord(race), records);
    else
        read_records<qv::base::rec::racedrec>(qv::ConstRecord(race), records);
}
