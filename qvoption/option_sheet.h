// The options sheet: a tabbed dialog over a SheetModel, one tab per page of
// the set it is given. Every control carries the object name "c<id>" of its
// dialog id, for tests. Files that include this header pull in Qt and
// compile with UTF-8 literals (ASCII only).
// Private to qvoption and its tests.
#ifndef QVOPTION_OPTION_SHEET_H
#define QVOPTION_OPTION_SHEET_H

#include "qvoption/sheet_model.h"

#include <QDialog>

#include <vector>

class QTabWidget;

namespace qv::option {

class OptionSheet : public QDialog {
public:
    // Opens each page of the set on the model and builds its tab.
    OptionSheet(SheetModel &model, const std::vector<Page> &pages, QWidget *parent);

    QTabWidget *tabs() const { return tabs_; }
    void accept() override;

private:
    QWidget *build(Page page);

    SheetModel &model_;
    std::vector<Page> pages_;
    QTabWidget *tabs_ = nullptr;
};

} // namespace qv::option

#endif
