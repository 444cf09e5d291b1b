// The batch prediction dialog's logic: the lists, the applied races, the
// control states, the run, the builders, printing, the mail and saving.
#include "qvbatch/batch_model.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvbatch/batch_texts.h"
#include "qvdial/qvdial.h"
#include "qvmail/qvmail.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvoption/qvoption.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace qv::batch {

namespace {
using rd = qv::base::rec::racedrec;
using rl = qv::base::rec::racelistrec;

// Copies raw bytes, so m_ExMark must hold at least sizeof t.marks bytes.
MarkTable marks_of(const COptionProperty &options)
{
    MarkTable t;
    std::memcpy(t.marks, options.m_ExMark, sizeof t.marks);
    return t;
}

// A field filled to its last byte has no terminator; strnlen stops at the array's size, so nothing
// beyond it is read.
std::string text_of(const char *field, std::size_t size) { return std::string(field, strnlen(field, size)); }
} // namespace

// The label and bar ids (1014, 1015, 1016, 1024) are left out, so switching the table off never
// touches them.
const std::vector<int> &control_table()
{
    static const std::vector<int> ids = {1000, 1003, 1004, 1021, 1006, 1028, 1023, 1007, 1025,
                                         1026, 1008, 1013, 1019, 1018, 1012, 1020, 1,    2};
    return ids;
}

BatchModel::BatchModel(ZHorseDB *db, CalculatorFactory calculators) : db_(db), calculators_(std::move(calculators))
{
    // An empty std::function would throw when exec_one calls it, so the default is put in here.
    if (!calculators_)
        calculators_ = [](ZHorseDB *d) { return std::make_unique<ZCalcTheory>(d); };
    for (int id : control_table())
        enabled_[id] = true;
    // Runs after the loop that turns everything on; these buttons need applied rows or results,
    // and neither exists yet.
    for (int id : {kRunButton, kDeleteButton, kDeleteAllButton, kViewButton, kSendButton, kPrintButton})
        enabled_[id] = false;
}

bool BatchModel::open()
{
    // Newest year first, so index 0 is the latest. The y > 0 test keeps the list empty when the
    // last year comes back as 0.
    for (int y = get_last_year_den(); y >= get_1st_year_den() && y > 0; --y)
        years_.push_back(y);
    theories_ = std::make_unique<ZTheories>(db_);
    if (theories_->search() <= 0 || theories_->gettheorycount() <= 0)
        return false;
    select_year(0);
    return true;
}

std::vector<std::string> BatchModel::theory_names() const
{
    std::vector<std::string> names;
    for (int i = 0; theories_ && i < theories_->gettheorycount(); ++i)
        if (ZTheory *t = theories_->gettheory(i))
            names.push_back(t->getname());
    return names;
}

// Selection cascades: a year loads its days and picks day 0, which loads its courses and picks
// course 0, which loads the races. The index is stored unchecked; the loaders test it and leave
// their lists empty when it is out of range.
void BatchModel::select_year(int index)
{
    year_ = index;
    load_days();
    select_day(0);
}

void BatchModel::select_day(int index)
{
    day_ = index;
    load_courses();
    select_course(0);
}

void BatchModel::select_course(int index)
{
    course_ = index;
    load_races();
}

void BatchModel::load_days()
{
    days_.reset();
    day_texts_.clear();
    if (year_ < 0 || year_ >= static_cast<int>(years_.size()))
        return;
    days_.reset(get_denmalist2date_ex(qv::format("%d", years_[year_]).c_str(), 0));
    qv::Records<const rl> days(days_);
    // Walks the records backwards, so list row 0 is the last record. load_courses has to undo this
    // same reversal.
    for (int i = days.size() - 1; i >= 0; --i) {
        int date = days[i].number(rl::RDATE);
        // Takes the last four digits as month and day: 20240512 gives 5 and 12.
        day_texts_.push_back(make_date_string(date / 100 % 100, date % 100));
    }
}

void BatchModel::load_courses()
{
    course_codes_.clear();
    course_names_.clear();
    qv::Records<const rl> days(days_);
    // Maps the list row back to its record: with 10 days, row 0 is record 9 and row 9 is record 0.
    // Row 10 gives -1 and row -1 gives 10, and both are refused below.
    int record = days.size() - 1 - day_;
    if (record < 0 || record >= days.size())
        return;
    qv::ConstRecord day = days[record];
    for (qv::Field slot : rl::kGroup) {
        std::string_view code = day.bytes(slot).substr(0, 2);
        // The first blank slot ends the list; later slots are not looked at.
        if (code[0] == '\0' || code[0] == ' ' || code[1] == ' ')
            break;
        char name[64] = {};
        if (get_ccode2val(5, std::string(code).c_str(), name, sizeof name) != 0 || name[0] == '\0')
            break;
        // Pushed together with the name, so one index serves both vectors. load_races adds "00" to
        // these ten bytes to make a key of 12 characters.
        course_codes_.push_back(std::string(day.bytes(slot).substr(0, 10)));
        course_names_.push_back(name);
    }
}

