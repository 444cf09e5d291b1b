// ZPersonList: what the jockey and the stable rows share. A row points
// into the search's record block and copies nothing: the block must outlive
// it. Counts of the current year come from the year's fields (TOTAL and
// HTOTAL), those of all years from RTOTAL and HRTOTAL; rates are texts
// "%.1f％" ("" without runs) and numbers in tenths of a percent.
#ifndef QVMODEL_ZPERSONLIST_H
#define QVMODEL_ZPERSONLIST_H

#include "qvmodel/objects/ZList.h"

#include <string>

namespace qv::model {
struct PersonFields;
struct Counts;
} // namespace qv::model

class ZPersonList : public ZList {
public:
    std::string getcode() const override; // 5 characters

    std::string getname() const;
    std::string getkana() const;
    int getage() const; // full years on today's date
    std::string getbirthday() const;
    std::string getshozokustring() const; // 関西, 関東, 招待
    std::string getfirstyear() const;     // "1988年"
    // This year's prizes (flat, jumps) as yen texts and in thousands of yen.
    std::string gethhrplize() const;
    int gethhrplizenum() const;
    std::string gethsrplize() const;
    int gethsrplizenum() const;
    // Records "1-2-3-4": this year flat and jumps, all years flat and jumps.
    std::string gethnh() const;
    std::string gethns() const;
    std::string getrnh() const;
    std::string getrns() const;
    // Rates of this year (h) and of all years (r), flat and jumps together.
    std::string getwin1ph() const;
    int getwin1phnum() const;
    std::string getwin2ph() const;
    int getwin2phnum() const;
    std::string getwin3ph() const;
    int getwin3phnum() const;
    std::string getwin1pr() const;
    int getwin1prnum() const;
    std::string getwin2pr() const;
    int getwin2prnum() const;
    std::string getwin3pr() const;
    int getwin3prnum() const;

protected:
    ZPersonList(ZHorseDB *database, const char *record, const qv::model::PersonFields &fields);
    qv::model::Counts counts(bool year) const;
    // The rate of the firsts (places 1), of the first two or three.
    std::string rate(bool year, int places) const;
    int ratenum(bool year, int places) const;
    const char *rec_;
    const qv::model::PersonFields *fields_;
};

#endif
