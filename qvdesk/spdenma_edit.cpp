// SpDenmaEdit: the assumed race-card editor's rules over the card's bytes.
// Compiled as CP932.
#include "qvdesk/spdenma_edit.h"

#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::desk {

namespace {

using sp = qv::base::rec::spdenma;
using rn = qv::base::rec::spdenma::runner;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racedhrec;
using hr = qv::base::rec::qvbumarec;
using jr = qv::base::rec::jockeyrec;

// The course list: its code for each index; jumps (13) have none.
constexpr const char *kCourseCodes[] = {"10 ", "101", "100", "11 ", "111", "110", "12 ",
                                        "00 ", "001", "000", "01 ", "011", "010"};
// Equals the number of entries in kCourseCodes, so it serves both as the bound for walking that
// array and as the list index just past the last flat course. courses() must keep its jumps text
// at this position.
constexpr int kJumps = 13;
// Cap on the runner count that apply_race takes over from a race; a count set by hand may go up to
// kSlots.
constexpr int kMaxFromRace = 18;
// The cap cannot let part of a long selection through: at most count slots are empty, so the
// needed total in add is never below the number chosen, and 100 or more is refused.
constexpr int kMaxAdd = 256;

// A list index from a two-digit value: value - 1, 0 for "00" or blanks.
int index_of(int value) { return value > 0 ? value - 1 : 0; }

// Compares exactly three characters, and the trailing blank counts: "10 " matches index 0, "10"
// alone matches nothing. The caller picks the result for an unknown code: load passes 0,
// apply_race passes the course already chosen.
int course_index(std::string_view code, int unchanged)
{
    for (int i = 0; i < kJumps; ++i)
        if (code == kCourseCodes[i])
            return i;
    return unchanged;
}

} // namespace

std::string SpDenmaTexts::list_title() { return "想定出馬表登録一覧"; }
std::string SpDenmaTexts::store_failed() { return "想定出馬表の保存に失敗しました。"; }

std::string SpDenmaTexts::control(int id)
{
    switch (id) {
    case 1080: return "適用";
    case 1081: return ">>";
    case 1082: return "<<";
    case 1076:
    case 1077: return "...";
    case 1078: return "騎手未設定";
    case 1091: return "この馬を取消にする。";
    case 1079: return "決定";
    case 1083: return "表示(&V)";
    case 1084: return "登録(&R)";
    case 2: return "ｷｬﾝｾﾙ";
    case 1: return "表示";
    case 1085: return "新規作成(&N)";
    case 1086: return "編集(&E)";
    case 1087: return "削除(&D)";
    case 3: return "閉じる";
    case 2001: return "レース名";
    case 2002: return "特別登録";
    case 2003: return "場所";
    case 2004: return "回次";
    case 2005: return "日次";
    case 2006: return "頭数";
    case 2007: return "コース";
    case 2008: return "距離";
    case 2009: return "馬名";
    case 2010: return "騎手";
    case 2011: return "斤量";
    default: return "";
    }
}

std::string SpDenmaEdit::new_card()
{
    std::string card(kSize, ' ');
    Record r(card.data());
    r.assign(sp::BASYOCD, "00");
    r.assign(sp::HIRSYO, "0");
    // Four bytes: the three-character code of course index 0 and one blank, the same shape save
    // writes.
    r.assign(sp::COURSE, "10  ");
    r.assign(sp::KYORI, "1000");
    r.assign(sp::TOSU, "01");
    return card;
}

std::string SpDenmaEdit::message_text(SpDenmaMessage m)
{
    switch (m) {
    case SpDenmaMessage::kNoHorse: return "馬名を設定してください。";
    case SpDenmaMessage::kNoSlot: return "登録位置が未決定です。";
    case SpDenmaMessage::kNoName: return "名称を設定してください。";
    case SpDenmaMessage::kUnsetRunner: return "設定されていない登録馬情報が存在します。";
    case SpDenmaMessage::kTooMany: return "99頭を越える登録は出来ません。";
    case SpDenmaMessage::kNoEmptySlot:
        return "追加できません。さらに競走馬情報を追加したい場合は\n出走頭数を増やしてください。";
    case SpDenmaMessage::kNone: break;
    }
    return "";
}

std::vector<std::string> SpDenmaEdit::places()
{
    // The position in this list is the place code itself, as load and save use it without an
    // offset: "00" is 京都, "09" is 函館. Reordering would change the meaning of stored cards.
    return {"京都", "阪神", "中京", "小倉", "東京", "中山", "福島", "新潟", "札幌", "函館"};
}

