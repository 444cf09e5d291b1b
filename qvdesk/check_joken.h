// CCheckJoken, the watch-list sheet (private to qvdesk): the basic tab, the
// favourable and elimination conditions and the memo over CheckSheet for one
// watch-list entry. Opened
// from the record windows (32928 to 32931) and the check-data list; only
// OK writes. ASCII only (Qt).
#ifndef QVDESK_CHECK_JOKEN_H
#define QVDESK_CHECK_JOKEN_H

#include "qvdesk/check_sheet.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv::desk {

// One condition page: mode 0 favourable, 1 elimination.
class CCheckJkPg : public QWidget {
public:
    CCheckJkPg(const CheckSheet &sheet, int mode, QWidget *parent);
    void fill(const CheckConditions &c);
    CheckConditions read() const;
    // 1091 in force, 1092.. places, 1102.. surfaces, 1105.. turns, 1108..
    // gates or classes, 1116.. sexes (check boxes); 1060 1067 1061 1062 1064
    // 1065 1066 1063 (edits); 1076 search, 1077 clear.
    QWidget *control(int id) const;
    void OnSearch();
    void OnClear();

private:
    const CheckSheet &sheet_;
    CheckConditions values_;
    std::array<QCheckBox *, 36> boxes_{}; // by id - 1091
    QLineEdit *dist_from_ = nullptr, *dist_to_ = nullptr, *weight_from_ = nullptr, *weight_to_ = nullptr;
    QLineEdit *body_from_ = nullptr, *body_to_ = nullptr, *body_change_ = nullptr, *person_ = nullptr;
    QPushButton *search_ = nullptr, *clear_ = nullptr;
};

class CCheckJoken : public QDialog {
public:
    explicit CCheckJoken(QWidget *parent);
    ~CCheckJoken() override;

    // The caller's entry (25 bytes) and name.
    const char *m_pEntry = nullptr;
    std::string m_strName;
    // After OK.
    bool m_bJoken = false;
    bool m_bMemo = false;

    // 1 OK, 2 cancel (also without an entry or for another kind).
    int DoModal();
    // Builds the pages from the stored records (tests); false as DoModal's
    // cancel.
    bool OnInitDialog();
    void OnOK();

    CheckSheet &sheet() { return sheet_; }
    QTabWidget *tabs() const { return tabs_; }
    CCheckJkPg *page(int mode) const { return mode == 0 ? good_ : bad_; }
    // 1045 class, 1060 name (basic page), 1061 memo title, 1062 memo text,
    // 1 OK, 2 Cancel.
    QWidget *control(int id) const;

private:
    CheckSheet sheet_;
    QTabWidget *tabs_ = nullptr;
    QComboBox *class_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *title_ = nullptr;
    QPlainTextEdit *text_ = nullptr;
    CCheckJkPg *good_ = nullptr;
    CCheckJkPg *bad_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace qv::desk

#endif
