// ZSearchGradeRace: the graded races (Ｇ１, Ｇ２, Ｇ３) by name, then the
// runnings of one of them. execname selects a grade and its names (with
// their east or west mark); execrace makes one ZRaceList row per race run
// under name i of the selected grade, in the order of the years.
#ifndef QVMODEL_ZSEARCHGRADERACE_H
#define QVMODEL_ZSEARCHGRADERACE_H

#include "qvmodel/objects/ZRaceList.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZHorseDB;
namespace qv::model {
class GradedNames;
} // namespace qv::model

class ZSearchGradeRace {
public:
    explicit ZSearchGradeRace(ZHorseDB *database);
    virtual ~ZSearchGradeRace();
    ZSearchGradeRace(const ZSearchGradeRace &) = delete;
    ZSearchGradeRace &operator=(const ZSearchGradeRace &) = delete;

    // Loads the names once and selects grade 1 (Ｇ１) to 3: the number of
    // names, 0 or -1 (1001, 1002, 1004).
    virtual int execname(int grade);
    // -1 when no grade is selected.
    virtual int getnamecount();
    virtual std::string getname(int i);
    // "東" or "西"; "" for another mark, no selection or out of range.
    virtual std::string getew(int i);
    // The races of name i: the row count; 0 when it has none (the previous
    // rows stay); -1 without a selection or out of range (no report), or with
    // 1002 or 1003.
    virtual int execrace(int i);
    // -1 when no grade is selected.
    virtual int getracecount();
    virtual ZRaceList *result(int i);
    // Writes nothing.
    virtual void print(std::ostream &out);
    virtual void deleteracevector();
    virtual void deletevector();

private:
    ZHorseDB *db;
    std::unique_ptr<qv::model::GradedNames> names_;
    std::vector<ZRaceList> rows_;
};

#endif
