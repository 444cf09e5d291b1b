// The scratch and jockey-change dialog without widgets (private to qvdesk):
// one working manual entry per runner row (at most 99), the edited entry,
// the rules of the two check boxes, the jockey chosen into the edited entry
// with the apprentice-allowance correction, 設定 and the store on OK.
// Entries are the 136-byte lines of dtrnr.dat (qvbase's denmatnrec).
#ifndef QVDESK_SCRATCH_ENTRIES_H
#define QVDESK_SCRATCH_ENTRIES_H

#include "qvbase/records.h"

#include <array>
#include <string>
#include <vector>

class ZDenma;

namespace qv::desk {

using ManualEntry = std::array<char, qv::base::rec::denmatnrec::kSize>;

// What the dialog shows for the edited entry.
struct ScratchTicks {
    bool scratch = false;        // 取消
    bool change = false;         // 乗替
    std::string jockey;          // the edit: the new jockey when 乗替 is ticked, else the published one
    bool jockey_enabled = false; // the 騎手 button and the edit
};

class ScratchEntries {
public:
    static constexpr int kMaxRows = 99;

    // The card is borrowed. Reads each runner's stored entry, or builds one
    // from the runner when none is stored.
    explicit ScratchEntries(ZDenma &card);

    // Runner rows (the card's runners, at most 99).
    int rows() const { return static_cast<int>(work_.size()); }
    const ManualEntry &entry(int row) const { return work_.at(static_cast<std::size_t>(row)); }
    const ManualEntry &edited() const { return edited_; }

    // Copies working entry row into the edited entry and gives the boxes'
    // state; a row outside the list changes nothing.
    ScratchTicks load(int row);
    // The rule of a click on either box: a scratch clears 乗替.
    ScratchTicks tick(bool scratch, bool change) const;
    // Writes the chosen jockey (a 257-byte jockey record) into the edited
    // entry: the changed jockey fields, change flag '1' and the published
    // weight, corrected for apprentice allowances in an ordinary race.
    void choose_jockey(const char *jockey);
    // 設定 on working entry row with the boxes' state.
    void set(int row, bool scratch, bool change);

    // Stores every row (unchanged rows remove their stored entry) and writes
    // dtrnr.dat. 0 on success; -1 when the list refused an entry or the file
    // could not be written: the file keeps its bytes, the list is read back
    // from it and the working entries stay as they are for another try.
    int store();

private:
    void build(int row);

    ZDenma &card_;
    std::vector<ManualEntry> work_;
    ManualEntry edited_{};
};

} // namespace qv::desk

#endif
