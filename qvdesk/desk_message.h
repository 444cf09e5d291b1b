// The message boxes of the race-card window and its dialogs (private to
// qvdesk): an information box and a Yes/No question, with CP932 texts.
// Tests put in their own answer so that nothing waits for a person. ASCII
// only (Qt).
#ifndef QVDESK_DESK_MESSAGE_H
#define QVDESK_DESK_MESSAGE_H

#include <functional>
#include <string>

class QWidget;

namespace qv::desk {

// question false: an information box (the answer does not count); true:
// Yes (true) or No.
using DeskMessageBox =
    std::function<bool(QWidget *parent, const std::string &text, const std::string &caption, bool question)>;
// Null puts back the real boxes.
void set_desk_message_box(DeskMessageBox box);
// no_default: a question's default button is No.
bool desk_message(QWidget *parent, const std::string &text, const std::string &caption = "", bool question = false,
                  bool no_default = false);

} // namespace qv::desk

#endif
