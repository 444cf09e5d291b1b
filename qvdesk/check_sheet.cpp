// The watch-list sheet's values: the condition record and the memo of one
// watch-list entry.
#include "qvdesk/check_sheet.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::desk {

namespace {

using hj = qv::base::rec::checkhjrec;
using jk = qv::base::rec::checkjkrec;
using blk = qv::base::rec::checkjkrec::block;
using mm = qv::base::rec::memorec;

// Flags: '1' or '0' written, anything but '0' read as set.
template <std::size_t N> void put_flags(qv::Record r, qv::Field f, const std::array<bool, N> &flags)
{
    // One byte for each flag, so the field must be at least N bytes wide: {false, true, false}
    // becomes "010".
    for (std::size_t i = 0; i < N; ++i)
        r.at(f)[i] = flags[i] ? '1' : '0';
}
template <std::size_t N> void get_flags(qv::ConstRecord r, qv::Field f, std::array<bool, N> &flags)
{
    // A blank byte therefore reads as set, not as clear.
    for (std::size_t i = 0; i < N; ++i)
        flags[i] = r.at(f)[i] != '0';
}

// A number within its field's digits; a damaged field reads as 0.
int get_number(qv::ConstRecord r, qv::Field f) { return r.digits(f) ? r.number(f) : 0; }
// Clamping keeps the value within the field's digits, so most has to fit the field's width: 12000
// with most 9999 is stored as 9999, and a negative number as 0.
void put_number(qv::Record r, qv::Field f, int value, int most) { r.put(f, std::clamp(value, 0, most)); }

// A person's code field: "00000" when none.
void put_code(qv::Record r, qv::Field f, const std::string &code)
{
    r.assign(f, code.empty() ? std::string(5, '0') : code);
}
std::string get_code(qv::ConstRecord r, qv::Field f)
{
    std::string code = r.text(f);
    // The reverse of put_code(), so that "no person" is an empty string everywhere outside the
    // record.
    return code == "00000" ? std::string() : code;
}

// Must stay the mirror of read_block(): a field added to one belongs in the other, and in
// for_kind() if not every kind has it. Names are not written, only codes.
void write_block(qv::Record b, const CheckConditions &c)
{
    b.put_byte(blk::ACTIVE, c.active ? '1' : '0');
    put_flags(b, blk::PLACES, c.places);
    put_flags(b, blk::SURFACES, c.surfaces);
    put_number(b, blk::DIST_FROM, c.dist_from, 9999);
    put_flags(b, blk::TURNS, c.turns);
    put_number(b, blk::WEIGHT_FROM, c.weight_from, 999);
    put_number(b, blk::WEIGHT_TO, c.weight_to, 999);
    put_flags(b, blk::GATES, c.gates);
    put_code(b, blk::JOCKEY, c.jockey_code);
    put_number(b, blk::BODY_FROM, c.body_from, 999);
    put_number(b, blk::BODY_TO, c.body_to, 999);
    put_number(b, blk::BODY_CHANGE, c.body_change, 99);
    put_flags(b, blk::CLASSES, c.classes);
    put_code(b, blk::STABLE, c.stable_code);
    put_flags(b, blk::SEXES, c.sexes);
    put_number(b, blk::DIST_TO, c.dist_to, 9999);
}

// The names stay empty here because the record has only codes; load() looks them up with resolve()
// afterwards.
CheckConditions read_block(qv::ConstRecord b)
{
    CheckConditions c;
    c.active = b.byte(blk::ACTIVE) != '0';
    get_flags(b, blk::PLACES, c.places);
    get_flags(b, blk::SURFACES, c.surfaces);
    c.dist_from = get_number(b, blk::DIST_FROM);
    get_flags(b, blk::TURNS, c.turns);
    c.weight_from = get_number(b, blk::WEIGHT_FROM);
    c.weight_to = get_number(b, blk::WEIGHT_TO);
    get_flags(b, blk::GATES, c.gates);
    c.jockey_code = get_code(b, blk::JOCKEY);
    c.body_from = get_number(b, blk::BODY_FROM);
    c.body_to = get_number(b, blk::BODY_TO);
    c.body_change = get_number(b, blk::BODY_CHANGE);
    get_flags(b, blk::CLASSES, c.classes);
    c.stable_code = get_code(b, blk::STABLE);
    get_flags(b, blk::SEXES, c.sexes);
    c.dist_to = get_number(b, blk::DIST_TO);
    return c;
}

// Only the fields of the kind's page are kept, so a record never holds
// values the page could not show.
CheckConditions for_kind(const CheckSheet &s, CheckConditions c)
{
    // A default set, used to put the flag groups a kind lacks back to the defaults of
    // CheckConditions.
    CheckConditions none;
    if (!s.has_weight())
        c.weight_from = c.weight_to = 0;
    if (!s.has_gates())
        c.gates = none.gates;
    if (!s.has_jockey())
        c.jockey_code.clear(), c.jockey_name.clear();
    if (!s.has_body())
        c.body_from = c.body_to = c.body_change = 0;
    if (!s.has_classes())
        c.classes = none.classes;
    if (!s.has_stable())
        c.stable_code.clear(), c.stable_name.clear();
    if (!s.has_sexes())
        c.sexes = none.sexes;
    return c;
}

} // namespace

