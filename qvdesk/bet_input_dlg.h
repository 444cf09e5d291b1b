// CBetInputDlg, the bet entry dialog of the main program (private to
// qvdesk): year, race day, racecourse and race, ticket type, betting style,
// two rows of number buttons and the stake; the day's tickets with their
// estimated payouts. Its logic is qv::desk::bet (bet_input_model.h); this
// class mirrors it in widgets. ASCII only (Qt).
#ifndef QVDESK_BET_INPUT_DLG_H
#define QVDESK_BET_INPUT_DLG_H

#include "qvdesk/bet_input_model.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class ZBet;
class ZDayRace;
class ZRaceList;

class CBetInputDlg : public QDialog {
public:
    explicit CBetInputDlg(QWidget *parent);
    ~CBetInputDlg() override;

    // Builds the ticket book and runs the year choice, then the dialog; -1
    // when the book cannot be made.
    int DoModal();
    // The book and the first choices; false when the book cannot be made.
    bool OnInitDialog();

    // Where the dialog's messages go (default: a message box); CP932.
    void set_message_box(std::function<void(std::string_view)> box) { message_ = std::move(box); }
    // The widget of a control (objectName "c<id>"; number buttons 1091 to
    // 1109 and 1111 to 1128).
    QWidget *control(int id) const;
    const std::vector<qv::desk::bet::BetEntry> &entries() const { return entries_; }

    // The handlers, as the controls call them.
    void OnYear();
    void OnDay();
    void OnPlace();
    void OnRace();
    void OnType();
    void OnStyle();
    void OnFirst(int index); // 0 to 17, 18 for "zorome"
    void OnSecond(int index);
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnSelect();
    void OnOK();
    void OnCancel();

protected:
    void reject() override;

private:
    void build();
    void say(qv::desk::bet::Message m);
    void refill();
    void mirror_buttons();
    ZRaceList *chosen_race() const;
    int current_type() const;
    int current_style() const;

    std::unique_ptr<ZBet> m_pBet;
    ZDayRace *m_pDay = nullptr;
    ZRaceList *m_pRace = nullptr;
    const qv::desk::bet::BetEntry *m_pCurrent = nullptr;
    int m_nSelect = -1;
    int m_nStake = 1;
    bool m_bClosing = false;
    qv::desk::bet::NumberButtons buttons_;
    std::vector<qv::desk::bet::BetEntry> entries_;
    std::function<void(std::string_view)> message_;

    QComboBox *year_ = nullptr, *day_ = nullptr, *place_ = nullptr, *race_ = nullptr;
    QListWidget *type_ = nullptr, *style_ = nullptr;
    QPushButton *first_[qv::desk::bet::kMaxButtons + 1] = {};
    QPushButton *second_[qv::desk::bet::kMaxButtons] = {};
    QLabel *first_label_ = nullptr, *second_label_ = nullptr, *total_ = nullptr;
    QLineEdit *stake_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QPushButton *delete_ = nullptr, *delete_all_ = nullptr;
};

#endif
