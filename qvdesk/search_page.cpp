// SearchPage: the values, profile, checks and lines shared by the seven
// condition pages, and the dialog's texts.
#include "qvdesk/search_page.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvutil/qvutil.h"

#include <charconv>
#include <climits>
#include <functional>

namespace qv::desk::search {

// Runs a condition page from tables of fields, groups and numeric conditions over one map of
// values keyed by profile key. A derived constructor registers its controls and then calls load,
// which replaces bad stored values with defaults. check refuses incomplete or out-of-range input
// and otherwise saves everything; RunSearch then makes the search object, lets the page's fill
// pass the conditions on and runs the search. The line helpers turn the same values into text for
// the result window.
const std::vector<std::string> &operator_items()
{
    static const std::vector<std::string> items{"以上", "以下", "超える", "未満"};
    return items;
}

const std::vector<std::string> &period_items()
{
    static const std::vector<std::string> items{"累計", "本年度"};
    return items;
}

const std::vector<std::string> &match_items()
{
    static const std::vector<std::string> items{"前方一致", "後方一致", "完全一致", "ﾜｲﾙﾄﾞｶｰﾄﾞ"};
    return items;
}

int operator_code(int index)
{
    // Parallel to operator_items: index 0 (以上) gives 3 and index 3 (未満) gives 4. The profile keeps
    // the index, so reordering either list changes what saved conditions mean.
    static const int codes[] = {3, 5, 2, 4};
    return index >= 0 && index < 4 ? codes[index] : 0;
}

std::string zero_message(int tab) { return tab == 2 ? "検索件数は 0件でした" : "検索件数は 0件でした。"; }

std::string runs_question(int count)
{
    return qv::format("検索件数が %d で10,000件を越えました。\n検索には時間がかかる可能性があります。\n"
                      "また、10,000件以上の結果を戦歴集計することはできません。\n続行しますか？",
                      count);
}

std::string runs_caption() { return "確認"; }
std::string not_a_number() { return "整数を入力してください。"; }
std::string dialog_caption(bool narrowing) { return narrowing ? "絞込み検索" : "検索"; }

const std::vector<std::string> &tab_captions()
{
    static const std::vector<std::string> items{"競走馬", "種牡馬", "騎手", "厩舎", "日付", "開催", "重賞"};
    return items;
}

const std::vector<std::string> &result_kinds()
{
    static const std::vector<std::string> items{"競走馬", "種牡馬", "騎手", "厩舎", "成績", "戦歴"};
    return items;
}

std::string result_label() { return "で検索結果表示"; }
std::string search_button() { return "検索"; }
std::string cancel_button() { return "ｷｬﾝｾﾙ"; }
std::string no_grade_names() { return "この重賞にはレースがありません。"; }
std::string date_format() { return "yyyy年M月d日"; }
std::string year_format() { return "yyyy年"; }
std::string bands_caption() { return "年齢別"; }

void data_years(ZHorseDB *db, int &first, int &last)
{
    // The -1 pair survives when there is no database, and the test below then puts in the current
    // year.
    first = last = -1;
    if (db)
        db->getyear(first, last);
    const int now = qv::today() / 10000;
    // Both years are replaced together, so callers get first <= last, which the date range of the
    // race pages relies on.
    if (first < 1 || last < first) {
        first = now;
        last = now;
    }
}

namespace {

// A profile text that is a whole integer (a sign, digits, nothing else).
std::optional<int> whole_int(const char *text)
{
    std::string_view s(text);
    if (s.empty())
        return std::nullopt;
    long long v = 0;
    // from_chars takes a leading minus but no plus and no blank, so "-1" passes while "+1" and "
    // 1" fail. "12a" stops before the end and fails too.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

// Gives the exclusive upper bound of an edit: 4 digits give 10000. Ten digits exceed int and are
// cut to INT_MAX; the running product itself holds up to 18 digits.
int power10(int digits)
{
    long long p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    return p > INT_MAX ? INT_MAX : static_cast<int>(p);
}

} // namespace

// Items from consecutive ids with codes 1, 2, 4, ... unless given.
std::vector<Item> items(int first_id, std::vector<std::string> captions, std::vector<int> codes)
{
    std::vector<Item> out;
    // A codes list shorter than the captions overrides only the first items; the rest keep the bit
    // of their position, so the third item gets 4.
    for (std::size_t i = 0; i < captions.size(); ++i)
        out.push_back({first_id + static_cast<int>(i), captions[i], i < codes.size() ? codes[i] : 1 << i});
    return out;
}

// Codes of consecutive bits from `from`; the last holds every higher bit.
std::vector<int> bands(int from, int n)
{
    std::vector<int> codes;
    for (int i = 0; i < n; ++i)
        codes.push_back(i + 1 < n ? 1 << (from + i) : static_cast<int>(~0u << (from + i)));
    return codes;
}

Field edit(int id, std::string key, int digits, int def)
{
    Field f;
    f.kind = Field::Edit;
    f.id = id;
    f.key = std::move(key);
    f.digits = digits;
    f.def = def;
    return f;
}

Field combo(int id, std::string key, std::vector<std::string> list, int def)
{
    Field f;
    f.kind = Field::Combo;
    f.id = id;
    f.key = std::move(key);
    f.items = std::move(list);
    f.def = def;
    return f;
}

Group group(int box, std::string caption, std::string key, std::vector<Item> list, std::string message)
{
    Group g;
    g.box = box;
    g.caption = std::move(caption);
    g.key = std::move(key);
    g.items = std::move(list);
    // The default for a group whose box is off; race_group replaces it after calling this.
    g.off = -1;
    g.message = std::move(message);
    return g;
}

// Only stores its arguments. Loading waits for the derived constructor, because load walks the
// tables filled there and calls the virtual valid, which would not reach the derived class from
// here.
SearchPage::SearchPage(ZHorseDB *db, int tab, std::string section, std::string file)
    : db_(db), tab_(tab), section_(std::move(section)), file_(std::move(file))
{}

SearchPage::~SearchPage() = default;

int SearchPage::value(const std::string &key) const
{
    // An unknown key reads as 0, the same as a box that is off or the first item of a combo, so a
    // misspelt key goes unnoticed.
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SearchPage::set_value(const std::string &key, int v) { values_[key] = v; }

std::string SearchPage::text(const std::string &key) const
{
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}

void SearchPage::set_text(const std::string &key, const std::string &t) { texts_[key] = t; }

void SearchPage::set_bit(const std::string &key, int b, bool on)
{
    // Worked out unsigned because bit 31, the birth choice, is the sign bit of an int. b must be 0
    // to 31.
    unsigned v = static_cast<unsigned>(value(key));
    v = on ? v | (1u << b) : v & ~(1u << b);
    set_value(key, static_cast<int>(v));
}

int SearchPage::default_value(const std::string &key) const
{
    // Looked up first, so a page can override the def in its field table, as the date page does
    // for its two dates.
    auto it = extra_defaults_.find(key);
    if (it != extra_defaults_.end())
        return it->second;
    auto from = [&](const std::vector<Field> &fields) -> std::optional<int> {
        for (const Field &f : fields)
            if (f.key == key)
                return f.def;
        return std::nullopt;
    };
    if (auto v = from(head_))
        return *v;
    for (const Numeric &n : numerics_)
        if (auto v = from(n.fields))
            return *v;
    // Group and block keys are in neither table and end here: by default their boxes and items are
    // off.
    return 0;
}

// Reached only for Date and Year fields, since load checks the other kinds against their table
// entry.
bool SearchPage::valid(const std::string &, int) const { return true; }

// Collects the integer keys with their checks first and then reads them in one loop. Controls and
// extra_defaults_ must be in place before the call: a key not registered by then is not read.
void SearchPage::load()
{
    // Every int key with its check; the texts with their limits.
    struct Key {
        std::string section, key;
        std::function<bool(int)> fits;
    };
    std::vector<Key> keys;
    auto field_fits = [this](const Field &f) -> std::function<bool(int)> {
        switch (f.kind) {
        case Field::Edit: {
            // The bound is exclusive: 4 digits allow 0 to 9999. The min and max of a numeric
            // condition are not tested here but in check, and only while its box is on.
            const int top = f.digits > 0 ? power10(f.digits) : INT_MAX;
            return [top](int v) { return v >= 0 && v < top; };
        }
        case Field::Combo:
        case Field::Radio: {
            // A combo without items accepts no index and so takes its default.
            const int n = static_cast<int>(f.items.size());
            return [n](int v) { return v >= 0 && v < n; };
        }
        default: return [this, key = f.key](int v) { return valid(key, v); };
        }
    };
    auto add_field = [&](const Field &f) {
        if (f.stored && f.kind != Field::Text)
            keys.push_back({section_of(f), f.key, field_fits(f)});
    };
    for (const Field &f : head_)
        add_field(f);
    for (const Group &g : groups_) {
        // Three items give (2 << 3) - 1 = 15: bit 0 for the box and bits 1 to 3 for the items.
        unsigned mask = (2u << g.items.size()) - 1;
        if (!g.birth_caption.empty())
            mask |= 1u << 31;
        // One bit outside the mask discards the whole value, not just that bit: 17 in a three-item
        // group becomes the default, with the box off.
        keys.push_back({section_, g.key, [mask](int v) { return (static_cast<unsigned>(v) & ~mask) == 0; }});
    }
    std::map<std::string, unsigned> blocks;
    for (const Numeric &n : numerics_) {
        // Several conditions share one block key, so their bits are joined before the key is
        // checked. Bits 0 to 9 give the mask 1023; checked one by one, each condition would reject
        // the others' bits.
        blocks[n.block] |= 1u << n.bit;
        for (const Field &f : n.fields)
            add_field(f);
    }
    // mask is captured by an initializer because a structured binding cannot be captured directly
    // in C++17.
    for (auto &[block, mask] : blocks)
        keys.push_back({section_, block, [mask = mask](int v) { return (static_cast<unsigned>(v) & ~mask) == 0; }});

    char buffer[256];
    for (const Key &k : keys) {
        const int def = default_value(k.key);
        get_profile_string(k.section.c_str(), k.key.c_str(), "", buffer, sizeof buffer, file_.c_str());
        std::optional<int> v = whole_int(buffer);
        // Text that is no whole number and a number its check refuses both end in the default.
        values_[k.key] = v && k.fits(*v) ? *v : def;
    }
    auto load_text = [&](const Field &f) {
        if (f.kind != Field::Text || !f.stored)
            return;
        get_profile_string(section_of(f).c_str(), f.key.c_str(), "", buffer, sizeof buffer, file_.c_str());
        const std::string t(buffer);
        // A text over the limit is dropped whole, not cut, so half of a double-byte CP932
        // character cannot remain.
        texts_[f.key] = t.size() <= static_cast<std::size_t>(f.limit) ? t : std::string();
    };
    for (const Field &f : head_)
        load_text(f);
    for (const Field &f : names_)
        load_text(f);
}

void SearchPage::write() const
{
    // Values are gathered by section first, because a field may name a section other than the
    // page's; each section then goes out in one call.
    std::map<std::string, ProfileValues> sections;
    auto put_field = [&](const Field &f) {
        if (!f.stored)
            return;
        auto &out = sections[section_of(f)];
        out.emplace_back(f.key, f.kind == Field::Text ? text(f.key) : std::to_string(value(f.key)));
    };
    for (const Field &f : head_)
        put_field(f);
    for (const Group &g : groups_)
        sections[section_].emplace_back(g.key, std::to_string(value(g.key)));
    std::map<std::string, bool> blocks;
    for (const Numeric &n : numerics_) {
        // The block key is shared, so it is put out with the first condition that names it and
        // skipped for the others.
        if (!blocks[n.block]) {
            sections[section_].emplace_back(n.block, std::to_string(value(n.block)));
            blocks[n.block] = true;
        }
        for (const Field &f : n.fields)
            put_field(f);
    }
    for (const Field &f : names_)
        put_field(f);
    for (auto &[section, values] : sections)
        write_profile_values(section.c_str(), values, file_.c_str());
}

std::optional<Refusal> SearchPage::check()
{
    for (const Group &g : groups_) {
        // A group whose box is off is not examined; its ticked items are still saved and come back
        // with the next load.
        if (!bit(g.key, 0))
            continue;
        // The birth choice counts as a selection, so an age group needs no ticked band when bit 31
        // is set.
        bool any = !g.birth_caption.empty() && bit(g.key, 31);
        for (std::size_t i = 0; i < g.items.size(); ++i)
            any = any || bit(g.key, static_cast<int>(i) + 1);
        if (!any)
            return Refusal{g.message, g.items.empty() ? g.box : g.items.front().id};
    }
    for (const Numeric &n : numerics_) {
        // The default limits 0 and -1 mean no range, so conditions that never set them are skipped
        // here.
        if (n.max < n.min || !numeric_on(n))
            continue;
        for (const Field &f : n.fields)
            if (f.kind == Field::Edit && (value(f.key) < n.min || value(f.key) > n.max))
                return Refusal{n.range_message, f.id};
    }
    // Runs last, so the page's own refusal shows only when its groups and ranges are in order, and
    // still before anything is written.
    if (auto r = extra_check())
        return r;
    write();
    return std::nullopt;
}

int SearchPage::RunSearch(int prepare)
{
    // An object left from an earlier search is used again; fill gives it the new conditions.
    if (!objects_.ensure(page_kind(), db_))
        return -1;
    if (fill(objects_) < 0)
        return -1;
    // The conditions are set but nothing is searched; 1 stands in for a count that is not yet
    // known.
    if (prepare) {
        count_ = 1;
        return 1;
    }
    // Every branch of visit must return the same type, here int.
    count_ = objects_.visit(page_kind(), [](auto &slot) {
        using T = typename std::remove_reference_t<decltype(slot)>::element_type;
        // page_kind is at most 4, so this branch does not run here. It keeps the lambda compiling
        // for the runner slot, whose search is called with an argument.
        if constexpr (std::is_same_v<T, ZSearchRaceHorse>)
            return slot->search(1);
        else
            return slot->search();
    });
    return count_;
}

int SearchPage::group_value(const Group &g) const
{
    // Off and empty differ: a box that is off gives g.off, while a box that is on with nothing
    // ticked gives 0. The value 11 (binary 1011) has the box and items 0 and 2, so default codes
    // give 1 | 4 = 5.
    if (!bit(g.key, 0))
        return g.off;
    int v = 0;
    for (std::size_t i = 0; i < g.items.size(); ++i)
        if (bit(g.key, static_cast<int>(i) + 1))
            v |= g.items[i].code;
    return v;
}

const Group &SearchPage::group_of(const std::string &key) const
{
    for (const Group &g : groups_)
        if (g.key == key)
            return g;
    // Static, so the returned reference stays valid. Its empty key reads as off, and group_value
    // then gives -1.
    static const Group none;
    return none;
}

const Numeric &SearchPage::numeric(int box) const
{
    for (const Numeric &n : numerics_)
        if (n.box == box)
            return n;
    // Its empty block reads as off and it has no fields, so callers must test one of the two
    // before indexing fields.
    static const Numeric none;
    return none;
}

std::pair<int, int> SearchPage::pair_of(int box, int factor) const
{
    const Numeric &n = numeric(box);
    if (n.fields.size() < 2 || !numeric_on(n))
        return {0, 0};
    // The first field must be the value and the second the operator combo: value 30, operator
    // index 0 and factor 100 give (3000, 3).
    return {value(n.fields[0].key) * factor, operator_code(value(n.fields[1].key))};
}

std::string SearchPage::group_line(const std::string &key) const
{
    const Group &g = group_of(key);
    std::string line;
    if (g.key.empty() || !bit(g.key, 0))
        return line;
    // Captions follow table order: with 芝, ダート and 障害, the value 7 gives " 芝 ダート".
    for (std::size_t i = 0; i < g.items.size(); ++i)
        if (bit(g.key, static_cast<int>(i) + 1))
            line += " " + g.items[i].caption;
    return line;
}

std::string SearchPage::numeric_line(int box) const
{
    const Numeric &n = numeric(box);
    if (n.fields.empty() || !numeric_on(n))
        return {};
    auto item = [&](const Field &f) {
        const int i = value(f.key);
        return i >= 0 && i < static_cast<int>(f.items.size()) ? f.items[static_cast<std::size_t>(i)] : std::string();
    };
    const Field &a = n.fields[0];
    // The line kind fixes the order in which a page must register the fields. Rate and Prize read
    // value then operator; Metres and Yen read two edits and show them as typed, even when the
    // first is larger.
    switch (n.line) {
    case Numeric::Rate: return qv::format(" %d％%s", value(a.key), item(n.fields[1]).c_str());
    case Numeric::Prize: return qv::format(" %d万円%s", value(a.key), item(n.fields[1]).c_str());
    // Period, value, operator.
    case Numeric::Wins:
        return qv::format(" %s %d勝%s", item(a).c_str(), value(n.fields[1].key), item(n.fields[2]).c_str());
    case Numeric::PeriodRate:
        return qv::format(" %s %d％%s", item(a).c_str(), value(n.fields[1].key), item(n.fields[2]).c_str());
    case Numeric::Metres: return qv::format(" %dｍ ～ %dｍ", value(a.key), value(n.fields[1].key));
    case Numeric::Yen: return qv::format(" %d円 ～ %d円", value(a.key), value(n.fields[1].key));
    case Numeric::ComboText: return " " + item(a);
    }
    return {};
}

std::string SearchPage::name_line() const
{
    const std::string name = text("name");
    if (name.empty())
        return {};
    const int m = value("method");
    // An index outside the four match items leaves the method blank instead of reading past the
    // list.
    const std::string method = m >= 0 && m < 4 ? match_items()[static_cast<std::size_t>(m)] : std::string();
    return qv::format(" '%s' %s", name.c_str(), method.c_str());
}

} // namespace qv::desk::search
