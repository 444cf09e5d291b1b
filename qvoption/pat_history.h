// The logic of the terminal history dialog: the days of the betting
// terminal's purchase history, the purchases of one day, and their
// registration as bought tickets.
// Private to qvoption and its tests.
#ifndef QVOPTION_PAT_HISTORY_H
#define QVOPTION_PAT_HISTORY_H

#include "qvutil/qvutil.h"

#include <string>
#include <vector>

namespace qv::option {

class PatHistory {
public:
    // folder: the terminal's folder (its program file's folder).
    explicit PatHistory(std::string folder) : folder_(std::move(folder)) {}

    // Opening: the days, the last one chosen. False when there is no folder
    // or no readable history: every control stays disabled.
    bool open();
    bool enabled() const { return enabled_; }
    const std::vector<std::string> &dates() const { return dates_; }
    int date() const { return date_; }

    // Shows the purchases of a day (also on opening).
    void choose_date(int index);
    const std::vector<std::string> &lines() const { return lines_; }

    void set_selected(int row, bool on);
    void select_all();
    void clear_selection();
    bool selected(int row) const { return selected_[static_cast<std::size_t>(row)]; }

    bool all_enabled() const { return all_enabled_; }
    bool clear_enabled() const { return clear_enabled_; }
    bool register_enabled() const { return register_enabled_; }
    bool ok_enabled() const { return ok_enabled_ && !stopped_; }

    // "登録(&T)": converts and adds the selected purchases in ascending
    // order; the message to show. A stop leaves OK disabled for good, so
    // only Cancel, which drops the additions, remains.
    std::string register_selected();
    // OK writes the ticket file and reloads the list; Cancel reloads it,
    // dropping what was added but not written.
    int ok();
    void cancel();

private:
    void selection_changed();

    std::string folder_;
    Block days_, day_;
    std::vector<std::string> dates_, lines_;
    std::vector<bool> selected_;
    int date_ = -1;
    bool enabled_ = false;
    bool all_enabled_ = false, clear_enabled_ = false, register_enabled_ = false, ok_enabled_ = false;
    bool stopped_ = false;
};

} // namespace qv::option

#endif
