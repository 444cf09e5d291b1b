// The open-child requests: their constructors, the kinds they look up and
// the checks of their codes and request texts.
#include "qvdesk/open_request.h"

#include "qvdesk/commands.h"
#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::desk {

namespace {

// Builds the requests that open child windows and checks the codes and texts they carry. The named
// constructors all go through one helper that stores the caller's pointers without copying, so the
// text and data must outlive the request's use. A request's message leads to a frame kind, the
// kind to a code length, and the length to the digit check. The two parsers copy what they take
// out of a text, so their results do not depend on it afterwards.
OpenChild make(OpenMessage m, const char *text, const void *data)
{
    OpenChild r;
    r.message = m;
    r.text = text;
    r.data = data;
    return r;
}

// The length of a terminated text, looking at most max + 1 bytes.
std::size_t bounded_length(const char *text, std::size_t max)
{
    // A text longer than max yields max + 1, so a caller comparing with the exact length also
    // rejects texts that are too long, without reading further.
    std::size_t n = 0;
    while (n <= max && text[n] != '\0')
        ++n;
    return n;
}

} // namespace

OpenChild OpenChild::horse(const char *code, const ZHorseList *row) { return make(OpenMessage::Horse, code, row); }
OpenChild OpenChild::sire(const char *code, const ZSireList *row) { return make(OpenMessage::Sire, code, row); }
OpenChild OpenChild::jockey(const char *code, const ZJockeyList *row) { return make(OpenMessage::Jockey, code, row); }
OpenChild OpenChild::stable(const char *code, const ZStableList *row) { return make(OpenMessage::Stable, code, row); }
OpenChild OpenChild::denma(const char *code, const ZRaceList *row) { return make(OpenMessage::Denma, code, row); }
OpenChild OpenChild::race(const char *code, const ZRaceList *row) { return make(OpenMessage::Race, code, row); }
OpenChild OpenChild::find(CSearchDlg *dialog) { return make(OpenMessage::Find, nullptr, dialog); }
OpenChild OpenChild::yosou(const char *request, int going, int pace)
{
    OpenChild r = make(OpenMessage::Yosou, request, nullptr);
    r.going = going;
    r.pace = pace;
    return r;
}
OpenChild OpenChild::spdenma(void *block) { return make(OpenMessage::SpDenma, nullptr, block); }
OpenChild OpenChild::horse_by_name(const char *name) { return make(OpenMessage::HorseByName, name, nullptr); }
OpenChild OpenChild::index(const char *request, const void *parameters)
{
    return make(OpenMessage::Index, request, parameters);
}
OpenChild OpenChild::comment(const void *conditions) { return make(OpenMessage::Comment, nullptr, conditions); }
OpenChild OpenChild::tokureg(const char *record) { return make(OpenMessage::TokuReg, nullptr, record); }
OpenChild OpenChild::denma_total(const char *code, const void *spdenma)
{
    return make(OpenMessage::DenmaTotal, code, spdenma);
}
// Keeps the character as given; kind_of translates it later, and an unknown one gives kind 0
// there.
OpenChild OpenChild::by_kind(int kind_char, const char *code)
{
    OpenChild r = make(OpenMessage::ByKind, code, nullptr);
    r.kind = kind_char;
    return r;
}

// The request carries the code alone, with no list row. Link 5 has no record here and gives none,
// like any other unlisted number.
std::optional<OpenChild> grid_link_request(int link, const char *code)
{
    switch (link) {
    case 1: return OpenChild::horse(code);
    case 2: return OpenChild::sire(code);
    case 3: return OpenChild::jockey(code);
    case 4: return OpenChild::stable(code);
    case 6: return OpenChild::race(code);
    default: return std::nullopt;
    }
}

// The characters do not follow the message numbers: '4' is Race and '5' Denma, while Denma has the
// lower number. A table is needed, not arithmetic.
std::optional<OpenMessage> message_of_kind_char(int kind_char)
{
    switch (kind_char) {
    case '0': return OpenMessage::Horse;
    case '1': return OpenMessage::Sire;
    case '2': return OpenMessage::Jockey;
    case '3': return OpenMessage::Stable;
    case '4': return OpenMessage::Race;
    case '5': return OpenMessage::Denma;
    default: return std::nullopt;
    }
}

int kind_of(const OpenChild &r)
{
    switch (r.message) {
    case OpenMessage::Horse: return kKindHorse;
    case OpenMessage::Sire: return kKindSire;
    case OpenMessage::Jockey: return kKindJockey;
    case OpenMessage::Stable: return kKindStable;
    case OpenMessage::Denma:
    case OpenMessage::SpDenma: return kKindDenma;
    case OpenMessage::Race: return kKindRace;
    case OpenMessage::TokuReg: return kKindTokuReg;
    case OpenMessage::DenmaTotal: return kKindDenmaTotal;
    case OpenMessage::ByKind: {
        std::optional<OpenMessage> m = message_of_kind_char(r.kind);
        // The recursion ends after one step, because message_of_kind_char never returns ByKind.
        // '4' becomes Race and so kKindRace.
        return m ? kind_of(make(*m, nullptr, nullptr)) : 0;
    }
    default: return 0;
    }
}

int code_length(int kind)
{
    switch (kind) {
    case kKindHorse:
    case kKindSire: return 7;
    case kKindJockey:
    case kKindStable: return 5;
    case kKindDenma:
    case kKindRace:
    case kKindTokuReg:
    case kKindDenmaTotal: return 12;
    default: return 0;
    }
}

bool valid_code(int kind, const char *code)
{
    const int n = code_length(kind);
    if (!code || n == 0)
        return false;
    // The length is tested first, so digits_at runs only when all n bytes are there. An
    // eight-digit horse code measures 8, not 7, and fails.
    return bounded_length(code, n) == static_cast<std::size_t>(n) && qv::digits_at(code, n);
}

std::optional<YosouRequest> parse_yosou(const char *text)
{
    if (!text)
        return std::nullopt;
    const std::size_t n = bounded_length(text, 17);
    // Bytes 0 to 11 hold the race code, byte 12 the source and bytes 13 to 16 the theory, if
    // given. The bound of 17 makes any longer text measure 18, which is refused.
    if ((n != 13 && n != 17) || !qv::digits_at(text, 12))
        return std::nullopt;
    YosouRequest r;
    r.race_code.assign(text, 12);
    r.source = text[12];
    if (n == 13) {
        r.ask_theory = true;
        return r;
    }
    if (!qv::digits_at(text + 13, 4))
        return std::nullopt;
    // Leading zeros are allowed, so "0120" gives theory 120; ask_theory stays false.
    r.theory = qv::to_int(std::string_view(text + 13, 4));
    return r;
}

std::optional<IndexRequest> parse_index(const char *text)
{
    // The length test comes before the byte tests, so a short text is refused before anything past
    // its end is read.
    if (!text || bounded_length(text, 13) != 13 || text[0] < '0' || text[0] > '2' || !qv::digits_at(text + 1, 12))
        return std::nullopt;
    return IndexRequest{text[0] - '0', std::string(text + 1, 12)};
}

// Copies exactly 12 bytes without looking for a terminator, so a record must be at least that
// long; null gives an empty key.
std::string tokureg_key(const char *record) { return record ? std::string(record, 12) : std::string(); }

} // namespace qv::desk
