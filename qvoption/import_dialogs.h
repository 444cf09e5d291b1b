// The import windows in Qt over their logic (import.h, pat_history.h): the
// import dialog, the selection of an earlier installation's data and the
// terminal history. Controls carry the object names "c<dialog id>". Files
// that include this header compile with UTF-8 literals (ASCII only).
// Private to qvoption and its tests.
#ifndef QVOPTION_IMPORT_DIALOGS_H
#define QVOPTION_IMPORT_DIALOGS_H

#include "qvoption/import.h"
#include "qvoption/pat_history.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv::option {

class ImportDialog : public QDialog {
public:
    ImportDialog(ImportStart &model, QWidget *parent);

private:
    void refresh();

    ImportStart &model_;
    QLineEdit *folder_ = nullptr;
    std::vector<QPushButton *> imports_;
    QPushButton *pat_ = nullptr;
};

// Opens the selection of one kind of data: a message and no dialog when
// the folder holds none (or cannot be read). The dialog's result.
int run_selection(ImportKind kind, const std::string &folder, QWidget *parent);

class SelectionDialog : public QDialog {
public:
    SelectionDialog(ImportSelection &model, ImportKind kind, QWidget *parent);
    void accept() override;

private:
    void refresh();

    ImportSelection &model_;
    QListWidget *list_ = nullptr;
    QPushButton *ok_ = nullptr, *all_ = nullptr, *clear_ = nullptr;
};

// The terminal history of a terminal folder. The dialog's result.
int run_pat_history(const std::string &folder, QWidget *parent);

class PatHistoryDialog : public QDialog {
public:
    PatHistoryDialog(PatHistory &model, QWidget *parent);
    void accept() override;
    void reject() override;

private:
    void show_day();
    void refresh();

    PatHistory &model_;
    QListWidget *dates_ = nullptr, *list_ = nullptr;
    QPushButton *all_ = nullptr, *clear_ = nullptr, *register_ = nullptr, *ok_ = nullptr;
    bool filling_ = false;
};

} // namespace qv::option

#endif