bool CheckSheet::open(const char *entry, const std::string &name)
{
    // The null test comes first because the kind is read from the entry's second byte. On failure
    // no member is changed.
    if (!entry || entry[1] < '1' || entry[1] > '4')
        return false;
    // Copies are taken, so the sheet does not depend on the caller's buffer after this call.
    entry_.assign(entry, hj::kSize);
    kind_ = entry[1];
    code_ = std::string(qv::ConstRecord(entry).bytes(hj::CODE));
    name_ = name;
    return true;
}

// The memo letters do not follow the order of the kinds: '3' becomes '1' while '2' stays '2'. The
// result is 0 for a kind outside '1' to '4'.
char CheckSheet::memo_letter() const
{
    switch (kind_) {
    case '1': return '0';
    case '2': return '2';
    case '3': return '1';
    case '4': return '3';
    default: return 0;
    }
}

// Used to cut the code field for memos: kinds '1' and '3' use 7 characters of it, the others 5.
int CheckSheet::code_length() const { return kind_ == '1' || kind_ == '3' ? 7 : 5; }

void CheckSheet::read_record(const char *record)
{
    const qv::ConstRecord r(record);
    const char c = r.byte(jk::CLASS);
    // A damaged classification byte reads as none, like a blank.
    classification = c >= '0' && c <= '3' ? c - '0' : 0;
    // Filtered on reading as well as in record(), so values that do not belong to the kind reach
    // neither the pages nor the file.
    good = for_kind(*this, read_block(r.inner<blk>(jk::GOOD)));
    bad = for_kind(*this, read_block(r.inner<blk>(jk::BAD)));
}

std::string CheckSheet::record() const
{
    // Starts as all '0', so any byte that no field below writes reads as a cleared flag or a zero
    // digit.
    std::string bytes(kRecordSize, '0');
    const qv::Record r(bytes.data());
    r.put_byte(jk::KIND, kind_);
    // The clamp also covers the -1 a combo box reports when nothing is selected; it is stored as
    // '0'.
    r.put_byte(jk::CLASS, static_cast<char>('0' + std::clamp(classification, 0, 3)));
    r.assign(jk::CODE, code_);
    write_block(r.inner<blk>(jk::GOOD), for_kind(*this, good));
    write_block(r.inner<blk>(jk::BAD), for_kind(*this, bad));
    return bytes;
}

std::string CheckSheet::memo_record() const
{
    // Blanks first, so a short title or code is already padded when its field is written.
    std::string bytes(kMemoSize, ' ');
    const qv::Record r(bytes.data());
    r.put_byte(mm::KIND, memo_letter());
    r.put(mm::CODE, code_.substr(0, static_cast<std::size_t>(code_length())));
    // The title field is blank-padded; the text ends with a zero when shorter.
    r.put(mm::TITLE, memo_title);
    r.put(mm::TEXT, memo_text);
    // A text that fills the whole field gets no zero, as there is no room for one inside it.
    if (memo_text.size() < static_cast<std::size_t>(mm::TEXT.width))
        r.at(mm::TEXT)[memo_text.size()] = '\0';
    return bytes;
}

// Looks up the name for a code and changes both in place: no code gives no name, and a failed
// lookup empties the code too.
void CheckSheet::resolve(std::string &code, std::string &name, bool jockey) const
{
    name.clear();
    if (code.empty())
        return;
    namespace rec = qv::base::rec;
    qv::Block found(jockey ? get_jockey2code(code.c_str()) : get_stable2code(code.c_str()));
    const int size = jockey ? rec::jockeyrec::kSize : rec::stablerec::kSize;
    // Exactly one record of the expected size is accepted; anything else counts as not found.
    if (!found || found.count() != 1 || found.record_size() != size) {
        // A code that no longer resolves is not kept: saving stores "00000".
        code.clear();
        return;
    }
    name = qv::ConstRecord(found.record(0)).text(jockey ? rec::jockeyrec::KISYU : rec::stablerec::KYUSYA);
}

