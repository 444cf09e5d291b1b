// The logic of the agent dialog, without widgets: its condition sets and
// their files, the state of its controls, the runner list and the search.
// The dialog shows this state and hands the user's changes back.
// Private to qvcond and its tests.
#ifndef QVCOND_AGENT_MODEL_H
#define QVCOND_AGENT_MODEL_H

#include "qvcond/agent_search.h"
#include "qvcond/condition_file.h"

#include <array>
#include <string>
#include <vector>

namespace qv::cond {

// The widths of the six runner list columns for a list of that client width.
std::array<int, 6> runner_column_widths(int client_width, int scrollbar_width);

class AgentModel {
public:
    // card and runners: the race card's blocks (owned from here on);
    // data_folder: the folder of the condition files (CP932).
    AgentModel(qv::Block card, qv::Block runners, std::string data_folder, Lookups &lookups);

    // ---- The controls' state ----
    Conditions conditions;
    SearchSettings settings;
    // The set list: entry 0 is the new set, entry i the name i - 1.
    const std::vector<std::string> &set_names() const { return names_; }
    int selected() const { return selected_; }
    bool delete_enabled() const { return selected_ > 0; }

    // Opening: the saved sets listed, the last selected and loaded. False
    // when it could not be read (what was read stays).
    bool open();
    // A selection in the set list: the set loaded. False when its file could
    // not be read (what was read stays).
    bool select(int entry);

    // ---- Saving and deleting ----
    enum class NameVerdict { ok, empty, forbidden, too_long, exists };
    NameVerdict check_name(const std::string &name) const;
    // Writes the current conditions under the name (asked and confirmed by
    // the caller); a new name is added and selected, an existing one
    // selected and loaded again. False when the file could not be written.
    bool save(const std::string &name);
    // Removes the selected set's file and entry and loads the new set.
    void remove_selected();

    // ---- The runners ----
    struct Row {
        std::string frame, number, horse, jockey, stable;
        bool selected = false; // shown selected: a match after a search
    };
    std::vector<Row> rows() const;
    const AgentSearch &search_state() const { return search_; }
    void search(const std::function<void(int)> &progress = {});
    void undo() { search_.reset(); }

private:
    void clear();
    bool load(int entry);
    // The spelling of a saved set with this name (any case), or "".
    std::string saved_spelling(const std::string &name) const;

    std::string folder_;
    std::vector<std::string> names_;
    int selected_ = 0;
    AgentSearch search_;
};

} // namespace qv::cond

#endif
