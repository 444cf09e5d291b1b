// The construction dialog's three small dialogs on Qt: the theory name
// (3013), the automatic run's settings (3014) and the items to leave out
// (3015, over ItemChoice). ASCII only: every text comes from BuildTexts.
// Private to qvbuild and its tests.
#ifndef QVBUILD_SMALL_DIALOGS_H
#define QVBUILD_SMALL_DIALOGS_H

#include "qvbuild/items.h"
#include "qvbuild/run_rules.h"
#include "qvbuild/settings.h"

#include <QDialog>

#include <map>
#include <string>

class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace qv::build {

// The name dialog (3013): at most 30 CP932 bytes, empty at start.
class NameDialog : public QDialog {
public:
    explicit NameDialog(QWidget *parent);
    QLineEdit *edit() const { return edit_; }
    std::string name() const; // CP932

private:
    QLineEdit *edit_;
};

// The automatic-run dialog (3014): the end condition, the ratio change, the saving and the name.
class AutoDialog : public QDialog {
public:
    AutoDialog(const AutoSettings &settings, QWidget *parent);
    const AutoSettings &settings() const { return settings_; }
    // A control by the dialog's ids (radio buttons and edits), else null.
    QWidget *control(int id) const;
    QLineEdit *edit(int id) const;
    // OK: the edits' data exchange (the range message and the dialog stays
    // on a value out of range), then the values kept and the dialog closed.
    void accept() override;

private:
    void follow();

    AutoSettings settings_;
    std::map<int, QWidget *> controls_;
};

// The items dialog (3015): the 101 items, checked when left out.
class ItemsDialog : public QDialog {
public:
    ItemsDialog(const NoItems &no_item, QWidget *parent);
    QTreeWidget *list() const { return list_; }
    const NoItems &flags() const { return flags_; }
    // OK: refused with the message while fewer than eight items are left.
    void accept() override;

private:
    ItemChoice choice_;
    NoItems flags_;
    QTreeWidget *list_;
};

} // namespace qv::build

#endif
