// The race-group selection on Qt (dialog 3000): the three pages (date and
// courses, meeting, graded race) over the race-group values, the four
// condition dialogs, the result list over RaceGroupRows and the hand-over of
// the race codes. Every search runs the one detailed race search the dialog
// owns. ASCII only: every text comes from BuildTexts. Private to qvbuild and
// its tests.
#ifndef QVBUILD_RACE_GROUP_DIALOG_H
#define QVBUILD_RACE_GROUP_DIALOG_H

#include "qvbuild/race_group.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class ZHorseDB;

namespace qv::build {

// One of the four condition dialogs: 0 distance and
// track, 1 age and class, 2 payouts, 3 pace, weather and going, over its values in the profile.
class ConditionDialog : public QDialog {
public:
    ConditionDialog(int kind, std::string profile, QWidget *parent);
    int kind() const { return kind_; }
    // A control by the dialog's ids (group and item boxes, combos, edits).
    QWidget *control(int id) const;
    QCheckBox *box(int id) const;
    // Whether the saved values make a record (the page's box follows it).
    bool active() const;
    // OK: a checked group without an item gives its message and the dialog
    // stays; payouts out of range give the range message; else the values
    // are stored and the dialog closes.
    void accept() override;

private:
    struct Group {
        int box;
        std::vector<int> items;
    };
    void follow();

    int kind_;
    std::string profile_;
    std::vector<Group> groups_;
    std::map<int, QWidget *> controls_;
};

// What the three pages share: the four condition boxes with their detail
// buttons (1014 to 1017) and the search button (1009).
class RacePage : public QWidget {
public:
    // found: the rows of a search that ran and its count.
    using Found = std::function<void(const std::vector<RaceGroupRows::Row> &, int)>;
    RacePage(int kind, ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found, QWidget *parent);
    QWidget *control(int id) const;
    QCheckBox *box(int id) const;
    // Search: the page validated and saved, the search run, the rows handed on.
    void search();
    // The condition dialog of a box (1116 to 1119) as its detail button opens it.
    void detail(int index);

protected:
    // Reads the page's values from its controls and stores them; false
    // (after the message) when they do not do.
    virtual bool save() = 0;
    virtual _tagZDetailRaceInfo info() = 0;
    PageChecks checks() const;
    void set_checks(const PageChecks &c);
    // Adds the condition boxes, detail and search buttons under the page's own controls.
    void finish(QLayout *own);

    int kind_;
    ZHorseDB *db_;
    ZSearchDetailRace &search_;
    std::string profile_;
    Found found_;
    std::map<int, QWidget *> controls_;
};

class DatePageWidget : public RacePage {
public:
    DatePageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found, QWidget *parent);
    QComboBox *combo(int id) const;

protected:
    bool save() override;
    _tagZDetailRaceInfo info() override { return values_.info(); }

private:
    void follow_all();
    DatePage values_;
};

class KaisaiPageWidget : public RacePage {
public:
    KaisaiPageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found, QWidget *parent);
    QComboBox *combo(int id) const;

protected:
    bool save() override;
    _tagZDetailRaceInfo info() override { return values_.info(); }

private:
    KaisaiPage values_;
};

class GradePageWidget : public RacePage {
public:
    GradePageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found, QWidget *parent);
    QComboBox *names() const;

protected:
    bool save() override;
    _tagZDetailRaceInfo info() override;

private:
    void fill_names();
    GradePage values_;
    std::string name_;
};

class RaceGroupDialog : public QDialog {
public:
    RaceGroupDialog(ZHorseDB *db, std::string profile, QWidget *parent);
    ~RaceGroupDialog() override;

    QTabWidget *tabs() const { return tabs_; }
    RacePage *page(int tab) const { return pages_[static_cast<std::size_t>(tab)]; }
    QTreeWidget *list() const { return list_; }
    QLabel *count_label() const { return label_; }
    QPushButton *button(int id) const;
    const RaceGroupRows &rows() const { return rows_; }

    // Message 1034 of a page: the rows of a search added once per race.
    void add_results(const std::vector<RaceGroupRows::Row> &rows, int found);
    void delete_row();
    void delete_all();
    // OK (1): refused above 10000 rows, asked above 4000.
    void accept() override;

    // After OK: the codes, 12 bytes each, and their number.
    const std::string &codes() const { return codes_; }
    int race_count() const { return count_; }

private:
    void fill_list(int select);
    void follow_buttons();

    ZHorseDB *db_;
    std::string profile_;
    std::unique_ptr<ZSearchDetailRace> search_;
    RaceGroupRows rows_;
    QTabWidget *tabs_ = nullptr;
    std::vector<RacePage *> pages_;
    QTreeWidget *list_ = nullptr;
    QLabel *label_ = nullptr;
    std::map<int, QPushButton *> buttons_;
    std::string codes_;
    int count_ = 0;
};

} // namespace qv::build

#endif
