// The name pickers and name searches (Qt; private to qvdesk): modal dialogs that fill a name
// field from the database. A picker (CSireListDlg ... CBreederListDlg) lists
// every name of its kind once, when it opens; a name search
// (CHorseNameSearchDlg, CJockeyNameSearchDlg, CStableNameSearchDlg) searches
// by a typed name and match method, remembered in the program's profile.
// The list is a table view over NameListModel, which holds only the
// dialog's NameList and builds the texts of the cells on screen.
//
// Use: construct on the stack, DoModal (1 confirmed, 2 cancelled, -1 the
// dialog could not start, which callers treat as a cancel), then read
// m_strName and m_strCode; both are empty after OK with no row chosen.
// ASCII only (Qt).
#ifndef QVDESK_NAME_PICK_DLG_H
#define QVDESK_NAME_PICK_DLG_H

#include "qvdesk/name_lists.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ZHorseDB;

namespace qv::desk {

class NameListModel : public QAbstractTableModel {
public:
    NameListModel(const NameList &list, QObject *parent);
    // After the list's rows changed.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const NameList &list_;
};

class CNameListDlg : public QDialog {
public:
    ~CNameListDlg() override;

    int DoModal();
    // Makes the search object when there is none, runs the query of a picker
    // and lays out the list; false when the search object cannot be made.
    // DoModal runs it when it has not run.
    virtual bool OnInitDialog();
    // The chosen row (m_nSelect) into m_strName and m_strCode; ends with 1.
    void OnOK();

    // 1037 the list, 1017 the count, 1 OK, 2 Cancel; the name searches add
    // 1060 the name, 1045 the method and 1076 the search button.
    QWidget *control(int id) const;
    NameListModel *model() const { return model_.get(); }

    std::string m_strCode;
    std::unique_ptr<NameList> m_pSearch;
    std::string m_strName;
    int m_nSelect = -1;

protected:
    // database null: the program's.
    CNameListDlg(QWidget *parent, NameListKind kind, ZHorseDB *database);
    // The list, the count and the buttons under the search row of a name
    // search (nullptr for a picker).
    void build(QLayout *search_row);
    void fit_columns();
    void show_count();

    NameListKind kind_;
    ZHorseDB *db_;
    bool initialised_ = false;
    std::unique_ptr<NameListModel> model_;
    QTableView *list_ = nullptr;
    QLabel *count_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLineEdit *name_ = nullptr;
    QComboBox *method_ = nullptr;
    QPushButton *search_ = nullptr;
};

#define QVDESK_NAME_PICKER(cls, kind)                                                                                  \
    class cls : public CNameListDlg {                                                                                  \
    public:                                                                                                            \
        explicit cls(QWidget *parent = nullptr, ZHorseDB *database = nullptr)                                          \
            : CNameListDlg(parent, NameListKind::kind, database)                                                       \
        {}                                                                                                             \
    };
QVDESK_NAME_PICKER(CSireListDlg, kSire)
QVDESK_NAME_PICKER(CStableListDlg, kStable)
QVDESK_NAME_PICKER(CDamListDlg, kDam)
QVDESK_NAME_PICKER(CSireSireListDlg, kSireSire)
QVDESK_NAME_PICKER(CSireDamListDlg, kSireDam)
QVDESK_NAME_PICKER(COwnerListDlg, kOwner)
QVDESK_NAME_PICKER(CBirthplaceListDlg, kBirthplace)
QVDESK_NAME_PICKER(CBreederListDlg, kBreeder)
#undef QVDESK_NAME_PICKER

class CNameSearchDlg : public CNameListDlg {
public:
    bool OnInitDialog() override;
    // The typed name and method searched; both remembered first.
    void OnSearch();

    std::string m_strKey;
    int m_nMethod = 0;

protected:
    // Reads "name" and "method" of the kind's section of the profile.
    CNameSearchDlg(QWidget *parent, NameListKind kind, ZHorseDB *database);

private:
    std::string profile_;
};

#define QVDESK_NAME_SEARCH(cls, kind)                                                                                  \
    class cls : public CNameSearchDlg {                                                                                \
    public:                                                                                                            \
        explicit cls(QWidget *parent = nullptr, ZHorseDB *database = nullptr)                                          \
            : CNameSearchDlg(parent, NameListKind::kind, database)                                                     \
        {}                                                                                                             \
    };
QVDESK_NAME_SEARCH(CHorseNameSearchDlg, kHorseSearch)
QVDESK_NAME_SEARCH(CJockeyNameSearchDlg, kJockeySearch)
QVDESK_NAME_SEARCH(CStableNameSearchDlg, kStableSearch)
#undef QVDESK_NAME_SEARCH

} // namespace qv::desk

#endif
