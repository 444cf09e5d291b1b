// The memo windows' logic and the plain members of ZsMemo.
#include "qvoption/memo.h"

#include "qvoption/option_records.h"
#include "qvoption/qvoption.h"

#include <cstring>

namespace qv::option {

namespace {

using mr = qv::base::rec::memorec;

// The record's text holds CR LF; the input shows LF.
std::string to_record_breaks(std::string_view text)
{
    // A CR already in the text is dropped and each LF gets a fresh one, so mixed input comes out
    // with CR LF only. "a\nb" grows from 3 to 4 bytes, while "a\r\nb" stays at 4. The reserve is
    // therefore only a first estimate.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string_view memo_kind_name(char kind)
{
    switch (kind) {
    case '0': return "競走馬";
    case '1': return "種牡馬";
    case '2': return "騎手";
    case '3': return "厩舎";
    case '4': return "成績";
    case '5': return "出馬表";
    default: return {};
    }
}

// ---- Memo input -------------------------------------------------------------------

MemoInput::MemoInput(char kind, std::string_view key, std::string_view title) : title_(title)
{
    std::string code(key);
    Block stored(get_memo2code(code.c_str(), kind));
    // The stored bytes are copied only when the record size matches exactly, since the copy takes
    // kSize bytes from the first record.
    if (stored && stored.count() >= 1 && stored.record_size() == mr::kSize) {
        std::memcpy(record_.bytes, stored.record(0), mr::kSize);
        record_.bytes[mr::kSize - 1] = 0;
        return;
    }
    // An empty block handle counts as a failed read; a block without a usable record simply means
    // a new memo. save() relies on this difference.
    unreadable_ = !stored;
    // Only the first kEntrySize bytes become blanks; the rest keeps the zeros of record_{}.
    std::memset(record_.bytes, ' ', mr::kEntrySize);
    Record r(record_.bytes);
    r.put(mr::KIND, std::string(1, kind));
    r.put(mr::CODE, key);
    r.put(mr::TITLE, title);
}

std::string MemoInput::text() const
{
    std::string out;
    for (char c : ConstRecord(record_.bytes).terminated(mr::TEXT))
        if (c != '\r')
            out += c;
    return out;
}

// Measured after the line breaks are widened: 1000 ASCII bytes with 23 LF among them become 1023
// and fit, with 24 they become 1024 and do not.
bool MemoInput::fits(std::string_view text) { return to_record_breaks(text).size() <= kMemoTextBytes; }

void MemoInput::set_text(std::string_view text)
{
    char *t = Record(record_.bytes).at(mr::TEXT);
    // The whole field is zeroed first, so nothing of a longer earlier text stays behind a shorter
    // one.
    std::memset(t, 0, mr::TEXT.width);
    cp932_copy(t, kMemoTextBytes + 1, to_record_breaks(text));
    changed_ = true;
}

int MemoInput::save()
{
    if (unreadable_ && ConstRecord(record_.bytes).byte(mr::TEXT) == 0)
        return -1;
    return set_memo(&record_);
}

// ---- Memo search ------------------------------------------------------------------

void MemoSearch::search(std::string_view text, bool all)
{
    if (!all && text.empty()) {
        result_.reset();
        show_enabled_ = false;
        return;
    }
    result_.reset(get_memo(std::string(text).c_str(), 4));
    if (!result_) {
        show_enabled_ = false;
        return;
    }
    // rows() is also 0 when the records have an unexpected size, so such a block is dropped here
    // too.
    if (rows() == 0) {
        result_.reset();
        show_enabled_ = edit_enabled_ = false;
        return;
    }
    show_enabled_ = edit_enabled_ = true;
}

// The row accessors below index the block without a check of their own; callers must keep row from
// 0 to rows() - 1.
int MemoSearch::rows() const { return result_ && result_.record_size() == mr::kEntrySize ? result_.count() : 0; }

std::string MemoSearch::kind_name(int row) const { return std::string(memo_kind_name(kind(row))); }

std::string MemoSearch::title(int row) const { return ConstRecord(result_.record(row)).text(mr::TITLE); }

char MemoSearch::kind(int row) const { return ConstRecord(result_.record(row)).byte(mr::KIND); }

std::string MemoSearch::code(int row) const
{
    return ConstRecord(result_.record(row)).inner<rec::memocode>(mr::CODE).text(rec::memocode::KEY);
}

} // namespace qv::option

// ---- ZsMemo ------------------------------------------------------------------------

ZsMemo::ZsMemo() = default;

ZsMemo::ZsMemo(int kind, const std::string &key, const std::string &title) : m_Key(key), m_Title(title), m_Kind(kind) {}

ZsMemo::~ZsMemo() = default;

int ZsMemo::IsMemoExist()
{
    // Without a key or a kind the store is not asked at all.
    if (m_Key.empty() || m_Kind == 0)
        return 0;
    return is_memo(m_Key.c_str(), static_cast<char>(m_Kind)) == 1 ? 1 : 0;
}
