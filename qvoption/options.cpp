// The options object: every option read into the members in a fixed order,
// and stored from them in a fixed order (the modal calls live in
// option_sheet.cpp).
#include "qvoption/qvoption.h"

#include "qvoption/bet_patterns.h"
#include "qvoption/option_pages.h"
#include "qvoption/option_store.h"

#include "qvutil/boundary.h"
#include "platform/secret_store.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

using namespace qv::option;

namespace {

// Five marks of two bytes and 46 blanks make 56 bytes. That holds only when the literal is
// compiled as CP932; in UTF-8 the marks alone would take 14 bytes and the assertion would stop the
// build.
const char kDefaultMarks[] = "◎○▲△×                                              ";
static_assert(sizeof kDefaultMarks - 1 == 56, "five marks and 46 blanks");
const char kDefaultHistory[] = "111111111111111111111101111111";
const char kDefaultResults[] = "11111111111111111111";
// 30 flags, so the array needs a 31st byte: GetHvOpt puts the terminator at index 30.
constexpr int kOptionBytes = 30;
constexpr int kResultBytes = 29; // and the terminator

// The position is the kind of search: GetSSYear and SetSSYear use it for m_SSYear, and SetSSYear
// also passes it to set_search_min_year.
const char *const kYearNames[4] = {"SSYHORSE", "SSYSIRE", "SSYJOCKEY", "SSYSTABLE"};

// The mail values in the order they are read and written.
struct MailText {
    const char *name;
    // The array length is part of the type, so a field that is not exactly 128 bytes long cannot
    // be entered in the table.
    char (_tagOPMAILREC::*field)[128];
};
constexpr MailText kMailTexts[] = {{"MAILADDR", &_tagOPMAILREC::MAILADDR},
                                   {"SMTPSERVER", &_tagOPMAILREC::SMTPSERVER},
                                   {"DUPNAME", &_tagOPMAILREC::DUPNAME},
                                   {"FROM", &_tagOPMAILREC::FROM}};
struct MailNumber {
    const char *name;
    std::int32_t _tagOPMAILREC::*field;
};
// GetOpMail and SetOpMail both loop over this table, so a row added here is read and written
// alike.
constexpr MailNumber kMailNumbers[] = {
    {"ADDSUBJECT", &_tagOPMAILREC::ADDSUBJECT}, {"ADDFROM", &_tagOPMAILREC::ADDFROM},
    {"SPLITBYTE", &_tagOPMAILREC::SPLITBYTE},   {"ENDOFSEND", &_tagOPMAILREC::ENDOFSEND},
    {"SBEFDIAL", &_tagOPMAILREC::SBEFDIAL},     {"SAFDCONNECT", &_tagOPMAILREC::SAFDCONNECT}};

// The newspaper values of the shared key.
struct PaperValue {
    const char *name;
    int COptionProperty::*member;
};
constexpr PaperValue kPaperValues[] = {{"Direction", &COptionProperty::m_Direction},
                                       {"ColorMode", &COptionProperty::m_ColorMode},
                                       {"Interval", &COptionProperty::m_Interval},
                                       {"Margin", &COptionProperty::m_Margin}};

// The name of the terminal password in the secret store: one per host, as
// the options are.
std::string password_name() { return host_key() + "\\OPTION\\PATPASS"; }

void wipe(std::string &secret)
{
    // The characters are overwritten before clear(), because afterwards the range from begin() to
    // end() is empty and nothing would be left to fill.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

// A reader or writer that runs out of memory stops there: a reader keeps the
// defaults it set first, a writer stores nothing further.
COptionProperty::COptionProperty(QWidget *parent) : parent_(parent)
{
    m_bMailMode = false;
    m_bKaimeMode = false;
    // Each reader runs in its own no_throw_void, so one that fails does not keep the later ones
    // from running.
    for (auto reader : {&COptionProperty::GetExMark, &COptionProperty::GetKaime, &COptionProperty::GetHvOpt,
                        &COptionProperty::GetPat, &COptionProperty::GetWu, &COptionProperty::GetDen,
                        &COptionProperty::GetUseDenYosou, &COptionProperty::GetOpMail, &COptionProperty::GetSSYear,
                        &COptionProperty::GetTsVal, &COptionProperty::GetRvOpt, &COptionProperty::GetQvpaperOpt})
        qv::no_throw_void([&] { (this->*reader)(); });
}

COptionProperty::~COptionProperty() { wipe(m_PatPass); }

void COptionProperty::RegOptionValue()
{
    // SetUseDenYosou is not in this list although its reader is in the constructor's: that value
    // is stored at once by SetUseDenYosouValue and not together with the sheet.
    for (auto writer :
         {&COptionProperty::SetExMark, &COptionProperty::SetKaime, &COptionProperty::SetHvOpt, &COptionProperty::SetPat,
          &COptionProperty::SetWu, &COptionProperty::SetDen, &COptionProperty::SetOpMail, &COptionProperty::SetSSYear,
          &COptionProperty::SetTsVal, &COptionProperty::SetRvOpt, &COptionProperty::SetQvpaperOpt})
        qv::no_throw_void([&] { (this->*writer)(); });
}

void COptionProperty::SetUseDenYosouValue(int value)
{
    // The member is set before the store is tried, so the object holds the new value even when
    // writing fails.
    m_UseDenYosou = value;
    qv::no_throw_void([&] { SetUseDenYosou(); });
}

// ---- Prediction marks -------------------------------------------------------------

void COptionProperty::GetExMark()
{
    // Blanks, a line feed and a terminator are laid down first. The marks copied later cover at
    // most the first kMarkBytes bytes, so the ending stays in place.
    std::memset(m_ExMark, ' ', kMarkBytes);
    m_ExMark[kMarkBytes] = '\n';
    m_ExMark[kMarkBytes + 1] = 0;
    RegistryKey key;
    // Without the key the marks stay blank; the default marks apply only when the key opens but
    // has no EXMARK value.
    if (!key.open(kMarksKey))
        return;
    std::string marks = kDefaultMarks;
    key.query_string("EXMARK", marks);
    std::size_t n = qv::cp932_prefix(marks, kMarkBytes);
    std::memcpy(m_ExMark, marks.data(), n);
}

void COptionProperty::SetExMark()
{
    RegistryKey key;
    // The length is given explicitly, so the trailing blanks are passed on but not the line feed
    // and terminator behind them.
    if (key.open(kMarksKey))
        key.set_string("EXMARK", std::string_view(m_ExMark, kMarkBytes));
}

// ---- Bet patterns -------------------------------------------------------------------

void COptionProperty::GetKaime()
{
    // Both sets are filled with defaults first, and each is replaced only as a whole, so a stored
    // block of the wrong size never mixes with them.
    default_older(m_Kaime);
    for (int i = 0; i < 5; ++i)
        m_KaimeNewt[i] = default_pattern(i);
    HostProfile profile;
    std::int32_t older[21];
    if (profile.get_words("KAIME", older, 21))
        std::memcpy(m_Kaime, older, sizeof m_Kaime);
    std::int32_t stored[5 * 26];
    // The block goes through a local array because its stamp has to be checked before the members
    // are touched. One word decides for all five patterns: if it is not kStampValue, all five keep
    // their defaults.
    if (profile.get_words("KAIMENEWT", stored, 5 * 26) && stored[kStamp] == kStampValue)
        std::memcpy(m_KaimeNewt, stored, sizeof m_KaimeNewt);
}

void COptionProperty::SetKaime()
{
    HostProfile profile;
    std::int32_t older[21];
    // 21 words are 84 bytes, stored as 168 hex digits. GetKaime accepts exactly this size, so the
    // count must be the same in both methods.
    std::memcpy(older, m_Kaime, sizeof older);
    profile.set_words("KAIME", older, 21);
    std::int32_t words[5 * 26];
    std::memcpy(words, m_KaimeNewt, sizeof words);
    profile.set_words("KAIMENEWT", words, 5 * 26);
}

// ---- Display columns ----------------------------------------------------------------

void COptionProperty::GetHvOpt()
{
    std::memcpy(m_HvOption, kDefaultHistory, sizeof m_HvOption);
    std::string stored = HostProfile().get_text("HVOPTION", kDefaultHistory, kOptionBytes);
    // A shorter stored text keeps the defaults of the columns it lacks.
    std::memcpy(m_HvOption, stored.data(), stored.size());
    // Forced after the copy, so that a stored '1' cannot switch this column on; SetHvOpt does the
    // same before it stores.
    m_HvOption[kHiddenHistoryColumn] = '0';
    m_HvOption[kOptionBytes] = 0;
}

void COptionProperty::SetHvOpt()
{
    m_HvOption[kHiddenHistoryColumn] = '0';
    // strnlen stops at the terminator or after 30 bytes, whichever comes first.
    HostProfile().set_text("HVOPTION", std::string_view(m_HvOption, strnlen(m_HvOption, kOptionBytes)));
}

void COptionProperty::GetRvOpt()
{
    std::memset(m_RvOption, 0, sizeof m_RvOption);
    std::memcpy(m_RvOption, kDefaultResults, sizeof kDefaultResults - 1);
    std::string stored = HostProfile().get_text("RVOPTION", kDefaultResults, kResultBytes);
    // Cleared again, unlike in GetHvOpt: a shorter stored text replaces the defaults entirely.
    // With 5 flags stored, the bytes from index 5 on are zero and SetRvOpt writes 5 flags back.
    std::memset(m_RvOption, 0, sizeof m_RvOption);
    std::memcpy(m_RvOption, stored.data(), stored.size());
}

void COptionProperty::SetRvOpt()
{
    HostProfile().set_text("RVOPTION", std::string_view(m_RvOption, strnlen(m_RvOption, kResultBytes)));
}

// ---- Betting terminal ---------------------------------------------------------------

void COptionProperty::GetPat()
{
    m_PatPath.clear();
    m_PatUser.clear();
    // The old password is overwritten before a new one is looked up, so a second read without a
    // stored password ends with an empty one.
    wipe(m_PatPass);
    m_PatWait = 300;
    m_PatOpWait = 3000;
    m_PatLogin = m_PatGetE = m_PatV50 = 0;
    HostProfile profile;
    m_PatPath = profile.get_text("PATPATH", "", kPatPathBytes);
    m_PatWait = profile.get_int("PATWAIT", 300);
    m_PatOpWait = profile.get_int("PATOPWAIT", 3000);
    m_PatLogin = profile.get_int("PATLOGIN", 0);
    m_PatGetE = profile.get_int("PATGETE", 0);
    m_PatUser = profile.get_text("PATUSER", "", kPatUserBytes);
    if (std::optional<std::string> pass = secret_store().lookup(password_name())) {
        m_PatPass = qv::cp932_cut(*pass, kPatPassBytes);
        // The looked-up copy is overwritten as soon as the member has its cut version.
        wipe(*pass);
    }
    m_PatV50 = profile.get_int("PATV50", 0);
}

void COptionProperty::SetPat()
{
    HostProfile profile;
    profile.set_text("PATPATH", m_PatPath);
    // Automatic login needs program path, user and password. If one is empty the member itself is
    // reset, and this has to happen before PATLOGIN is written below.
    if (m_PatPath.empty() || m_PatUser.empty() || m_PatPass.empty())
        m_PatLogin = 0;
    profile.set_text("PATUSER", m_PatUser);
    // The password goes to the secret store; the profile never holds it.
    if (m_PatPass.empty())
        secret_store().remove(password_name());
    else
        secret_store().store(password_name(), m_PatPass);
    // Deletes a PATPASS value that the profile may still contain; GetPat does not read it.
    profile.remove("PATPASS");
    profile.set_int("PATWAIT", m_PatWait);
    profile.set_int("PATOPWAIT", m_PatOpWait);
    profile.set_int("PATLOGIN", m_PatLogin);
    profile.set_int("PATGETE", m_PatGetE);
    profile.set_int("PATV50", m_PatV50);
}

// ---- Single values ------------------------------------------------------------------

void COptionProperty::GetWu() { m_BuyB = HostProfile().get_int("BUYB", 0); }
void COptionProperty::SetWu() { HostProfile().set_int("BUYB", m_BuyB); }
void COptionProperty::GetDen() { m_Denma5 = HostProfile().get_int("DENMA5", 0); }
void COptionProperty::SetDen() { HostProfile().set_int("DENMA5", m_Denma5); }
void COptionProperty::GetUseDenYosou() { m_UseDenYosou = HostProfile().get_int("UDYOSOU", 0); }
void COptionProperty::SetUseDenYosou() { HostProfile().set_int("UDYOSOU", m_UseDenYosou); }

void COptionProperty::GetTsVal()
{
    HostProfile profile;
    m_TsCourse = profile.get_int("TSCOURSE", 0);
    m_TsExVs = profile.get_int("TSEXVS", 0);
}

void COptionProperty::SetTsVal()
{
    HostProfile profile;
    profile.set_int("TSCOURSE", m_TsCourse);
    profile.set_int("TSEXVS", m_TsExVs);
}

// ---- Mail ---------------------------------------------------------------------------

void COptionProperty::GetOpMail()
{
    // The whole record is zeroed, so the bytes behind a short text are zero too.
    std::memset(&m_OpMail, 0, sizeof m_OpMail);
    m_UseResDetail = 0;
    HostProfile profile;
    for (const MailText &t : kMailTexts)
        put_field_string(m_OpMail.*t.field, sizeof(m_OpMail.*t.field), profile.get_text(t.name, "", kMailFieldBytes));
    for (const MailNumber &n : kMailNumbers)
        m_OpMail.*n.field = profile.get_int(n.name, 0);
    m_UseResDetail = profile.get_int("USERESDETAIL", 0);
}

void COptionProperty::SetOpMail()
{
    HostProfile profile;
    for (const MailText &t : kMailTexts)
        profile.set_text(t.name, field_string(m_OpMail.*t.field, kMailFieldBytes));
    for (const MailNumber &n : kMailNumbers)
        profile.set_int(n.name, m_OpMail.*n.field);
    profile.set_int("USERESDETAIL", m_UseResDetail);
}

// ---- Search years -------------------------------------------------------------------

void COptionProperty::GetSSYear()
{
    HostProfile profile;
    int last = 0;
    for (int i = 0; i < 4; ++i) {
        m_SSYear[i] = profile.get_int(kYearNames[i], 0);
        // A stored 0 means "not set" and is replaced by the last year of the database. With 0,
        // 1995, 0, 0 stored and 2000 as the last year, the result is 2000, 1995, 2000, 2000 from a
        // single call, because last keeps the answer.
        if (m_SSYear[i] == 0) {
            // Without a database there is no last year: 0 stays.
            if (last == 0)
                last = std::max(get_last_year(), 0);
            m_SSYear[i] = last;
        }
    }
}

void COptionProperty::SetSSYear()
{
    HostProfile profile;
    for (int i = 0; i < 4; ++i)
        profile.set_int(kYearNames[i], m_SSYear[i]);
    // The years also take effect in the running program, after all four have been written to the
    // profile. A year that GetSSYear filled in is stored like a chosen one and no longer follows
    // the database.
    for (int i = 0; i < 4; ++i)
        set_search_min_year(i, m_SSYear[i]);
}

// ---- Newspaper ----------------------------------------------------------------------

void COptionProperty::GetQvpaperOpt()
{
    // These values stand both when the key does not open and when a single value is missing,
    // because query_dword then leaves its target alone.
    m_Direction = 0;
    m_ColorMode = 0;
    m_Interval = 60;
    m_Margin = 0;
    RegistryKey key;
    if (!key.open(kPaperKey))
        return;
    for (const PaperValue &v : kPaperValues)
        key.query_dword(v.name, this->*v.member);
}

void COptionProperty::SetQvpaperOpt()
{
    RegistryKey key;
    if (!key.open(kPaperKey))
        return;
    for (const PaperValue &v : kPaperValues)
        key.set_dword(v.name, this->*v.member);
}
