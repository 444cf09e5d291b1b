// The newspaper options dialog on Qt.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from PrintTexts and crosses into Qt through qv::to_qstring.
#include "qvprint/options_dialog.h"

#include "qvprint/print_texts.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::print {

namespace {

// Shows the newspaper options in combos and text fields and takes them back when OK is pressed.
// The constructor keeps the given values in options_, and accept builds a new set from the
// widgets, replacing options_ and closing only after both numbers have passed. The caller
// therefore reads either the confirmed values or the ones it gave.
bool read_int(const QLineEdit *edit, int &value)
{
    bool ok = false;
    int v = edit->text().trimmed().toInt(&ok);
    // value keeps its old content when the text is empty, holds anything but a number or overflows
    // an int; 60 with blanks around it is trimmed and gives 60.
    if (ok)
        value = v;
    return ok;
}

} // namespace

OptionsDialog::OptionsDialog(const NewsOptions &options, QWidget *parent) : QDialog(parent), options_(options)
{
    setWindowTitle(to_qstring(PrintTexts::options_title()));
    auto *grid = new QGridLayout(this);
    direction_ = new QComboBox(this);
    // The item index is the option's value, 0 horizontal and 1 vertical, since accept stores
    // currentIndex; the items must stay in this order.
    direction_->addItem(to_qstring(PrintTexts::direction_item(0)));
    direction_->addItem(to_qstring(PrintTexts::direction_item(1)));
    direction_->setCurrentIndex(options.direction == 0 || options.direction == 1 ? options.direction : -1);
    colour_ = new QComboBox(this);
    colour_->addItem(to_qstring(PrintTexts::colour_item(0)));
    colour_->addItem(to_qstring(PrintTexts::colour_item(1)));
    colour_->setCurrentIndex(options.colour == 0 || options.colour == 1 ? options.colour : -1);
    interval_ = new QLineEdit(QString::number(options.interval), this);
    margin_ = new QLineEdit(QString::number(options.margin), this);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1000)), this), 0, 0);
    grid->addWidget(direction_, 0, 1);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1011)), this), 1, 0);
    grid->addWidget(colour_, 1, 1);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1050)), this), 2, 0);
    grid->addWidget(interval_, 2, 1);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1052)), this), 2, 2);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1051)), this), 3, 0);
    grid->addWidget(margin_, 3, 1);
    grid->addWidget(new QLabel(to_qstring(PrintTexts::options_control(1053)), this), 3, 2);
    auto *note = new QLabel(to_qstring(PrintTexts::options_control(1054)), this);
    note->setWordWrap(true);
    grid->addWidget(note, 4, 0, 1, 3);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(to_qstring(PrintTexts::options_control(1)), QDialogButtonBox::AcceptRole);
    buttons->addButton(to_qstring(PrintTexts::options_control(2)), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 3);
}

void OptionsDialog::accept()
{
    // Edits go into a copy: an interval that passes is not kept if the margin then fails.
    NewsOptions o = options_;
    o.direction = direction_->currentIndex();
    o.colour = colour_->currentIndex();
    // Both ends are allowed: 1 and 32767 pass, while 0, 32768 and 12x keep the dialog open with
    // the text selected for retyping.
    if (!read_int(interval_, o.interval) || !interval_in_range(o.interval)) {
        interval_->setFocus();
        interval_->selectAll();
        return;
    }
    if (!read_int(margin_, o.margin) || !margin_in_range(o.margin)) {
        margin_->setFocus();
        margin_->selectAll();
        return;
    }
    options_ = o;
    // The base accept ends the dialog with Accepted, which edit_options tests for.
    QDialog::accept();
}

} // namespace qv::print
