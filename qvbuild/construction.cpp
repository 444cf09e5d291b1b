// The theory construction dialog's logic: the race set, the data file, the
// single and automatic runs, the storing of theories and the closing
// question, over ConstructHost and the searcher.
#include "qvbuild/construction.h"

#include "qvbuild/build_texts.h"

#include "qvmodel/theory/ZTheory.h"
#include "qvutil/qvutil.h"

#include <filesystem>

namespace qv::build {

namespace {

// The searcher's callback is a plain function: it reaches the dialog that
// runs through this pointer, set at the start of every run (one running
// dialog per process).
Construction *g_running = nullptr;

// Without a running dialog the answer is 0, the same value progress gives to stop the search.
int callback(int pos, int total, const char *text, int generation, double hitrate, double recoveryrate)
{
    return g_running ? g_running->progress(pos, total, text, generation, hitrate, recoveryrate) : 0;
}

// The controls a run disables and restores, in the table's order.
constexpr int kTable[] = {kIdSelect, kIdLoad,  kIdSaveInfo,      kIdExec,     kIdAuto,      kIdSaveTheory, kIdOption,
                          kIdItems,  kIdClose, kIdRecoveryLimit, kIdHitLimit, kIdLoopLimit, kIdSlider};

// A round of an automatic run that took less than kShortRound seconds is followed by a pause of
// kShortRoundPauseMs.
constexpr double kShortRound = 2.0;
constexpr int kShortRoundPauseMs = 1500;

// Paths are the system's (UTF-8); the log is CP932.
std::string file_name_of(const std::string &path)
{
    return qv::utf8_to_cp932(std::filesystem::path(path).filename().string());
}

} // namespace

Construction::Construction(ConstructHost &host, std::unique_ptr<ZTheoryMaker> searcher, ConstructSettings settings)
    : host_(host), searcher_(std::move(searcher)), settings_(std::move(settings))
{}

// Another dialog may be the running one, so the pointer is cleared only when it is this one's.
Construction::~Construction()
{
    if (g_running == this)
        g_running = nullptr;
}

void Construction::set_rebuild(int code, std::string title)
{
    rebuild_ = true;
    code_ = code;
    title_ = std::move(title);
}

// The source is kept here as well because change_ratio draws the slider position from it.
void Construction::set_random(ZTheoryMaker::Random random)
{
    random_ = std::move(random);
    searcher_->setrandom(random_);
}

void Construction::start()
{
    unsaved_ = false;
    loaded_ = false;
    ratio_ = 100;
    host_.set_slider(ratio_);
    host_.set_ratio_labels(ratio_labels(ratio_));
    log_.clear();
    host_.set_log(log_);
    host_.set_progress(0);
    // There is nothing to search or store until races are chosen or a data file is loaded.
    for (int id : {kIdSaveInfo, kIdExec, kIdSaveTheory, kIdAuto})
        host_.set_enabled(id, false);
    host_.set_visible(kIdAbort, false);
    if (rebuild_) {
        host_.set_visible(kIdAuto, false);
        host_.set_visible(kIdItems, false);
    }
}

void Construction::add(std::string line)
{
    log_.add(std::move(line));
    host_.set_log(log_);
}

void Construction::select_races()
{
    std::string codes;
    int count = 0;
    if (!host_.select_races(codes, count))
        return;
    // An empty choice differs from a cancelled one: it disables the runs, while the codes chosen
    // earlier stay in codes_.
    if (count < 1) {
        for (int id : {kIdExec, kIdItems, kIdAuto})
            host_.set_enabled(id, false);
        return;
    }
    // Each code takes 12 bytes, so 3 races keep the first 36 bytes and anything behind them is
    // dropped.
    codes_ = codes.substr(0, static_cast<std::size_t>(count) * 12);
    count_ = count;
    add(BuildTexts::races_chosen(count));
    // The ranking is put off: exec sees this flag, hands the codes to the searcher and ranks them
    // before searching. Until then the searcher doesn't match the choice, so saving the data is
    // disabled too.
    races_changed_ = true;
    loaded_ = false;
    for (int id : {kIdExec, kIdItems, kIdAuto})
        host_.set_enabled(id, true);
    host_.set_enabled(kIdSaveInfo, false);
}

void Construction::load_info()
{
    std::string path;
    if (!host_.open_path(path))
        return;
    host_.wait_cursor(true);
    bool ok = searcher_->load(path.c_str());
    host_.wait_cursor(false);
    if (!ok) {
        host_.message(BuildTexts::load_failed(), ConstructHost::Icon::exclamation);
        return;
    }
    // The loaded data replaces a pending choice of races. With the flag cleared exec skips setrace
    // and calc, which would overwrite it, and loaded_ lets exec run even when count_ is 0.
    races_changed_ = false;
    loaded_ = true;
    add(BuildTexts::info_loaded(file_name_of(path)));
    host_.set_enabled(kIdSaveInfo, false);
    for (int id : {kIdExec, kIdItems, kIdAuto})
        host_.set_enabled(id, true);
}

void Construction::save_info()
{
    // The chosen races have not been through a search yet, so the searcher's data would not be
    // theirs.
    if (races_changed_)
        return;
    std::string path;
    if (!host_.save_path(path))
        return;
    host_.wait_cursor(true);
    bool ok = searcher_->save(path.c_str());
    host_.wait_cursor(false);
    if (!ok) {
        host_.message(BuildTexts::save_failed(), ConstructHost::Icon::exclamation);
        return;
    }
    add(BuildTexts::info_saved(file_name_of(path)));
}

// The states are noted before disabling so that restore_all brings back a button that was already
// off as off. The abort button isn't in kTable and stays usable during the run.
void Construction::disable_all()
{
    states_.clear();
    for (int id : kTable) {
        states_.emplace_back(id, host_.enabled(id));
        host_.set_enabled(id, false);
    }
}

void Construction::restore_all()
{
    for (const auto &[id, on] : states_)
        host_.set_enabled(id, on);
}

void Construction::show_ratio(int position)
{
    ratio_ = position;
    host_.set_slider(position);
    host_.set_ratio_labels(ratio_labels(position));
}

void Construction::slider_moved()
{
    // The exchange works on copies, so a refused value leaves the settings and the ratio
    // untouched.
    Limits limits = settings_.limits;
    int ratio = ratio_;
    if (!host_.exchange(limits, ratio))
        return;
    settings_.limits = limits;
    ratio_ = ratio;
    host_.set_ratio_labels(ratio_labels(ratio_));
}

// Called before each round of an automatic run. Mode 0 draws a random position, or uses 0 as the
// draw without a source; mode 1 uses the current position and then advances it for the next round;
// other modes keep the weights of the slider.
void Construction::change_ratio(Weights &weights)
{
    switch (settings_.automatic.ratio_mode) {
    case 0:
        show_ratio(random_position(random_ ? random_() : 0));
        weights = weights_of(ratio_);
        break;
    case 1:
        show_ratio(linear_);
        weights = weights_of(ratio_);
        linear_ = next_linear_position(linear_, linear_step(settings_.automatic));
        break;
    default: break;
    }
}

// The searcher calls this in two ways: with a text for each race while ranking, and without one
// after a generation. Returning 0 stops it.
int Construction::progress(int pos, int total, const char *text, int generation, double hitrate, double recoveryrate)
{
    int result = 1;
    if (text) {
        // A text with both numbers 0 is only logged and leaves the bar where it is.
        if (pos != 0 || total != 0)
            host_.set_progress(progress_percent(pos, total));
        add(race_line(text, pos, total));
    } else {
        // The rates of the latest generation are kept because save_round judges and titles the
        // theory by them after the search.
        hitrate_ = hitrate;
        recoveryrate_ = recoveryrate;
        add(generation_line(generation, hitrate, recoveryrate));
        // Reaching a limit ends this search alone. abort_ stays false, so an automatic run goes on
        // to its next round.
        if (limits_reached(settings_.limits, generation, hitrate, recoveryrate))
            result = 0;
    }
    // The abort button is handled inside pump, so abort_ is read after it; read before, a click
    // would count only at the next call.
    host_.pump();
    if (abort_)
        result = 0;
    return result;
}

// False means nothing was stored, whether the round fell short, gave no theory or the store
// failed. The automatic run goes on in each case.
bool Construction::save_round()
{
    const AutoSettings &a = settings_.automatic;
    if (!round_saves(a, settings_.limits, hitrate_, recoveryrate_))
        return false;
    ZTheory theory;
    if (!searcher_->gettheory(&theory))
        return false;
    theory.setcode(-1);
    // saved_ rises only after a successful store, so a failed one leaves its number to the next
    // theory.
    theory.settitle(auto_title(a.name, saved_ + 1, hitrate_, recoveryrate_).c_str());
    if (host_.store_theory(theory) < 0) {
        add(std::string(BuildTexts::store_failed()));
        return false;
    }
    ++saved_;
    unsaved_ = false;
    // When the run ends by the number of theories, the bar shows those stored rather than the
    // rounds.
    if (a.end_mode == 1)
        host_.set_progress(progress_percent(saved_, a.theories));
    return true;
}

// Serves the single run and, with auto_ set by auto_run, the automatic one. Every way out clears
// auto_, or the next single run would repeat as an automatic one.
void Construction::exec()
{
    Limits limits = settings_.limits;
    int ratio = ratio_;
    if (!host_.exchange(limits, ratio) || (count_ < 1 && !loaded_)) {
        auto_ = false;
        return;
    }
    settings_.limits = limits;
    ratio_ = ratio;

    disable_all();
    abort_ = false;
    unsaved_ = false;
    host_.set_progress(0);
    Weights weights = weights_of(ratio_);
    int bettype = 0;
    ZTheoryOption patterns[5] = {};
    host_.bet_options(bettype, patterns);

    // Must be set before the searcher can call back, since callback finds the dialog through it.
    g_running = this;
    running_ = true;
    host_.set_visible(kIdAbort, true);
    if (races_changed_)
        searcher_->setrace(count_, codes_.data());
    // Set before calc so that the ranking also shows its progress and can be aborted.
    searcher_->setcallback(&callback);
    if (races_changed_) {
        add(std::string(BuildTexts::ranking()));
        searcher_->calc();
    }
    host_.set_progress(0);
    // Detaches the callback before clearing g_running, and serves both the aborted ranking and the
    // normal end.
    auto finish = [&] {
        searcher_->setcallback(nullptr);
        restore_all();
        host_.set_visible(kIdAbort, false);
        running_ = false;
        g_running = nullptr;
    };
    // races_changed_ is still true here, so the next run ranks the races again instead of
    // searching a partial ranking.
    if (abort_) {
        add(std::string(BuildTexts::aborted()));
        finish();
        auto_ = false;
        return;
    }

    rounds_ = 0;
    saved_ = 0;
    linear_ = 0;
    searcher_->setnoitem(reinterpret_cast<const char *>(settings_.no_item.data()));
    // A single run leaves after one pass. An automatic run repeats until it is aborted or
    // run_complete says that the rounds or stored theories suffice.
    for (;;) {
        if (auto_)
            change_ratio(weights);
        searcher_->setparam(bettype, patterns, weights.hit, weights.recovery);
        add(std::string(BuildTexts::searching()));
        unsaved_ = true;
        double began = host_.now();
        searcher_->exec();
        double took = host_.now() - began;
        // An abort turns the automatic run into a single one: the loop ends below without
        // save_round, and the theory found so far is offered for storing by hand.
        if (abort_)
            auto_ = false;
        add(std::string(BuildTexts::finished()));
        races_changed_ = false;
        if (!auto_)
            break;
        if (save_round())
            add(std::string(BuildTexts::round_stored()));
        add("");
        ++rounds_;
        if (run_complete(settings_.automatic, rounds_, saved_))
            break;
        // A round of 1.2 seconds is followed by 1.5 seconds of pause; one of 2 seconds or more by
        // none. The pause from the settings, in seconds, comes on top.
        if (auto_ && took < kShortRound)
            host_.sleep_ms(kShortRoundPauseMs);
        if (settings_.automatic.sleep > 0) {
            host_.pump();
            host_.sleep_ms(settings_.automatic.sleep * 1000);
        }
    }
    if (saved_ > 0)
        add(BuildTexts::run_stored(saved_));
    finish();
    // Comes after finish, because restore_all would put back the state from before the run. Data
    // that came from a file isn't offered for saving again.
    host_.set_enabled(kIdSaveInfo, !loaded_);
    if (!auto_) {
        ZTheory theory;
        // A search that gave no theory leaves nothing to store and no closing question.
        unsaved_ = searcher_->gettheory(&theory);
        host_.set_enabled(kIdSaveTheory, unsaved_);
    }
    host_.set_progress(0);
    auto_ = false;
}

void Construction::save_theory()
{
    ZTheory theory;
    if (!searcher_->gettheory(&theory))
        return;
    // A rebuilt theory keeps its code and title, so no name is asked; a new one gets code -1,
    // which adds it, and its name cut to kNameBytes.
    if (rebuild_) {
        theory.setcode(code_);
        theory.settitle(title_.c_str());
    } else {
        std::string name;
        if (!host_.theory_name(name) || name.empty())
            return;
        theory.setcode(-1);
        theory.settitle(qv::cp932_cut(name, kNameBytes).c_str());
    }
    if (host_.store_theory(theory) < 0) {
        // unsaved_ stays as it was, so the closing question still guards the theory after a failed
        // store.
        host_.message(BuildTexts::store_failed(), ConstructHost::Icon::exclamation);
        return;
    }
    host_.message(BuildTexts::stored(), ConstructHost::Icon::information);
    unsaved_ = false;
}

void Construction::select_items()
{
    NoItems copy = settings_.no_item;
    if (host_.choose_items(copy))
        settings_.no_item = copy;
}

void Construction::auto_run()
{
    // The dialog edits a copy, so Cancel changes no setting and starts no run.
    AutoSettings copy = settings_.automatic;
    if (!host_.choose_auto(copy))
        return;
    settings_.automatic = copy;
    auto_ = true;
    exec();
}

bool Construction::may_close()
{
    if (!unsaved_)
        return true;
    return host_.ask_yes_no(BuildTexts::close_question());
}

} // namespace qv::build