void BatchModel::load_races()
{
    cards_.reset();
    race_rows_.clear();
    heading_.clear();
    if (course_ < 0 || course_ >= static_cast<int>(course_codes_.size()))
        return;
    cards_.reset(get_denma2kcode((course_codes_[course_] + "00").c_str()));
    qv::Records<const rd> cards(cards_);
    // One row per card in the same order: apply uses the same index for the card and for its row.
    for (qv::ConstRecord card : cards)
        race_rows_.push_back(race_row(card));
    if (!cards.empty()) {
        heading_ = meeting_heading(cards[0]);
        enabled_[kApplyButton] = true;
    }
}

std::string BatchModel::race_code(int race) const
{
    qv::Records<const rd> cards(cards_);
    return race >= 0 && race < cards.size() ? std::string(cards[race].bytes(rd::RACECD)) : std::string();
}

void BatchModel::apply(const std::vector<int> &races, int theory, int bettype)
{
    qv::Records<const rd> cards(cards_);
    ZTheory *t = theories_ ? theories_->gettheory(theory) : nullptr;
    if (races.empty() || !t || bettype < 0 || bettype >= kBetTypes)
        return;
    for (int i : races) {
        // A bad index is skipped and the remaining races are still applied.
        if (i < 0 || i >= cards.size() || i >= static_cast<int>(race_rows_.size()))
            continue;
        AppliedRow row{};
        // Exactly 12 bytes with no terminator of their own, which is why exec_one builds its
        // string with an explicit length.
        std::memcpy(row.race.racecode, cards[i].at(rd::RACECD), 12);
        row.race.theory = theory;
        // The stored bet type depends on the number of runners and may differ from the one chosen.
        // The letter is taken from the stored type, so the list shows what the run will use.
        row.race.bettype = applied_bettype(bettype, race_rows_[i].runner_count);
        row.letter = BatchTexts::bet_letter(row.race.bettype);
        row.race_text = applied_race_text(cards[i], race_rows_[i].name);
        row.theory_name = t->getname();
        // There is no check for duplicates: applying a race twice gives two rows, and later two
        // results.
        applied_.push_back(std::move(row));
    }
    enabled_[kRunButton] = enabled_[kDeleteAllButton] = !applied_.empty();
}

int BatchModel::remove(std::vector<int> rows)
{
    // Sorting and dropping repeats matters, because erasing the same index twice would also remove
    // the row that moved into its place.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](int r) { return r < 0 || r >= static_cast<int>(applied_.size()); }),
               rows.end());
    if (rows.empty())
        return applied_.empty() ? -1 : 0;
    int top = rows.front();
    // Erases from the highest index down, so the smaller indices still waiting stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        applied_.erase(applied_.begin() + *it);
    if (applied_.empty()) {
        enabled_[kRunButton] = enabled_[kDeleteAllButton] = enabled_[kDeleteButton] = false;
        return -1;
    }
    enabled_[kDeleteButton] = true;
    // Selects the row above the first one removed: taking rows 2 and 3 out of 5 returns 1, and
    // taking row 0 returns 0.
    return std::min(std::max(top - 1, 0), static_cast<int>(applied_.size()) - 1);
}

void BatchModel::remove_all()
{
    // Only the applied rows go; the results, the result text and the paper records of the last run
    // stay.
    applied_.clear();
    enabled_[kRunButton] = enabled_[kDeleteAllButton] = enabled_[kDeleteButton] = false;
}

void BatchModel::race_selection(bool any) { enabled_[kApplyButton] = enabled_[kDeselectButton] = any; }
void BatchModel::applied_selection(bool any) { enabled_[kDeleteButton] = any; }

bool BatchModel::enabled(int id) const
{
    auto it = enabled_.find(id);
    // An id without an entry, such as the count label, counts as enabled.
    return it == enabled_.end() || it->second;
}

void BatchModel::set_enabled(int id, bool on) { enabled_[id] = on; }

