// The theory construction dialog's logic without widgets: the race set, the
// data file, a single run and an automatic run over the searcher, storing
// the theory, the items and the closing question. Everything the window
// does goes through ConstructHost, so that tests drive it with a recording
// host and a recording searcher. Compiled as CP932. Private to qvbuild and
// its tests.
#ifndef QVBUILD_CONSTRUCTION_H
#define QVBUILD_CONSTRUCTION_H

#include "qvbuild/run_rules.h"
#include "qvbuild/settings.h"
#include "qvmodel/theory/ZTheoryMaker.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZHorseDB;
class ZTheory;

namespace qv::build {

// The control ids of dialog 3011.
enum ControlId : int {
    kIdClose = 2,
    kIdRecoveryLimit = 1188,
    kIdHitLimit = 1189,
    kIdLoopLimit = 1190,
    kIdList = 1006,
    kIdSelect = 3000,
    kIdLoad = 3002,
    kIdSaveInfo = 3003,
    kIdExec = 3004,
    kIdSaveTheory = 3005,
    kIdSlider = 3006,
    kIdAbort = 3008,
    kIdHitShare = 3009,
    kIdRecoveryShare = 3010,
    kIdOption = 3011,
    kIdProgress = 3013,
    kIdAuto = 3014,
    kIdItems = 3022,
};

class ConstructHost {
public:
    enum class Icon { exclamation, information };
    virtual ~ConstructHost() = default;

    virtual void set_enabled(int id, bool on) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void set_visible(int id, bool on) = 0;
    virtual void set_progress(int percent) = 0;
    virtual void set_log(const RunLog &log) = 0;
    virtual void set_slider(int position) = 0;
    virtual void set_ratio_labels(const RatioLabels &labels) = 0;
    // The data exchange from the edits and the slider: false (after the
    // range message) when a value is out of range, and nothing changes.
    virtual bool exchange(Limits &limits, int &ratio) = 0;
    // Paints and handles pending input (the abort button among it).
    virtual void pump() = 0;
    virtual void sleep_ms(int ms) = 0;
    // Seconds on a clock that only goes forward.
    virtual double now() = 0;
    virtual void message(std::string_view text, Icon icon) = 0;
    // Yes or No, No the default.
    virtual bool ask_yes_no(std::string_view text) = 0;
    virtual void wait_cursor(bool on) = 0;

    // The race-group dialog: false when cancelled; else the codes (12 bytes
    // each, packed) and their count, which may be 0.
    virtual bool select_races(std::string &codes, int &count) = 0;
    virtual bool open_path(std::string &path) = 0;
    virtual bool save_path(std::string &path) = 0;
    // The name dialog: false when cancelled.
    virtual bool theory_name(std::string &name) = 0;
    // The items dialog over a copy of the flags: false when cancelled.
    virtual bool choose_items(NoItems &no_item) = 0;
    // The automatic-run dialog over a copy of the settings: false on Cancel.
    virtual bool choose_auto(AutoSettings &settings) = 0;
    // The options sheet in bet-pattern mode.
    virtual void edit_options() = 0;
    // The user's bet type and bet patterns as the options store them.
    virtual void bet_options(int &bettype, ZTheoryOption patterns[5]) = 0;
    // Stores a copy of the theory (code -1 adds it); its code, or -1.
    virtual int store_theory(ZTheory &theory) = 0;
};

class Construction {
public:
    // The searcher is the dialog's own; the random source serves the
    // searcher and the random ratio mode.
    Construction(ConstructHost &host, std::unique_ptr<ZTheoryMaker> searcher, ConstructSettings settings);
    ~Construction();
    Construction(const Construction &) = delete;
    Construction &operator=(const Construction &) = delete;

    // Rebuild of a stored theory: its code and title, kept when it is stored.
    void set_rebuild(int code, std::string title);
    // The random source of the search and of the random ratio mode (0 to
    // 32767); production seeds it from the clock at every run.
    void set_random(ZTheoryMaker::Random random);

    void start();
    void select_races();
    void load_info();
    void save_info();
    void exec();
    void abort() { abort_ = true; }
    void save_theory();
    void select_items();
    void options() { host_.edit_options(); }
    void auto_run();
    void slider_moved();
    // True when the dialog may close (the question answered Yes, or nothing
    // unsaved).
    bool may_close();

    const ConstructSettings &settings() const { return settings_; }
    bool rebuild() const { return rebuild_; }
    const RunLog &log() const { return log_; }
    bool unsaved() const { return unsaved_; }
    bool loaded() const { return loaded_; }
    bool running() const { return running_; }
    int ratio() const { return ratio_; }
    int theories_saved() const { return saved_; }
    ZTheoryMaker &searcher() { return *searcher_; }

    // The searcher's callback for the running construction.
    int progress(int pos, int total, const char *text, int generation, double hitrate, double recoveryrate);

private:
    void add(std::string line);
    void show_ratio(int position);
    void change_ratio(Weights &weights);
    bool save_round();
    void disable_all();
    void restore_all();

    ConstructHost &host_;
    std::unique_ptr<ZTheoryMaker> searcher_;
    ConstructSettings settings_;
    RunLog log_;
    ZTheoryMaker::Random random_;
    bool rebuild_ = false;
    int code_ = -1;
    std::string title_;
    int ratio_ = 100;
    double hitrate_ = 0, recoveryrate_ = 0;
    int saved_ = 0, rounds_ = 0, linear_ = 0;
    bool loaded_ = false, abort_ = false, races_changed_ = false, unsaved_ = false, auto_ = false;
    bool running_ = false;
    std::string codes_;
    int count_ = 0;
    std::vector<std::pair<int, bool>> states_;
};

} // namespace qv::build

#endif
