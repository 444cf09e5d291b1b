// The name, automatic-run and items dialogs on Qt.
#include "qvbuild/small_dialogs.h"

#include "qvbuild/build_texts.h"
#include "platform/cp932_validator.h"
#include "platform/qt_text.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::build {

namespace {

// Builds three modal-style dialogs and checks their input before they close. Each constructor lays
// out its controls from BuildTexts and ends with a shared OK and Cancel row, whose OK runs the
// dialog's accept. The automatic-run and items dialogs work on their own copies of the values
// passed in, so the caller's data is not touched and the result is to be read after an accepted
// close. Where accept finds a bad value it shows a message and returns without calling
// QDialog::accept, which keeps the dialog open.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

QDialogButtonBox *ok_cancel(QDialog *d, std::string_view ok, std::string_view cancel)
{
    auto *box = new QDialogButtonBox(d);
    QPushButton *o = box->addButton(q(ok), QDialogButtonBox::AcceptRole);
    o->setObjectName("b1");
    o->setDefault(true);
    box->addButton(q(cancel), QDialogButtonBox::RejectRole)->setObjectName("b2");
    // accept is virtual, so connecting the base member still reaches the override of a derived
    // dialog, which can refuse to close.
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

// The automatic run's edits and their ranges, in the order of the exchange.
struct AutoEdit {
    // Both bounds are inclusive.
    int id, low, high;
};
// accept reads the results by index: rounds, theories, sleep, hit threshold, recovery threshold. A
// reordered row needs the same change there.
constexpr AutoEdit kAutoEdits[] = {{1188, 1, 99}, {1189, 0, 99}, {1193, 0, 2000}, {1190, 0, 100}, {1191, 0, 99999}};

} // namespace

// There is no accept override here, so an empty name closes with OK as well and is left for the
// caller to handle.
NameDialog::NameDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(q(BuildTexts::name_title()));
    auto *col = new QVBoxLayout(this);
    auto *label = new QLabel(q(BuildTexts::name_label()), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("e1188");
    // QLineEdit does not own its validator; the edit is passed as parent so that both are deleted
    // together.
    edit_->setValidator(new qv::Cp932LengthValidator(static_cast<int>(kNameBytes), edit_));
    label->setBuddy(edit_);
    col->addWidget(label);
    col->addWidget(edit_);
    col->addWidget(ok_cancel(this, BuildTexts::ok(), BuildTexts::cancel_half()));
}

std::string NameDialog::name() const { return qv::from_qstring(edit_->text()); }

// Radio clicks change settings_ at once, while the edits reach it only in accept. After Cancel,
// settings() may therefore hold new modes beside old numbers.
AutoDialog::AutoDialog(const AutoSettings &settings, QWidget *parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(q(BuildTexts::auto_title()));
    auto *col = new QVBoxLayout(this);
    // The button's id in its group is the stored mode value itself, so a click can be written to
    // the settings without translation.
    auto radio = [this](int id, QWidget *parent, QButtonGroup *group, int value) {
        auto *r = new QRadioButton(q(BuildTexts::auto_control(id)), parent);
        r->setObjectName(QString("r%1").arg(id));
        group->addButton(r, value);
        controls_[id] = r;
        return r;
    };
    // Allows up to six digits and no sign, and also an empty text; the range and the empty case
    // are left to accept. The entry in controls_ is what follow and accept look up.
    auto edit = [this](int id, QWidget *parent, int value) {
        auto *e = new QLineEdit(QString::number(value), parent);
        e->setObjectName(QString("e%1").arg(id));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), e));
        e->setMaximumWidth(70);
        controls_[id] = e;
        return e;
    };
    auto text = [](int i, QWidget *parent) { return new QLabel(q(BuildTexts::auto_text(i)), parent); };

    auto *end = new QGroupBox(q(BuildTexts::auto_group(0)), this);
    auto *end_grid = new QGridLayout(end);
    auto *ends = new QButtonGroup(this);
    end_grid->addWidget(radio(1131, end, ends, 0), 0, 0);
    end_grid->addWidget(edit(1188, end, settings.rounds), 0, 1);
    end_grid->addWidget(text(0, end), 0, 2);
    end_grid->addWidget(radio(1132, end, ends, 1), 1, 0);
    end_grid->addWidget(edit(1189, end, settings.theories), 1, 1);
    end_grid->addWidget(text(1, end), 1, 2);
    col->addWidget(end);

    auto *sleep = new QHBoxLayout;
    sleep->addWidget(text(2, this));
    sleep->addWidget(edit(1193, this, settings.sleep));
    sleep->addWidget(text(3, this));
    sleep->addStretch();
    col->addLayout(sleep);

    auto *ratio = new QGroupBox(q(BuildTexts::auto_group(1)), this);
    auto *ratio_row = new QHBoxLayout(ratio);
    auto *ratios = new QButtonGroup(this);
    ratio_row->addWidget(radio(3016, ratio, ratios, 0));
    ratio_row->addWidget(radio(3015, ratio, ratios, 1));
    ratio_row->addWidget(radio(1133, ratio, ratios, 2));
    col->addWidget(ratio);

    auto *save = new QGroupBox(q(BuildTexts::auto_group(2)), this);
    auto *save_grid = new QGridLayout(save);
    auto *saves = new QButtonGroup(this);
    // Save modes 0 to 2 have no threshold, so their buttons 3017 to 3019 span all three columns.
    for (int i = 0; i < 3; ++i)
        save_grid->addWidget(radio(3017 + i, save, saves, i), i, 0, 1, 3);
    save_grid->addWidget(radio(3020, save, saves, 3), 3, 0);
    save_grid->addWidget(edit(1190, save, settings.hit_threshold), 3, 1);
    save_grid->addWidget(text(4, save), 3, 2);
    save_grid->addWidget(radio(3021, save, saves, 4), 4, 0);
    save_grid->addWidget(edit(1191, save, settings.recovery_threshold), 4, 1);
    save_grid->addWidget(text(4, save), 4, 2);
    col->addWidget(save);

    auto *name_row = new QHBoxLayout;
    name_row->addWidget(text(5, this));
    auto *name = new QLineEdit(q(settings.name), this);
    name->setObjectName("e1192");
    name->setValidator(new qv::Cp932LengthValidator(static_cast<int>(kNameBytes), name));
    controls_[1192] = name;
    name_row->addWidget(name, 1);
    col->addLayout(name_row);
    col->addWidget(ok_cancel(this, BuildTexts::auto_control(1), BuildTexts::auto_control(2)));

    // button returns null for a mode outside the group, such as 7 from the profile. No radio is
    // then checked, and the value stays in settings_ until the user clicks one.
    if (QAbstractButton *b = ends->button(settings.end_mode))
        b->setChecked(true);
    if (QAbstractButton *b = ratios->button(settings.ratio_mode))
        b->setChecked(true);
    if (QAbstractButton *b = saves->button(settings.save_mode))
        b->setChecked(true);
    // idClicked comes from clicks and not from setChecked, so the initial selection above does not
    // pass through these handlers.
    connect(ends, &QButtonGroup::idClicked, this, [this](int id) {
        settings_.end_mode = id;
        follow();
    });
    connect(ratios, &QButtonGroup::idClicked, this, [this](int id) { settings_.ratio_mode = id; });
    connect(saves, &QButtonGroup::idClicked, this, [this](int id) {
        settings_.save_mode = id;
        follow();
    });
    // Sets the first enabled states; it must come after all four edits exist, because follow uses
    // them without a null check.
    follow();
}

