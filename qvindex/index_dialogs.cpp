// The two dialogs of the index library over the plain definitions, and the
// library's C entry points. ASCII only: every text comes from IndexTexts.
#include "platform/qt_text.h"
#include "qvindex/definitions.h"
#include "qvindex/index_texts.h"
#include "qvindex/qvindex.h"
#include "qvutil/boundary.h"
#include "qvutil/qvutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::index {
namespace {

using T = IndexTexts;

// Row i of the list stands for defs[i]; both dialogs index the vector by the current row. The
// first row is selected before the caller connects any signal, so no handler runs for it.
QListWidget *definition_list(QWidget *parent, const std::vector<Definition> &defs)
{
    auto *list = new QListWidget(parent);
    list->setObjectName("definitions");
    for (const Definition &d : defs)
        list->addItem(qv::to_qstring(d.name));
    list->setCurrentRow(0);
    return list;
}

// Returns 1 with the block filled, or 0 with the block untouched. The list has at least one row,
// since load_definitions falls back to the built-in set.
int choose(QWidget *parent, void *block)
{
    std::vector<Definition> defs = load_definitions(definitions_file());
    QDialog dlg(parent);
    dlg.setObjectName("qvindex_choose");
    dlg.setWindowTitle(qv::to_qstring(T::choose_title()));
    auto *layout = new QVBoxLayout(&dlg);
    QListWidget *list = definition_list(&dlg, defs);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    // The list belongs to dlg, which lives until the function returns, so its row can still be
    // read after exec.
    if (dlg.exec() != QDialog::Accepted || list->currentRow() < 0)
        return 0;
    to_block(defs[static_cast<std::size_t>(list->currentRow())], block);
    return 1;
}

// Takes the same limits as valid(), so a number entered here cannot make the definition invalid.
QSpinBox *spin(QWidget *parent, const char *name, Limits l)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(l.lo, l.hi);
    return s;
}

