// The assumed race cards (Qt; private to qvdesk): CSpDenmaListDlg, the list
// of stored cards of command 32781 (new, edit, delete, show), and
// CSpDenmaEditDlg, the editor over SpDenmaEdit, which edits the caller's
// 15429-byte card in place. make_spdenma_from_race is the race-card
// window's command 23882 (an assumed card of a special registration). ASCII only (Qt).
#ifndef QVDESK_SPDENMA_DLG_H
#define QVDESK_SPDENMA_DLG_H

#include "qvdesk/spdenma_edit.h"
#include "qvutil/qvutil.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace qv::desk {

class CMainFrame;

class CSpDenmaEditDlg : public QDialog {
public:
    explicit CSpDenmaEditDlg(QWidget *parent);
    ~CSpDenmaEditDlg() override;

    // Before DoModal: the card to edit (15429 bytes, borrowed), whether it is
    // an existing card, and a special-registration race code (12 digits; ""
    // for none).
    void SetRecord(char *card) { m_pRecord = card; }
    void SetEditing(bool editing) { m_bEdit = editing; }
    void SetTokuRegCode(const std::string &code) { m_strTokCode = code; }
    // 1 when the card was saved (the card then holds it), 2 when cancelled.
    int DoModal();
    bool OnInitDialog();
    // After 1: whether the caller is to show the card.
    bool show_after_saving() const { return m_bShow; }

    QWidget *control(int id) const;
    // The runner list's selection (rows of 1037).
    void select_slots(const std::vector<int> &rows);

    void OnApply();
    void OnAdd();
    void OnRemove();
    void OnDecide();
    void OnHorse();
    void OnJockey();
    void OnClearJockey();
    // show: 1 sets the show flag, 0 clears it, -1 keeps it (the Enter key).
    void OnSave(int show);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SpDenmaHeader header() const;
    void show_header(const SpDenmaHeader &h);
    void rebuild_slots(int count);
    void show_slot();
    int current_slot() const;
    void message(SpDenmaMessage m);

    char *m_pRecord = nullptr;
    bool m_bEdit = false;
    std::string m_strTokCode;
    bool m_bShow = false;
    bool m_bInit = false;
    SpDenmaSlot current_;
    qv::Block races_;
    qv::Block runners_;
    std::map<int, QWidget *> controls_;
    QLineEdit *name_ = nullptr;
    QComboBox *tokreg_ = nullptr, *place_ = nullptr, *meeting_ = nullptr, *day_ = nullptr, *course_ = nullptr;
    QSpinBox *count_ = nullptr, *distance_ = nullptr, *weight_ = nullptr;
    QListWidget *nominees_ = nullptr, *slots_ = nullptr;
    QLineEdit *horse_ = nullptr, *jockey_ = nullptr;
    QCheckBox *scratch_ = nullptr;
};

class CSpDenmaListDlg : public QDialog {
public:
    CSpDenmaListDlg(QWidget *parent, CMainFrame &main);
    ~CSpDenmaListDlg() override;
    int DoModal();

    QWidget *control(int id) const;
    // The cards' numbers, in list order.
    const std::vector<std::string> &numbers() const { return numbers_; }

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnOK();

    // The editor as the list runs it (tests put in their own): 1 when the
    // card was saved.
    using Editor = std::function<int(QWidget *parent, char *card, bool editing)>;
    static void set_editor(Editor editor);

private:
    void fill(int select);
    int selected() const;
    void store(char *card, int select);

    CMainFrame &main_;
    std::vector<std::string> numbers_;
    QListWidget *list_ = nullptr;
    std::map<int, QPushButton *> buttons_;
};

// The race-card window's command 23882: a new card from the special
// registration of that race code through the editor, stored, and shown
// when the editor says so.
void make_spdenma_from_race(QWidget *parent, CMainFrame &main, const std::string &race_code);

} // namespace qv::desk

#endif