// Returns 0 on success and a different negative number for each step that fails; run only tests
// for non-zero.
int BatchModel::exec_one(const AppliedRace &race, BatchResult &out)
{
    ZTheory *theory = theories_ ? theories_->gettheory(race.theory) : nullptr;
    if (!theory)
        return -1;
    // A fresh calculator for each race, destroyed on return. The result pointer obtained from it
    // must not outlive this call, so the values are copied into out.
    std::unique_ptr<ZCalcTheory> calc = calculators_(db_);
    if (!calc)
        return -2;
    if (calc->exec(theory, std::string(race.racecode, 12), 1, 0, nullptr, false) != 0)
        return -3;
    COptionProperty options(nullptr);
    calc->setkaime(race.bettype, options.m_KaimeNewt);
    const ZTheoryResult *r = calc->getresult();
    // Clamped to the array's size, so the loop below cannot read past kBets entries; slots beyond
    // the count become 0.
    out.count = std::clamp(r->kaimecount, 0, BatchResult::kBets);
    for (int i = 0; i < BatchResult::kBets; ++i)
        out.bets[i] = i < out.count ? r->kaime[i] : 0;
    for (int j = 0; j < BatchResult::kRanks; ++j)
        out.ranks[j] = j < r->horsecount ? r->scorerank[j] : 0;
    out.bettype = race.bettype;
    return 0;
}

bool BatchModel::run(BatchUi &ui)
{
    int n = static_cast<int>(applied_.size());
    if (n == 0)
        return false;
    results_.clear();
    try {
        // All results are allocated before any race is calculated, so a shortage of memory shows
        // up before the controls are touched, and the references taken in the loop stay valid.
        results_.assign(static_cast<std::size_t>(n), BatchResult{});
    } catch (const std::bad_alloc &) {
        ui.message({}, BatchTexts::no_memory());
        return false;
    }
    // Snapshot of the control states before all are switched off; both the failure and the success
    // exit put it back.
    std::map<int, bool> saved = enabled_;
    for (int id : control_table())
        enabled_[id] = false;
    ui.show_progress(true, true);
    ui.progress({}, 0);
    for (int i = 0; i < n; ++i) {
        const AppliedRow &row = applied_[i];
        BatchResult &r = results_[i];
        // Reported before the race is calculated: with 3 races the bar shows 33, 66 and 100, so it
        // stands at 100 while the last one runs.
        ui.progress(BatchTexts::progress_text(row.race_text, row.theory_name), (i + 1) * 100 / n);
        std::memcpy(r.racecode, row.race.racecode, 12);
        r.theory = row.race.theory;
        qv::cp932_copy(r.racetext, sizeof r.racetext, row.race_text);
        qv::cp932_copy(r.theoryname, sizeof r.theoryname, row.theory_name);
        // One failed race discards the results of all. The three result buttons are switched off
        // after the snapshot is restored, since it may hold them as on from an earlier run.
        if (exec_one(row.race, r) != 0) {
            ui.message({}, BatchTexts::run_failed());
            results_.clear();
            ui.show_progress(false, false);
            enabled_ = saved;
            enabled_[kSendButton] = enabled_[kViewButton] = enabled_[kPrintButton] = false;
            return false;
        }
    }
    COptionProperty options(nullptr);
    if (options.m_UseResDetail)
        make_result_string_ex();
    else
        make_result_string();
    make_paper_records();
    ui.show_progress(false, false);
    enabled_ = saved;
    // Must follow the restore, which would otherwise overwrite these states.
    restore_after(options.m_OpMail.SMTPSERVER[0] != '\0');
    // Comes last because send_mail takes its own snapshot of the controls, which must not be the
    // all-disabled one. A mail failure does not change the return value.
    if (options.m_OpMail.ENDOFSEND)
        send_mail(ui);
    return true;
}

void BatchModel::restore_after(bool server_set)
{
    enabled_[kViewButton] = enabled_[kPrintButton] = true;
    enabled_[kSendButton] = server_set;
}

void BatchModel::make_result_string()
{
    // Without results the previous text is kept, not cleared.
    if (!results_.empty())
        result_text_ = make_plain_text(results_);
}

void BatchModel::make_result_string_ex()
{
    if (results_.empty())
        return;
    COptionProperty options(nullptr);
    result_text_ = make_detailed_text(results_, marks_of(options));
}

void BatchModel::make_paper_records()
{
    if (results_.empty())
        return;
    COptionProperty options(nullptr);
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function.
    paper_ = qv::batch::make_paper_records(results_, marks_of(options));
}

void BatchModel::error_message(BatchUi &ui, unsigned long code, bool network)
{
    ui.message(network ? BatchTexts::program_name() : BatchTexts::mail_caption(),
               BatchTexts::error_text(code, network));
}

