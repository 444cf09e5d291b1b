// ZTheory: one theory, a title and up to eight prediction items of the
// catalogue (ZTheories), each with a weight 1 to 100 and two parameters.
#include "qvmodel/theory/ZTheory.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <cstring>

ZTheory::ZTheory(const _tagTHEORYREC *record)
{
    if (record) {
        std::memcpy(&rec_, record, sizeof rec_);
    } else {
        std::memset(&rec_, 0, sizeof rec_);
        rec_.code = -1;
    }
}

std::string ZTheory::getname() const
{
    // A title read back from the store ends at a zero byte.
    return ZUtil::delendspc(rec_.title, sizeof rec_.title);
}

int ZTheory::getitemno(int i) const { return i >= 0 && i < count() ? rec_.items[i].no : -1; }

int ZTheory::getitemvalue(int i) const { return i >= 0 && i < count() ? rec_.items[i].value : -1; }

int ZTheory::getitemparam(int i, int k) const
{
    if (i < 0 || i >= count())
        return -1;
    const _tagTHITEM &item = rec_.items[i];
    switch (k) {
    case 0: return item.param1;
    case 1: return item.param2;
    case 2: return item.param3;
    default: return -1;
    }
}

void ZTheory::settitle(const char *title) { qv::cp932_put(rec_.title, title ? title : "", sizeof rec_.title); }

void ZTheory::additem(int number, int weight, int param1, int param2)
{
    if (rec_.count < 0 || rec_.count >= kMaxItems)
        return;
    rec_.items[rec_.count] = {number, weight, param1, param2, 0};
    ++rec_.count;
}

void ZTheory::clear() { std::memset(&rec_, 0, sizeof rec_); }

bool ZTheory::operator==(const ZTheory &other) const { return std::memcmp(&rec_, &other.rec_, sizeof rec_) == 0; }
