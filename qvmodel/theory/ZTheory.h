// ZTheory: one theory, a title and up to eight prediction items of the
// catalogue (ZTheories), each with a weight 1 to 100 and two parameters.
// It holds one 232-byte _tagTHEORYREC and nothing else; copies copy the
// record. Equality compares the records byte by byte; there is no order.
#ifndef QVMODEL_ZTHEORY_H
#define QVMODEL_ZTHEORY_H

#include "qvbase/records.h"

#include <string>

class ZTheory {
public:
    static constexpr int kMaxItems = 8;

    // A copy of the record; without one every byte is zero and the code -1
    // (not stored yet).
    explicit ZTheory(const _tagTHEORYREC *record = nullptr);
    ZTheory(const ZTheory &) = default;
    ZTheory &operator=(const ZTheory &) = default;
    virtual ~ZTheory() = default;

    virtual int getcode() const { return rec_.code; }
    // The title without its trailing blanks (up to its zero byte).
    virtual std::string getname() const;
    virtual int getitemcount() const { return rec_.count; }
    // Item number and weight of item i; -1 outside 0 to count - 1.
    virtual int getitemno(int i) const;
    virtual int getitemvalue(int i) const;
    // Parameter k + 1 (k 0 to 2) of item i; -1 outside.
    virtual int getitemparam(int i, int k) const;
    virtual void setcode(int code) { rec_.code = code; }
    // The 60 title bytes become blanks, then the title's bytes (cut at 60 on
    // a character boundary) stand at their start.
    virtual void settitle(const char *title);
    // Appends {number, weight, param1, param2, 0}; nothing when the theory
    // has 8 items. Nothing is validated (ZTheories::check does).
    virtual void additem(int number, int weight, int param1, int param2);
    // Every byte zero, the code included (0, not -1).
    virtual void clear();
    // Writes nothing.
    virtual void print() const {}

    bool operator==(const ZTheory &other) const;

    const _tagTHEORYREC &getrecord() const { return rec_; }
    _tagTHEORYREC &getrecord() { return rec_; }

private:
    // The item count when it is usable as an index bound, else 0.
    int count() const { return rec_.count >= 0 && rec_.count <= kMaxItems ? rec_.count : 0; }

    _tagTHEORYREC rec_;
};

#endif
