// The memo windows in Qt over their logic (memo.h): the memo input and the
// memo search. Controls carry the object names "c<dialog id>". Files that
// include this header compile with UTF-8 literals (ASCII only).
// Private to qvoption and its tests.
#ifndef QVOPTION_MEMO_DIALOGS_H
#define QVOPTION_MEMO_DIALOGS_H

#include "qvoption/memo.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace qv::option {

class MemoInputDialog : public QDialog {
public:
    MemoInputDialog(MemoInput &model, QWidget *parent);
    void accept() override;

private:
    MemoInput &model_;
    QPlainTextEdit *text_ = nullptr;
    QPushButton *ok_ = nullptr;
    QString accepted_; // the last text that fitted
};

class MemoSearchDialog : public QDialog {
public:
    explicit MemoSearchDialog(QWidget *parent);

private:
    void search(bool all);
    void show_row();
    void edit_row();
    void refresh();
    int current_row() const;

    MemoSearch model_;
    QLineEdit *text_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QPushButton *show_ = nullptr, *edit_ = nullptr;
};

} // namespace qv::option

#endif