std::vector<std::string> SpDenmaEdit::courses()
{
    // Same order as kCourseCodes, with jumps last; the two lists must change together.
    return {"平地・芝・右",     "平地・芝・右・外",
            "平地・芝・右・内", "平地・芝・左",
            "平地・芝・左・外", "平地・芝・左・内",
            "平地・芝・直線",   "平地・ダ・右",
            "平地・ダ・右・外", "平地・ダ・右・内",
            "平地・ダ・左",     "平地・ダ・左・外",
            "平地・ダ・左・内", "障害"};
}

std::vector<std::string> SpDenmaEdit::meetings() { return {"１", "２", "３", "４", "５", "６", "７", "８"}; }

std::string SpDenmaEdit::unset() { return "未設定"; }

std::string SpDenmaEdit::title(bool editing) { return editing ? "想定出馬表の編集" : "想定出馬表の作成"; }

SpDenmaHeader SpDenmaEdit::load() const
{
    ConstRecord r(card_);
    SpDenmaHeader h;
    h.name = r.text(sp::TOKU15);
    h.place = std::clamp(r.number(sp::BASYOCD), 0, 9);
    // Eight entries are offered, so the index stops at 7. A stored "03" becomes index 2, and save
    // adds the 1 back.
    h.meeting = std::min(index_of(r.number(sp::KAI)), 7);
    h.day = std::min(index_of(r.number(sp::KAISAI)), 7);
    // The jump flag decides before the course code is looked at, because save leaves that code
    // blank for jumps.
    h.course = r.byte(sp::HIRSYO) == '1' ? kJumps : course_index(r.bytes(sp::COURSE).substr(0, 3), 0);
    h.distance = r.number(sp::KYORI);
    h.count = std::clamp(r.number(sp::TOSU), 1, kSlots);
    return h;
}

// Only the first byte decides, which is why add and remove clear slots with blanks. The range test
// comes first so that no byte outside the runner slots is read.
bool SpDenmaEdit::empty(int s) const { return s < 0 || s >= kSlots || entry(s)[0] == ' '; }

std::vector<std::string> SpDenmaEdit::lines(int count) const
{
    std::vector<std::string> out;
    for (int s = 0; s < std::min(count, kSlots); ++s)
        out.push_back(empty(s) ? unset() : ConstRecord(entry(s)).text(rn::KBAMEI));
    return out;
}

SpDenmaSlot SpDenmaEdit::slot(int s) const
{
    SpDenmaSlot v;
    if (s < 0 || s >= kSlots)
        return v;
    ConstRecord r(entry(s));
    if (empty(s)) {
        v.horse_name = unset();
    } else {
        v.horse_name = r.text(rn::KBAMEI);
        v.horse_code = std::string(r.bytes(rn::UMACD));
        v.weight = r.number(rn::KINRYO);
    }
    const std::string jockey(r.bytes(rn::BKISYCD));
    // The jockey is read even when the slot has no horse, so one set on an empty slot is still
    // shown.
    if (r.blank(rn::BKISYCD)) {
        v.jockey_name = unset();
    } else if (jockey == "55003" || jockey == "55014") {
        // These two codes get a fixed display text instead of the name stored in the slot.
        v.jockey_name = jockey == "55003" ? "○○" : "　";
        v.jockey_code = jockey;
    } else {
        v.jockey_name = r.text(rn::KISYU);
        v.jockey_code = jockey;
    }
    // An empty slot never reads its weight and keeps the default 550; here a negative reading is
    // given the same 550.
    if (v.weight < 0)
        v.weight = 550;
    if (v.weight > 700)
        v.weight = 700;
    v.scratched = r.byte(rn::STATUS) == '9';
    return v;
}

