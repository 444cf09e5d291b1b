// ZHorseList: one horse of a search result or a picker. The row points into
// the search's record block and copies nothing: the block must outlive it.
#ifndef QVMODEL_ZHORSELIST_H
#define QVMODEL_ZHORSELIST_H

#include "qvmodel/objects/ZList.h"
#include "qvbase/records.h"

#include <string>

class ZHorseList : public ZList {
public:
    ZHorseList(ZHorseDB *database, const _tagQVBUMAREC *record);

    std::string getcode() const override; // 7 characters
    const _tagQVBUMAREC *getrecord() const { return rec_; }

    std::string getname() const;
    int getseibetu() const; // 0 牡, 1 牝, 2 ｾﾝ; -1 unknown
    std::string getseibetustring() const;
    int getage() const;
    std::string getcolor() const;
    std::string getbirthday() const;
    std::string getumakigou() const;
    std::string getstable() const; // "(栗)" and the stable's name
    std::string getfather() const;
    std::string getmother() const;
    std::string getmothers_father() const;
    std::string getmothers_mother() const;
    std::string getowner() const;
    std::string getseisansya() const;
    std::string getsanchi() const;
    // Prize money as yen texts, and in thousands of yen.
    std::string getrplize() const;
    int getrplizenum() const;
    std::string getaplize() const;
    int getaplizenum() const;
    std::string getsrplize() const;
    int getsrplizenum() const;
    std::string getsaplize() const;
    int getsaplizenum() const;
    std::string getaddplize() const;
    int getaddplizenum() const;
    // The record "1-2-3-4" and the 連対 and 複勝 rates ("%.1f％", and in
    // tenths of a percent; "" and 0 without runs).
    std::string getchakudosu() const;
    std::string getwin2p() const;
    int getwin2pnum() const;
    std::string getwin3p() const;
    int getwin3pnum() const;
    // Aptitude marks: flat heavy going, flat dirt, jumps heavy, jumps dirt.
    std::string getskill_ho() const;
    std::string getskill_hd() const;
    std::string getskill_so() const;
    std::string getskill_sd() const;

private:
    qv::ConstRecord view() const { return qv::ConstRecord(rec_->bytes); }
    const _tagQVBUMAREC *rec_;
};

#endif