void CheckSheet::load()
{
    // Back to the defaults first, so an entry without a stored record starts clean and nothing is
    // left from an earlier load.
    classification = 0;
    good = bad = CheckConditions{};
    qv::Block found(get_checkjk2code(code_.c_str(), kind_));
    const qv::Records<const jk> records(found);
    if (records.size() >= 1) {
        read_record(records[0].data());
        // read_record() has already cleared the codes the kind does not use, and resolve() returns
        // at once for those.
        for (CheckConditions *c : {&good, &bad}) {
            resolve(c->jockey_code, c->jockey_name, true);
            resolve(c->stable_code, c->stable_name, false);
        }
    }
    // The entity's name is the suggested title and stays unless a stored memo replaces it below.
    memo_title = name_;
    memo_text.clear();
    qv::Block memo(get_memo2code(code_.substr(0, static_cast<std::size_t>(code_length())).c_str(), memo_letter()));
    const qv::Records<const mm> memos(memo);
    // Stricter than for the conditions, where the first of several records is used: here the memo
    // is taken only if there is exactly one.
    if (memos.size() == 1) {
        memo_title = memos[0].text(mm::TITLE);
        std::string text(memos[0].terminated(mm::TEXT));
        // For "ab  " the last other character is at 1, so the cut starts at 2. A text of blanks
        // alone gives npos, and npos + 1 wraps to 0, which empties it.
        text.erase(text.find_last_not_of(' ') + 1);
        memo_text = text;
    }
}

// Writes the conditions, then the memo; a failure of the first does not stop the second. An empty
// result means that nothing failed.
std::vector<std::string> CheckSheet::save()
{
    std::vector<std::string> failures;
    const std::string bytes = record();
    // A chosen classification is enough to set the mark, even if neither condition page is in
    // force.
    conditions_flag = classification > 0 || good.active || bad.active;
    _tagCHECKJKREC rec;
    std::memcpy(rec.bytes, bytes.data(), sizeof rec.bytes);
    // Only 1 counts as written here, while set_memo() below reports failure with a negative
    // number.
    if (write_checkjk(&rec) != 1) {
        failures.push_back(conditions_failed());
        conditions_flag = false;
    }
    memo_flag = false;
    // An emptied text leaves the stored memo as it is.
    if (!memo_text.empty()) {
        const std::string m = memo_record();
        _tagMEMOREC memo;
        std::memcpy(memo.bytes, m.data(), sizeof memo.bytes);
        memo_flag = true;
        if (set_memo(&memo) < 0) {
            failures.push_back(memo_failed());
            memo_flag = false;
        }
    }
    return failures;
}

std::string CheckSheet::cancel() { return "ｷｬﾝｾﾙ"; }
std::string CheckSheet::caption() { return "チェック"; }

std::string CheckSheet::kind_word() const
{
    switch (kind_) {
    case '1': return "競走馬";
    case '2': return "騎手";
    case '3': return "種牡馬";
    case '4': return "厩舎";
    default: return {};
    }
}

// The position is the value stored in the record, so 狙い at index 2 is saved as '2'. Reordering the
// texts would change the meaning of stored records.
std::vector<std::string> CheckSheet::classes_list() { return {"なし", "推奨", "狙い", "要注意"}; }

std::string CheckSheet::page_title(int page)
{
    static const char *titles[] = {"基本", "得意条件", "消し条件", "メモ"};
    // Pages outside 0 to 3 get an empty title instead of reading past the table.
    return page >= 0 && page < 4 ? titles[page] : "";
}

// The order is that of the flags in the record: 東京 at index 4 is box 1096 and byte 4 of the places
// field. The same holds for the lists of surfaces, turns, classes and sexes.
std::vector<std::string> CheckSheet::place_names()
{
    return {"京都", "阪神", "中京", "小倉", "東京", "中山", "福島", "新潟", "札幌", "函館"};
}
std::vector<std::string> CheckSheet::surface_names() { return {"芝", "ダート", "障害"}; }
std::vector<std::string> CheckSheet::turn_names() { return {"右", "左", "直線"}; }
std::vector<std::string> CheckSheet::class_names()
{
    return {"新馬・未出走・未勝利", "500万下", "1000万下", "1600万下", "オープン", "Ｇ３", "Ｇ２", "Ｇ１"};
}
std::vector<std::string> CheckSheet::sex_names() { return {"牡馬", "牝馬", "セン馬"}; }

// The keys are mostly the control's own id, but 1062 is the weight hint and 1057 the caption used
// when the person is a stable. An unknown key gives an empty text.
std::string CheckSheet::label(int control)
{
    switch (control) {
    case 1091: return "条件を設定する";
    case 1060: return "距離";
    case 1061: return "斤量";
    case 1062: return "※57.5Kgは575と入力";
    case 1063: return "騎手";
    case 1064: return "馬体重";
    case 1066: return "増減";
    case 1057: return "厩舎";
    case 1076: return "検索";
    case 1077: return "消去";
    case 1045: return "分類";
    default: return {};
    }
}

std::string CheckSheet::conditions_failed() { return "条件の保存に失敗しました。"; }
std::string CheckSheet::memo_failed() { return "メモの保存に失敗しました。"; }

} // namespace qv::desk
