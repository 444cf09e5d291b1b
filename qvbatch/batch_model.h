// The batch prediction dialog without its widgets (private to qvbatch and its
// tests): the year, day, course and race lists, the applied races, the
// enabled state of the controls, the run of the per-race calculator over
// every applied race, the three result builders, printing, the mail with its
// optional dial-up, and saving the result text. The windows come in through
// BatchUi, so that the dialog shows Qt boxes and tests answer them.
#ifndef QVBATCH_BATCH_MODEL_H
#define QVBATCH_BATCH_MODEL_H

#include "qvbatch/batch_records.h"
#include "qvbatch/builders.h"
#include "qvbatch/race_rows.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvpaper/qvpaper.h"
#include "qvutil/qvutil.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZHorseDB;
class QWidget;

namespace qv::batch {

// Control ids of the dialog.
enum ControlId {
    kYearCombo = 1000,
    kTheoryCombo = 1003,
    kRaceList = 1004,
    kAppliedList = 1006,
    kApplyButton = 1007,
    kDeleteButton = 1008,
    kDeleteAllButton = 1013,
    kCountLabel = 1014,
    kProgressBar = 1015,
    kMessageLabel = 1016,
    kViewButton = 1018,
    kSendButton = 1019,
    kOptionButton = 1012,
    kPrintButton = 1020,
    kDateList = 1021,
    kCourseList = 1023,
    kHeadingLabel = 1024,
    kSelectAllButton = 1025,
    kDeselectButton = 1026,
    kBetList = 1028,
    kRunButton = 1,
    kEndButton = 2,
};

// What the model needs of the windows.
class BatchUi {
public:
    virtual ~BatchUi() = default;
    // A message box of the dialog; caption empty: the program's name.
    virtual void message(std::string_view caption, std::string_view text) = 0;
    // Shows (or hides) the message label and the progress bar.
    virtual void show_progress(bool label, bool bar) = 0;
    // The label's text and the bar's position, repainted at once: the run
    // processes no input, so this is how the user sees it advance.
    virtual void progress(std::string_view text, int percent) = 0;
};

// One row of the applied list.
struct AppliedRow {
    AppliedRace race;
    std::string letter;      // "券"
    std::string race_text;   // "レース"
    std::string theory_name; // "理論名"
};

class BatchModel {
public:
    using CalculatorFactory = std::function<std::unique_ptr<ZCalcTheory>(ZHorseDB *)>;

    // db: the host's open database object, borrowed. calculators: makes the
    // per-race calculator of each race (by default ZCalcTheory).
    explicit BatchModel(ZHorseDB *db, CalculatorFactory calculators = {});

    // Loads the theories and the years (and the first year's days, courses
    // and races). False when no theory is stored: the dialog then shows
    // BatchTexts::no_theory and ends with 0.
    bool open();

    // ---- Browsing ---------------------------------------------------------------------
    const std::vector<int> &years() const { return years_; }
    const std::vector<std::string> &days() const { return day_texts_; }
    const std::vector<std::string> &courses() const { return course_names_; }
    const std::vector<RaceRow> &races() const { return race_rows_; }
    const std::string &heading() const { return heading_; }
    // The race code of a row of the race list ("" outside it).
    std::string race_code(int race) const;
    std::vector<std::string> theory_names() const;
    void select_year(int index);
    void select_day(int index);
    void select_course(int index);
    int year_index() const { return year_; }
    int day_index() const { return day_; }
    int course_index() const { return course_; }

    // ---- Applying ---------------------------------------------------------------------
    // Applies the races (indices of the race list, in list order) with the
    // theory and the bet type; nothing without races, a theory or a bet type.
    void apply(const std::vector<int> &races, int theory, int bettype);
    const std::vector<AppliedRow> &applied() const { return applied_; }
    // Removes the rows (indices of the applied list); the row to select
    // afterwards, -1 when none remain.
    int remove(std::vector<int> rows);
    void remove_all();
    // The selection of the race list or the applied list changed.
    void race_selection(bool any);
    void applied_selection(bool any);

    // ---- Controls ---------------------------------------------------------------------
    bool enabled(int id) const;
    void set_enabled(int id, bool on);

    // ---- Run, results, mail -------------------------------------------------------------
    // Predicts every applied race; false (after the message) when a race
    // fails or memory runs out. Sends the mail at the end when ENDOFSEND.
    bool run(BatchUi &ui);
    const std::vector<BatchResult> &results() const { return results_; }
    const std::string &result_text() const { return result_text_; }
    const std::vector<QvpaperParam> &paper_records() const { return paper_; }
    // The builders over the results (nothing without results).
    void make_result_string();
    void make_result_string_ex();
    void make_paper_records();
    // Sends the result text as the options say (OnSendMail).
    void send_mail(BatchUi &ui);
    // After the options sheet closed: 1019 follows MAILADDR and the results.
    void options_closed();
    // Prints the newspaper records by the options' Direction; the library's
    // result (0 when nothing was printed).
    int print(QWidget *owner);
    // Writes the result text to a file ("" gets ".txt" when the name has no
    // extension); the message to show on failure, empty when saved. The file
    // is replaced through a temporary file, never left half written.
    static std::string save_path(const std::string &path);
    std::string save(const std::string &path) const;

private:
    struct Day;
    void load_days();
    void load_courses();
    void load_races();
    int exec_one(const AppliedRace &race, BatchResult &out);
    void error_message(BatchUi &ui, unsigned long code, bool network);
    void restore_after(bool server_set);

    ZHorseDB *db_;
    CalculatorFactory calculators_;
    std::unique_ptr<ZTheories> theories_;
    std::vector<int> years_;
    qv::Block days_;
    std::vector<std::string> day_texts_;
    std::vector<std::string> course_codes_, course_names_;
    qv::Block cards_;
    std::vector<RaceRow> race_rows_;
    std::string heading_;
    int year_ = 0, day_ = 0, course_ = 0;
    std::vector<AppliedRow> applied_;
    std::map<int, bool> enabled_;
    std::vector<BatchResult> results_;
    std::string result_text_;
    std::vector<QvpaperParam> paper_;
};

// The control ids of the table the run and the mail disable, in order.
const std::vector<int> &control_table();

} // namespace qv::batch

#endif
