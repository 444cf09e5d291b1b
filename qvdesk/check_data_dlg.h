// CCheckDataDlg, the check-data list (private to qvdesk; command 32816) over
// CheckDataList: every watch-list entry with its kind, name and marks; show
// opens the entity's window, edit runs the watch-list sheet on the entry,
// delete marks it, and OK removes the marked entries. ASCII only (Qt).
#ifndef QVDESK_CHECK_DATA_DLG_H
#define QVDESK_CHECK_DATA_DLG_H

#include "qvdesk/check_data.h"

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace qv::desk {

class CMainFrame;

class CCheckDataDlg : public QDialog {
public:
    CCheckDataDlg(QWidget *parent, CMainFrame &main);
    ~CCheckDataDlg() override;

    // The watch-list sheet over an entry of the copy (25 bytes, edited in
    // place) and its name: true on OK, with its has-conditions and
    // memo-saved flags. Without one edit stays disabled.
    using Sheet =
        std::function<bool(QWidget *parent, char *entry, const std::string &name, bool &conditions, bool &memo)>;
    static void set_sheet(Sheet sheet);

    int DoModal();
    // Builds the dialog without running it (tests); false when the watch
    // list is empty or unreadable (only Cancel works).
    bool OnInitDialog();

    CheckDataList &list() { return list_; }
    // 1000 the tab, 1037 the list, 1076 show, 1078 edit, 1077 delete, 1 OK, 2
    // Cancel.
    QWidget *control(int id) const;
    int selected() const;
    void OnShow();
    void OnDelete();
    void OnEdit();
    void OnOK();
    void OnColumnClick(int column);

private:
    void FillList();

    CMainFrame &main_;
    CheckDataList list_;
    QTabWidget *tab_ = nullptr;
    QTreeWidget *items_ = nullptr;
    QPushButton *show_ = nullptr;
    QPushButton *edit_ = nullptr;
    QPushButton *delete_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace qv::desk

#endif
