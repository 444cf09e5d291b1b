// ZSireList: one sire of a search result. The row points into the search's
// record block and copies nothing: the block must outlive it.
#ifndef QVMODEL_ZSIRELIST_H
#define QVMODEL_ZSIRELIST_H

#include "qvmodel/objects/ZList.h"
#include "qvbase/records.h"

#include <string>

class ZSireList : public ZList {
public:
    ZSireList(ZHorseDB *database, const _tagSIREREC *record);

    std::string getcode() const override; // 7 characters
    const _tagSIREREC *getrecord() const { return rec_; }

    std::string getname() const;
    int getbirthyear() const;
    int getage() const; // this year less the birth year, plus 1
    std::string getcolor() const;
    std::string getfather() const;
    std::string getmother() const;
    std::string getsanchi() const;
    // Win, 連対 and 複勝 rates of the current year's offspring ("%.1f％",
    // and in tenths of a percent; "" and 0 without runs).
    std::string getwin1p() const;
    int getwin1pnum() const;
    std::string getwin2p() const;
    int getwin2pnum() const;
    std::string getwin3p() const;
    int getwin3pnum() const;
    std::string getskill_dirt() const;
    std::string getskill_omo() const;

private:
    qv::ConstRecord view() const { return qv::ConstRecord(rec_->bytes); }
    const _tagSIREREC *rec_;
};

#endif
