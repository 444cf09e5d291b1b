// The agent dialog's logic.
#include "qvcond/agent_model.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>

namespace qv::cond {

using dh = qv::base::rec::racedhrec;
using rec::resultcond;

namespace {

// A name field of a runner as the list shows it: 30 bytes, trailing blanks cut.
std::string list_name(qv::ConstRecord runner, Field f)
{
    std::string_view name = runner.bytes(f);
    return qv::field_text(name.data(), qv::cp932_prefix(name, 30));
}

} // namespace

std::array<int, 6> runner_column_widths(int client_width, int scrollbar_width)
{
    int w = (client_width - scrollbar_width - 72) / 3;
    return {0, 36, 36, w + 36, w - 18, w - 18};
}

AgentModel::AgentModel(qv::Block card, qv::Block runners, std::string data_folder, Lookups &lookups)
    : folder_(std::move(data_folder)), search_(std::move(card), std::move(runners), lookups)
{
    clear();
}

void AgentModel::clear()
{
    conditions = Conditions{};
    search_.reset();
}

bool AgentModel::open()
{
    names_ = list_condition_sets(folder_);
    return select(static_cast<int>(names_.size()));
}

bool AgentModel::select(int entry)
{
    if (entry < 0 || entry > static_cast<int>(names_.size()))
        entry = 0;
    selected_ = entry;
    return load(entry);
}

bool AgentModel::load(int entry)
{
    clear();
    settings = SearchSettings{};
    if (entry == 0)
        return true;
    bool read = load_conditions(set_path(folder_, names_[static_cast<std::size_t>(entry - 1)]), &conditions);
    qv::ConstRecord r(conditions.result.bytes);
    int unit = r.int32(resultcond::INTERVAL_UNIT);
    if (unit >= 1 && unit <= 4) {
        settings.interval = true;
        settings.interval_unit = unit - 1;
        settings.interval_count = std::to_string(r.int32(resultcond::INTERVAL_COUNT));
    }
    settings.comment_text = conditions.keyword_text();
    settings.comment = !settings.comment_text.empty();
    settings.results = r.int32(resultcond::MODE) > 0;
    return read;
}

AgentModel::NameVerdict AgentModel::check_name(const std::string &name) const
{
    switch (check_set_name(name)) {
    case NameCheck::empty: return NameVerdict::empty;
    case NameCheck::forbidden: return NameVerdict::forbidden;
    case NameCheck::too_long: return NameVerdict::too_long;
    case NameCheck::ok: break;
    }
    return saved_spelling(name).empty() ? NameVerdict::ok : NameVerdict::exists;
}

std::string AgentModel::saved_spelling(const std::string &name) const
{
    // The folder as it is now (another dialog may have saved since), then
    // the list.
    for (const std::vector<std::string> &list : {list_condition_sets(folder_), names_})
        for (const std::string &n : list)
            if (same_set_name(n, name))
                return n;
    return {};
}

bool AgentModel::save(const std::string &name)
{
    if (check_set_name(name) != NameCheck::ok)
        return false;
    // A name that differs from a saved one only in case is that set: its
    // file is written under the spelling it was saved with.
    const std::string saved = saved_spelling(name);
    const std::string file_name = saved.empty() ? name : saved;
    // What is stored is what the dialog shows: an unchecked box stores no
    // keywords and no interval, so that loading the set shows it unchecked.
    conditions.set_keywords(settings.comment ? settings.comment_text : std::string());
    qv::Record r(conditions.result.bytes);
    r.put_int32(resultcond::INTERVAL_UNIT, settings.interval ? settings.interval_unit + 1 : 0);
    r.put_int32(resultcond::INTERVAL_COUNT, settings.interval ? qv::to_int(settings.interval_count) : 0);
    if (!save_conditions(set_path(folder_, file_name), conditions))
        return false;
    // A new set is added and selected; an overwritten one (perhaps saved by
    // another dialog, so not yet listed) selected and loaded again.
    auto listed = std::find(names_.begin(), names_.end(), file_name);
    if (listed == names_.end())
        listed = names_.insert(names_.end(), file_name);
    int entry = static_cast<int>(listed - names_.begin()) + 1;
    if (saved.empty())
        selected_ = entry;
    else
        select(entry);
    return true;
}

void AgentModel::remove_selected()
{
    if (selected_ <= 0)
        return;
    std::remove(qv::native_path(set_path(folder_, names_[static_cast<std::size_t>(selected_ - 1)])).c_str());
    names_.erase(names_.begin() + (selected_ - 1));
    select(0);
}

std::vector<AgentModel::Row> AgentModel::rows() const
{
    std::vector<Row> out;
    for (int i = 0; i < search_.runner_count(); ++i) {
        qv::ConstRecord r(search_.runner(i));
        Row row;
        row.frame = qv::format("%2d", r.number(dh::WAKBAN));
        row.number = std::to_string(r.number(dh::UMABAN));
        row.horse = list_name(r, dh::KBAMEI);
        row.jockey = list_name(r, dh::KISYU);
        row.stable = list_name(r, dh::KYUSYA);
        row.selected = search_.searched() && search_.matches(i);
        out.push_back(row);
    }
    return out;
}

void AgentModel::search(const std::function<void(int)> &progress) { search_.run(&conditions, &settings, progress); }

} // namespace qv::cond