QWidget *AutoDialog::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Gives null for a radio button's id as well as for an unknown one.
QLineEdit *AutoDialog::edit(int id) const { return qobject_cast<QLineEdit *>(control(id)); }

// Enables only the number that the chosen end mode or save mode uses; save modes 0 to 2 leave both
// thresholds disabled.
void AutoDialog::follow()
{
    edit(1188)->setEnabled(settings_.end_mode == 0);
    edit(1189)->setEnabled(settings_.end_mode == 1);
    edit(1190)->setEnabled(settings_.save_mode == 3);
    edit(1191)->setEnabled(settings_.save_mode == 4);
}

// Checks all five numbers before storing the first, so a refusal leaves the numbers in settings_
// as they were. Disabled edits are checked too.
void AutoDialog::accept()
{
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const AutoEdit &r = kAutoEdits[i];
        QLineEdit *e = edit(r.id);
        bool ok = false;
        const long long v = e->text().trimmed().toLongLong(&ok);
        // An empty text fails the conversion and is refused like a number out of range: 1188
        // refuses 0 and 100, while 1189 takes 0.
        if (!ok || v < r.low || v > r.high) {
            QMessageBox::warning(this, q(BuildTexts::caption()), q(BuildTexts::range_message(r.low, r.high)));
            // The failing edit may be disabled by the current mode, and a disabled widget cannot
            // take the focus for correction.
            e->setEnabled(true);
            e->setFocus();
            e->selectAll();
            return;
        }
        values[i] = static_cast<int>(v);
    }
    settings_.rounds = values[0];
    settings_.theories = values[1];
    settings_.sleep = values[2];
    settings_.hit_threshold = values[3];
    settings_.recovery_threshold = values[4];
    settings_.name = qv::from_qstring(edit(1192)->text());
    QDialog::accept();
}

// Tree rows are added in the order of choice_.rows(), and accept uses the row index to address the
// choice, so sorting the list would mark the wrong items.
ItemsDialog::ItemsDialog(const NoItems &no_item, QWidget *parent) : QDialog(parent), choice_(no_item), flags_(no_item)
{
    setWindowTitle(q(BuildTexts::items_title()));
    auto *col = new QVBoxLayout(this);
    col->addWidget(new QLabel(q(BuildTexts::items_label()), this));
    list_ = new QTreeWidget(this);
    list_->setObjectName("l1006");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({q(BuildTexts::items_column())});
    list_->header()->setStretchLastSection(true);
    QList<QTreeWidgetItem *> items;
    for (const ItemChoice::Row &r : choice_.rows()) {
        auto *item = new QTreeWidgetItem({q(r.name)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.excluded ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    list_->addTopLevelItems(items);
    list_->setMinimumSize(320, 360);
    col->addWidget(list_, 1);
    col->addWidget(ok_cancel(this, BuildTexts::ok(), BuildTexts::cancel_half()));
}

void ItemsDialog::accept()
{
    // Copies every check mark, set or cleared, so a second OK after a refusal starts from what the
    // list shows now.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        choice_.set_excluded(i, list_->topLevelItem(i)->checkState(0) == Qt::Checked);
    std::string refusal;
    // flags_ is handed over to be filled with the result, and refusal receives the text shown when
    // the choice is turned down.
    if (!choice_.accept(flags_, refusal)) {
        QMessageBox::warning(this, q(BuildTexts::caption()), q(refusal));
        return;
    }
    QDialog::accept();
}

} // namespace qv::build
