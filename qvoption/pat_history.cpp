// The terminal history: days, purchases and their registration as tickets.
#include "qvoption/pat_history.h"

#include "qvoption/import_texts.h"
#include "qvoption/option_records.h"

#include "qvbase/qvbase.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace qv::option {

namespace {

using bi = qv::base::rec::patbetinfo;
using pd = qv::base::rec::patday;
using pr = qv::base::rec::patrow;
using bt = qv::base::rec::buyticketrec;
using rec::ticketbet;

// The purchase rows a day block holds: its count, bounded by its size.
int rows_of(const Block &day)
{
    // A block shorter than its head has no count to read. This test also keeps the upper limit of
    // the clamp below from being negative.
    if (!day || day.count() < 1 || day.record_size() < pd::kHeadSize)
        return 0;
    int count = ConstRecord(day.record(0)).number(pd::COUNT);
    // The stored count is not relied on alone: if it claims 10 rows and the block has room for 4,
    // the result is 4, so the row offsets in choose_date stay within the block.
    return std::clamp(count, 0, (day.record_size() - pd::kHeadSize) / pd::kRowSize);
}

} // namespace

bool PatHistory::open()
{
    ok_enabled_ = false;
    enabled_ = false;
    if (folder_.empty())
        return false;
    days_.reset(get_pat_betinfo(folder_.c_str()));
    // The record size must match exactly, since the fields are read at fixed offsets.
    if (!days_ || days_.count() == 0 || days_.record_size() != bi::kSize)
        return false;
    for (ConstRecord d : Records<const bi>(days_))
        dates_.push_back(ImportTexts::date_line(d.number(bi::YEAR), d.number(bi::MONTH), d.number(bi::DAY)));
    enabled_ = true;
    // The last day in the list is shown first.
    choose_date(static_cast<int>(dates_.size()) - 1);
    return true;
}

void PatHistory::choose_date(int index)
{
    // Everything of the previous day is dropped before the index is checked, so an index out of
    // range leaves an empty list with its buttons disabled. ok_enabled_ is not touched, so
    // registrations made on another day can still be confirmed.
    day_.reset();
    lines_.clear();
    selected_.clear();
    all_enabled_ = clear_enabled_ = register_enabled_ = false;
    if (index < 0 || index >= static_cast<int>(dates_.size()))
        return;
    date_ = index;
    day_.reset(get_pat_buy(folder_.c_str(), days_.record(index)));
    int rows = rows_of(day_);
    if (rows == 0)
        return;
    ConstRecord head(day_.record(0));
    for (int i = 0; i < rows; ++i) {
        // The date stands once in the head of the day; the rows follow the head and hold only the
        // purchase.
        ConstRecord r(day_.record(0) + pd::row_offset(i));
        lines_.push_back(ImportTexts::purchase_line(head.number(pd::YEAR), head.number(pd::MONTH), head.number(pd::DAY),
                                                    r.number(pr::PLACE), r.number(pr::RACE), r.number(pr::DAYKIND),
                                                    r.number(pr::TYPE), r.number(pr::NUM1), r.number(pr::NUM2),
                                                    r.number(pr::NUM3), r.number(pr::AMOUNT), r.number(pr::STATUS)));
    }
    // One flag per line, in the same order: register_selected uses the flag's index as the row
    // number.
    selected_.assign(lines_.size(), false);
    all_enabled_ = true;
}

void PatHistory::selection_changed()
{
    bool any = std::find(selected_.begin(), selected_.end(), true) != selected_.end();
    clear_enabled_ = register_enabled_ = any;
}

void PatHistory::set_selected(int row, bool on)
{
    if (row >= 0 && row < static_cast<int>(selected_.size()))
        selected_[static_cast<std::size_t>(row)] = on;
    selection_changed();
}

void PatHistory::select_all()
{
    // Sets all three buttons from the same test, so an empty day enables none of them.
    std::fill(selected_.begin(), selected_.end(), true);
    ok_enabled_ = clear_enabled_ = register_enabled_ = !selected_.empty();
    all_enabled_ = false;
}

void PatHistory::clear_selection()
{
    std::fill(selected_.begin(), selected_.end(), false);
    ok_enabled_ = clear_enabled_ = register_enabled_ = false;
    all_enabled_ = !selected_.empty();
}

std::string PatHistory::register_selected()
{
    int lines = 0, refused = 0, added = 0;
    // Which stored tickets a purchase finds: a stored ticket equal in race,
    // bet type, numbers and amount stands for one purchase already
    // registered, so that registering a day twice adds nothing, while two
    // equal purchases of one run are both added.
    std::map<std::string, int> absorbed, added_now;
    for (int i = 0; i < static_cast<int>(selected_.size()); ++i) {
        if (!selected_[static_cast<std::size_t>(i)])
            continue;
        ++lines;
        // Rows count from 0, the line numbers in the messages from 1.
        int n = i + 1;
        Block converted(conv_buy_pat2zy(day_.get(), i));
        // A stop here or below returns at once: tickets added for earlier lines stay added and the
        // selection is kept.
        if (!converted) {
            stopped_ = true;
            return ImportTexts::conversion_failed(n);
        }
        if (converted.count() == 0 || converted.record_size() != bt::kSize) {
            stopped_ = true;
            return ImportTexts::needs_race_data(n);
        }
        _tagBUYTICKETREC ticket;
        std::memcpy(ticket.bytes, converted.record(0), bt::kSize);
        ConstRecord t(ticket.bytes);
        // A ticket with a blank LINE is counted as refused, and the run goes on with the next
        // purchase.
        if (t.blank(bt::LINE)) {
            ++refused;
            continue;
        }
        std::string race(t.bytes(bt::RACECD));
        std::string key = race + std::string(t.bytes(ticketbet::BET));
        Block stored(get_buy_ticket2code(race.c_str()));
        int equal = 0;
        for (int s = 0; stored && s < stored.count(); ++s)
            if (ConstRecord(stored.record(s)).bytes(ticketbet::BET) == t.bytes(ticketbet::BET))
                ++equal;
        // The stored tickets include those added in this run, so these are subtracted first. With
        // 2 stored before and 3 equal purchases, the first two are absorbed (2 > 0, 2 > 1) and the
        // third is added (2 > 2 fails); a fourth sees 3 - 1 = 2 and is added as well.
        if (equal - added_now[key] > absorbed[key]) {
            ++absorbed[key];
            continue;
        }
        if (add_buy_ticket(&ticket) < 0) {
            stopped_ = true;
            return ImportTexts::add_failed(n);
        }
        ++added;
        ++added_now[key];
    }
    // Reached only when no line stopped the run.
    std::fill(selected_.begin(), selected_.end(), false);
    selection_changed();
    ok_enabled_ = true;
    if (refused == 0)
        return ImportTexts::processed(lines);
    if (added > 0)
        return ImportTexts::processed_some_refused(lines, refused);
    return std::string(ImportTexts::all_refused());
}

int PatHistory::ok()
{
    // The write has to come before the reinit, and its result is kept so that the caller learns
    // how the write went.
    int written = wf_buy_ticket();
    reinit_buy_ticket();
    return written;
}

void PatHistory::cancel() { reinit_buy_ticket(); }

} // namespace qv::option