// Both refusals come before the first write, so a refused call leaves the slot as it was. A
// missing horse is reported ahead of a missing slot.
SpDenmaMessage SpDenmaEdit::decide(int s, const SpDenmaSlot &current)
{
    if (current.horse_code.empty())
        return SpDenmaMessage::kNoHorse;
    if (s < 0 || s >= kSlots)
        return SpDenmaMessage::kNoSlot;
    Record e(entry(s));
    e.assign(rn::UMACD, current.horse_code);
    e.assign(rn::BKISYCD, current.jockey_code);
    // A horse or jockey not found leaves the copied fields as they were.
    qv::Block horse(get_uma2code(current.horse_code.c_str()));
    // Exactly one record of the expected size is required, since the hr field offsets only hold
    // for that layout.
    if (horse && horse.count() == 1 && horse.record_size() == hr::kSize) {
        ConstRecord h(horse.record(0));
        e.copy(rn::KBAMEI, h, hr::KBAMEI);
        e.copy(rn::UMAKICD, h, hr::UMAKICD);
        e.copy(rn::SEIBET, h, hr::SEIBET);
        e.copy(rn::NENREI, h, hr::NENREI);
        e.copy(rn::BKYUSCD, h, hr::BKYUSCD);
        e.copy(rn::KYUSYA, h, hr::KYUSYA);
        e.copy(rn::BKYUSYA, h, hr::BKYUSYA);
        e.copy(rn::KYSYOZOK, h, hr::KYSYOZOK);
        e.copy(rn::RTMKMM, h, hr::RTMKMM);
    }
    if (!current.jockey_code.empty()) {
        qv::Block jockey(get_jockey2code(current.jockey_code.c_str()));
        if (jockey && jockey.count() == 1 && jockey.record_size() == jr::kSize) {
            ConstRecord j(jockey.record(0));
            e.copy(rn::KISYU, j, jr::KISYU);
            e.copy(rn::BKISYU, j, jr::BKISYU);
        }
    }
    // The clamp keeps the value within the three-digit field: 55 is stored as "055", 720 as "700".
    e.assign(rn::KINRYO, qv::format("%03d", std::clamp(current.weight, 0, 700)));
    e.put_byte(rn::STATUS, current.scratched ? '9' : ' ');
    return SpDenmaMessage::kNone;
}

// An empty selection also returns kNone, with first left at -1, so a caller must test first before
// using it as a row.
SpDenmaMessage SpDenmaEdit::add(const std::vector<const char *> &chosen, int &count, int &first)
{
    first = -1;
    const int a = static_cast<int>(std::min<std::size_t>(chosen.size(), kMaxAdd));
    if (a == 0)
        return SpDenmaMessage::kNone;
    int e = 0;
    for (int s = 0; s < std::min(count, kSlots); ++s)
        e += empty(s);
    // Only the runners that the empty slots cannot take raise the count. With count 10, slots 7 to
    // 9 empty and 5 chosen, e is 3 and needed is 12; they go into slots 7 to 11.
    int needed = count + (a > e ? a - e : 0);
    if (needed >= 100)
        return SpDenmaMessage::kTooMany;
    int d = 0;
    // Searches all slots, not just those below count, so d may lie past the count when every
    // counted slot is filled.
    while (d < kSlots && !empty(d))
        ++d;
    if (d == kSlots)
        return SpDenmaMessage::kNoEmptySlot;
    if (count < d)
        needed = a + d;
    if (needed >= 100)
        return SpDenmaMessage::kTooMany;
    // Consecutive slots from d; the count holds them (a slot past the count
    // that was filled before is taken over).
    needed = std::max(needed, d + a);
    if (needed > kSlots)
        return SpDenmaMessage::kTooMany;
    // First change to the caller's data; every refusal above leaves both count and card untouched.
    count = needed;
    for (int i = 0; i < a; ++i) {
        ConstRecord h(chosen[static_cast<std::size_t>(i)]);
        Record t(entry(d + i));
        // Blanks the whole slot first, so nothing of an earlier runner survives in fields not
        // copied below.
        std::memset(t.data(), ' ', rn::kSize);
        t.copy(rn::UMACD, h, rh::UMACD);
        t.copy(rn::KBAMEI, h, rh::KBAMEI);
        t.copy(rn::UMAKICD, h, rh::UMAKICD);
        t.copy(rn::SEIBET, h, rh::SEIBET);
        t.copy(rn::NENREI, h, rh::NENREI);
        t.copy(rn::BKISYCD, h, rh::BKISYCD);
        t.copy(rn::KISYU, h, rh::KISYU);
        t.copy(rn::BKISYU, h, rh::BKISYU);
        t.copy(rn::BKYUSCD, h, rh::BKYUSCD);
        t.copy(rn::KYUSYA, h, rh::KYUSYA);
        t.copy(rn::BKYUSYA, h, rh::BKYUSYA);
        t.copy(rn::KYSYOZOK, h, rh::KYSYOZOK);
        t.copy(rn::RTMKMM, h, rh::RTMKMM);
        const int weight = h.number(rh::KINRYO);
        // A weight below 1 becomes 550, and 999 is the most three digits hold; slot() shows
        // anything above 700 as 700.
        t.assign(rn::KINRYO, qv::format("%03d", weight < 1 ? 550 : std::min(weight, 999)));
        t.put_byte(rn::STATUS, ' ');
    }
    first = d;
    return SpDenmaMessage::kNone;
}