// All editing happens on the local defs. The file changes only when OK saves it, so Cancel drops
// every addition, removal and change.
int edit(QWidget *parent)
{
    std::vector<Definition> defs = load_definitions(definitions_file());
    QDialog dlg(parent);
    dlg.setObjectName("qvindex_edit");
    dlg.setWindowTitle(qv::to_qstring(T::edit_title()));
    auto *layout = new QHBoxLayout(&dlg);
    auto *left = new QVBoxLayout;
    QListWidget *list = definition_list(&dlg, defs);
    left->addWidget(list);
    auto *add = new QPushButton(qv::to_qstring(T::add_button()), &dlg);
    add->setObjectName("add");
    auto *remove = new QPushButton(qv::to_qstring(T::remove_button()), &dlg);
    remove->setObjectName("remove");
    left->addWidget(add);
    left->addWidget(remove);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    auto *name = new QLineEdit(&dlg);
    name->setObjectName("name");
    QSpinBox *time = spin(&dlg, "time", kTimePoints);
    QSpinBox *weight = spin(&dlg, "weight", kWeightPoints);
    QSpinBox *races = spin(&dlg, "races", kRaces);
    auto *overall = new QComboBox(&dlg);
    overall->setObjectName("overall");
    // Items are added in value order from 0, so the combo box index is the overall value itself;
    // store and show rely on that.
    for (int m = kOverall.lo; m <= kOverall.hi; ++m)
        overall->addItem(qv::to_qstring(T::overall_mode(m)));
    auto *surface = new QCheckBox(&dlg);
    surface->setObjectName("same_surface");
    QSpinBox *window = spin(&dlg, "distance_window", kDistanceWindow);
    // Affects the arrows only; a distance between the steps can still be typed.
    window->setSingleStep(100);
    form->addRow(qv::to_qstring(T::name_label()), name);
    form->addRow(qv::to_qstring(T::time_label()), time);
    form->addRow(qv::to_qstring(T::weight_label()), weight);
    form->addRow(qv::to_qstring(T::races_label()), races);
    form->addRow(qv::to_qstring(T::overall_label()), overall);
    form->addRow(qv::to_qstring(T::same_surface_label()), surface);
    form->addRow(qv::to_qstring(T::distance_label()), window);
    right->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    right->addWidget(buttons);
    layout->addLayout(right);

    // The row whose values are in the fields now, or -1 for none. It can differ from the list's
    // current row while a row change is being handled.
    int shown = -1;
    // Copies the fields back into defs[shown]; does nothing while shown is -1.
    auto store = [&] {
        if (shown < 0 || shown >= static_cast<int>(defs.size()))
            return;
        Definition &d = defs[static_cast<std::size_t>(shown)];
        std::string n = qv::from_qstring(name->text());
        // save_definitions refuses a name with a line break, so they are dropped here.
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return c == '\r' || c == '\n'; }), n.end());
        // An emptied name field keeps the previous name, as an empty name is not valid.
        if (!n.empty())
            d.name = cp932_cut(n, kNameBytes);
        d.time_points = time->value();
        d.weight_points = weight->value();
        d.races = races->value();
        d.overall = overall->currentIndex();
        d.same_surface = surface->isChecked() ? 1 : 0;
        d.distance_window = window->value();
        // Shows the name as stored, after any cut.
        list->item(shown)->setText(qv::to_qstring(d.name));
    };
    // The order is essential: store writes the fields to the old row before shown moves on. Going
    // from row 0 to row 2 saves into defs[0], then loads defs[2]; with shown set first, row 0's
    // values would overwrite defs[2].
    auto show = [&](int row) {
        store();
        shown = row;
        bool any = row >= 0 && row < static_cast<int>(defs.size());
        // The last definition cannot be removed, because save_definitions refuses an empty set.
        remove->setEnabled(defs.size() > 1);
        if (!any)
            return;
        const Definition &d = defs[static_cast<std::size_t>(row)];
        name->setText(qv::to_qstring(d.name));
        time->setValue(d.time_points);
        weight->setValue(d.weight_points);
        races->setValue(d.races);
        overall->setCurrentIndex(d.overall);
        surface->setChecked(d.same_surface != 0);
        window->setValue(d.distance_window);
    };
    QObject::connect(list, &QListWidget::currentRowChanged, &dlg, show);
    QObject::connect(add, &QPushButton::clicked, &dlg, [&] {
        store();
        Definition d = builtin_definitions().front();
        d.name = T::new_name();
        // The vector grows before the row is selected, since setCurrentRow runs show, which reads
        // defs at the new row and enables the remove button again.
        defs.push_back(d);
        list->addItem(qv::to_qstring(d.name));
        list->setCurrentRow(static_cast<int>(defs.size()) - 1);
    });
    QObject::connect(remove, &QPushButton::clicked, &dlg, [&] {
        int row = list->currentRow();
        if (row < 0 || defs.size() <= 1)
            return;
        // The list's own change of row would store the fields into the
        // wrong definition: the rows are renumbered after the signal.
        shown = -1;
        defs.erase(defs.begin() + row);
        {
            // Keeps show from running while the list and defs are being brought back in step; the
            // explicit call below replaces the blocked signals.
            QSignalBlocker quiet(list);
            // takeItem hands the item over to the caller, so it must be deleted here.
            delete list->takeItem(row);
            // The row that moved up is selected, or the new last one: removing row 2 of three
            // leaves two rows, and min(2, 1) selects row 1.
            list->setCurrentRow(std::min(row, list->count() - 1));
        }
        show(list->currentRow());
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        // The fields of the row on show have not reached defs yet; without this its latest edits
        // would be lost.
        store();
        if (!save_definitions(definitions_file(), defs)) {
            QMessageBox::warning(&dlg, qv::to_qstring(T::edit_title()), qv::to_qstring(T::save_failed()));
            // The dialog stays open with the edits intact, so the user can try again or cancel.
            return;
        }
        dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Row 0 was selected before currentRowChanged was connected, so the fields are filled by hand.
    // The store inside does nothing, as shown is still -1.
    show(0);
    // Accepted is reached only after a successful save, so 1 means the file was written.
    return dlg.exec() == QDialog::Accepted ? 1 : 0;
}

} // namespace
} // namespace qv::index

extern "C" {

// Checks the block before any dialog opens. An exception gives 0, which the caller cannot tell
// from a cancel.
int GetQVIndex(QWidget *parent, void *block)
{
    if (!block)
        return 0;
    return qv::no_throw([&] { return qv::index::choose(parent, block); }, 0);
}

// As with GetQVIndex, an exception reads as a cancel.
int EditQVIndex(QWidget *parent)
{
    return qv::no_throw([&] { return qv::index::edit(parent); }, 0);
}

} // extern "C"
