// The newspaper options dialog on Qt: direction and colour combos, the rest
// interval (1 to 32767) and the bottom margin (0 to 1000), which OK refuses
// out of range by keeping the dialog open on the field.
// ASCII only: every text comes from PrintTexts.
// Private to qvprint and its tests.
#ifndef QVPRINT_OPTIONS_DIALOG_H
#define QVPRINT_OPTIONS_DIALOG_H

#include "qvprint/news_options.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace qv::print {

class OptionsDialog : public QDialog {
public:
    // Shows the values as read: a direction or colour other than 0 or 1
    // selects no item.
    OptionsDialog(const NewsOptions &options, QWidget *parent);
    // The dialog's values (valid after OK).
    NewsOptions options() const { return options_; }

    QComboBox *direction() const { return direction_; }
    QComboBox *colour() const { return colour_; }
    QLineEdit *interval() const { return interval_; }
    QLineEdit *margin() const { return margin_; }

    void accept() override;

private:
    NewsOptions options_;
    QComboBox *direction_;
    QComboBox *colour_;
    QLineEdit *interval_;
    QLineEdit *margin_;
};

} // namespace qv::print

#endif
