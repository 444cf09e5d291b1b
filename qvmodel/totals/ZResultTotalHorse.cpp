// ZResultTotalHorse: one horse of the runs of the result totals, with its sire
// and dam sire.
#include "qvmodel/totals/ZResultTotalHorse.h"

#include "qvmodel/totals/ZResultTotalRaceHorse.h"
#include "qvmodel/objects/ZUtil.h"

#include <cstring>

namespace {
using hr = qv::base::rec::qvbumarec;

// The source is a fixed-width field with no terminator, so exactly seven bytes must be readable
// there; the eighth byte ends the copy as a C string.
void copy7(char (&to)[8], const char *from)
{
    std::memcpy(to, from, 7);
    to[7] = '\0';
}
} // namespace

void ZResultTotalHorse::set(const ZResultTotalRaceHorse &run)
{
    copy7(horsecode, run.horsecode);
    copy7(sirecode, run.sirecode);
    copy7(bmsirecode, run.bmsirecode);
    horsename = run.horsename;
    sirename = run.sirename;
    bmsirename = run.bmsirename;
}

// Every value is copied out, so the object no longer needs the record after the call; a null
// record is not accepted.
void ZResultTotalHorse::set(const _tagQVBUMAREC *horse)
{
    qv::ConstRecord r(horse->bytes);
    copy7(horsecode, r.at(hr::UMACD));
    copy7(sirecode, r.at(hr::SYUBOCD));
    copy7(bmsirecode, r.at(hr::MFCODE));
    horsename = ZUtil::delendspc(r.at(hr::KBAMEI), hr::KBAMEI.width);
    sirename = ZUtil::delendspc(r.at(hr::FNAME), hr::FNAME.width);
    bmsirename = ZUtil::delendspc(r.at(hr::MFNAME), hr::MFNAME.width);
}

// Compares the seven code bytes as unsigned values and ignores the names, in step with operator==.
bool ZResultTotalHorse::operator<(const ZResultTotalHorse &o) const
{
    return std::memcmp(horsecode, o.horsecode, 7) < 0;
}

bool ZResultTotalHorse::operator==(const ZResultTotalHorse &o) const
{
    return std::memcmp(horsecode, o.horsecode, 7) == 0;
}