void BatchModel::send_mail(BatchUi &ui)
{
    COptionProperty options(nullptr);
    const _tagOPMAILREC &mail = options.m_OpMail;
    std::string server = text_of(mail.SMTPSERVER, sizeof mail.SMTPSERVER);
    std::string to = text_of(mail.MAILADDR, sizeof mail.MAILADDR);
    std::string from = text_of(mail.FROM, sizeof mail.FROM);
    // Both address checks return before any control is disabled, so they have nothing to restore.
    if (server.empty()) {
        ui.message({}, BatchTexts::no_server());
        return;
    }
    if (to.empty()) {
        ui.message({}, BatchTexts::no_address());
        return;
    }
    MAILHEADERREC header;
    // Zeroed so that the subject is an empty string when ADDSUBJECT is off.
    std::memset(&header, 0, sizeof header);
    if (mail.ADDSUBJECT)
        qv::cp932_copy(header.szSubject, sizeof header.szSubject, BatchTexts::subject(qv::today()));
    std::map<int, bool> saved = enabled_;
    for (int id : control_table())
        enabled_[id] = false;
    ui.show_progress(true, false);
    // Each exit from here on must call this, or the controls stay disabled. It passes true because
    // an empty server has already been turned away.
    auto finish = [&] {
        ui.show_progress(false, false);
        enabled_ = saved;
        restore_after(true);
    };
    if (mail.SBEFDIAL) {
        ui.progress(BatchTexts::dialling(), 0);
        if (!QV_ConnectNetwork(text_of(mail.DUPNAME, sizeof mail.DUPNAME).c_str(), nullptr)) {
            error_message(ui, static_cast<unsigned long>(QV_GetLastError()), true);
            finish();
            return;
        }
    }
    ui.progress(BatchTexts::sending(), 0);
    // A non-zero SPLITBYTE picks the call that takes the split size.
    int sent = mail.SPLITBYTE != 0
                   ? Mail_SendMail_ex(server.c_str(), from.c_str(), to.c_str(), &header, result_text_.c_str(),
                                      mail.SPLITBYTE, nullptr)
                   : Mail_SendMail(server.c_str(), from.c_str(), to.c_str(), &header, result_text_.c_str(), nullptr);
    if (!sent) {
        error_message(ui, static_cast<unsigned long>(Mail_GetLastError()), false);
        make_result_string();
        finish();
        return;
    }
    // Hangs up only a connection dialled above, and only when the option asks for it. The mail has
    // already gone by then, so a failure here shows a message and still ends normally.
    if (mail.SBEFDIAL && mail.SAFDCONNECT) {
        ui.progress(BatchTexts::hanging_up(), 0);
        if (!QV_DisconnectNetwork(0)) {
            error_message(ui, static_cast<unsigned long>(QV_GetLastError()), true);
            make_result_string();
        }
    }
    finish();
}

void BatchModel::options_closed()
{
    COptionProperty options(nullptr);
    // results_ is empty before the first run and after a failed one, so the send button stays off
    // then even with an address set.
    enabled_[kSendButton] = options.m_OpMail.MAILADDR[0] != '\0' && !results_.empty();
}

int BatchModel::print(QWidget *owner)
{
    if (paper_.empty())
        return 0;
    COptionProperty options(nullptr);
    // The layout settings go to the library ahead of the print call, which does not take them as
    // arguments.
    set_race_interval(options.m_Interval);
    set_color_mode(options.m_ColorMode);
    set_bmargin(options.m_Margin);
    int n = static_cast<int>(paper_.size());
    switch (options.m_Direction) {
    case 0: return PrintMulutiPageHorseNewsWY(owner, n, paper_.data());
    case 1: return PrintMulutiPageHorseNewsWYTate(owner, n, paper_.data());
    default: return 0;
    }
}

std::string BatchModel::save_path(const std::string &path)
{
    // Only the last path component is tested: "a.b/result" becomes "a.b/result.txt", while "x.csv"
    // and an empty path come back unchanged.
    std::filesystem::path p(path);
    if (!path.empty() && !p.filename().has_extension())
        return path + ".txt";
    return path;
}

std::string BatchModel::save(const std::string &path) const
{
    std::string file = save_path(path);
    std::string native = qv::native_path(file);
    std::filesystem::path folder = std::filesystem::path(native).parent_path();
    std::error_code ec;
    // A bare file name has an empty folder and skips the directory test. The error_code overload
    // makes a failed lookup return false instead of throwing.
    if (native.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec)))
        return BatchTexts::create_failed(file);
    bool created = false;
    const std::string &text = result_text_;
    bool done = qv::write_file_atomic(native, [&](std::FILE *f) {
        // Set once the writer is called with an open file; this tells a write failure from a
        // create failure below.
        created = true;
        // Flushing here brings out errors on bytes still in the buffer, such as a full disk, while
        // they can still count as a failed write.
        return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    });
    if (!done)
        return created ? BatchTexts::write_failed(file) : BatchTexts::create_failed(file);
    return {};
}

} // namespace qv::batch