int SpDenmaEdit::remove(std::vector<int> slots, int count)
{
    count = std::min(count, kSlots);
    // Duplicates must go: a repeated index would also remove the runner that has just moved up
    // into that slot.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    int lowest = -1;
    // Working from the highest index down keeps the remaining indexes valid. With runners A B C D
    // E and slots 1 and 3, removing 3 gives A B C E and a blank, then removing 1 gives A C E and
    // two blanks; the result is 1.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const int s = *it;
        if (s < 0 || s >= count)
            continue;
        // The ranges overlap, hence memmove. For the last counted slot the length is zero and only
        // the blanking below takes effect.
        std::memmove(entry(s), entry(s + 1), static_cast<std::size_t>(count - 1 - s) * rn::kSize);
        std::memset(entry(count - 1), ' ', rn::kSize);
        lowest = s;
    }
    return lowest;
}

void SpDenmaEdit::apply_race(const char *race, bool editing, SpDenmaHeader &h)
{
    // An existing card keeps its own header, whatever race is picked.
    if (editing || !race)
        return;
    ConstRecord r(race);
    h.place = std::clamp(mui(r.at(rd::RACECD), 2), 0, 9);
    h.meeting = std::min(index_of(r.number(rd::KAI)), 7);
    h.day = std::min(index_of(r.number(rd::KAISAI)), 7);
    if (r.byte(rd::HIRSYO) == '1') {
        h.course = kJumps;
    } else {
        // Three single-byte fields joined give the same form as kCourseCodes, such as "101".
        const std::string code{r.byte(rd::SHIBADA), r.byte(rd::USA), r.byte(rd::UTISOTO)};
        h.course = course_index(code, h.course);
    }
    const int distance = r.number(rd::KYORI);
    if (distance > 0)
        h.distance = distance;
    // A name already typed is kept. The prefix takes 8 of the 30 bytes in CP932, leaving 22 for
    // the race's name.
    if (h.name.empty())
        h.name = cp932_cut("【想定】" + race_name(race), kNameBytes);
    // A special registration's count of nominated horses stands in the
    // header's last bytes; its own TOSU is blank.
    if (h.count <= 1)
        h.count = std::clamp(r.number(qv::base::rec::specialrace::TOSU), 1, kMaxFromRace);
}

std::string SpDenmaEdit::race_name(const char *race) { return ConstRecord(race).text(rd::TOKU15); }

// All checks run before the first write, so a refusal leaves the card's header unchanged. The
// runner slots are not written here; decide, add and remove have already changed them in the card.
SpDenmaMessage SpDenmaEdit::save(const SpDenmaHeader &h, int &bad_slot)
{
    bad_slot = -1;
    if (h.name.empty() || h.name[0] == ' ')
        return SpDenmaMessage::kNoName;
    const int count = std::clamp(h.count, 1, kSlots);
    // Only slots below the count are checked. An empty slot passes if it carries the scratch mark
    // '9'.
    for (int s = 0; s < count; ++s)
        if (empty(s) && ConstRecord(entry(s)).byte(rn::STATUS) != '9') {
            bad_slot = s;
            return SpDenmaMessage::kUnsetRunner;
        }
    Record r(card_);
    r.put(sp::TOKU15, cp932_cut(h.name, kNameBytes));
    r.assign(sp::BASYOCD, qv::format("%02d", std::clamp(h.place, 0, 9)));
    r.assign(sp::KAI, qv::format("%02d", h.meeting + 1));
    r.assign(sp::KAISAI, qv::format("%02d", h.day + 1));
    const bool jumps = h.course == kJumps;
    r.put_byte(sp::HIRSYO, jumps ? '1' : '0');
    r.assign(sp::COURSE, jumps ? "    " : std::string(kCourseCodes[std::clamp(h.course, 0, kJumps - 1)]) + " ");
    // Distances outside 1000 to 5000 are stored as the nearer limit, so 800 becomes "1000".
    r.assign(sp::KYORI, qv::format("%04d", std::clamp(h.distance, 1000, 5000)));
    r.assign(sp::TOSU, qv::format("%02d", count));
    return SpDenmaMessage::kNone;
}

} // namespace qv::desk
