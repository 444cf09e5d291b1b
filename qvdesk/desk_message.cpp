// The message boxes of the race-card window and its dialogs, replaceable by
// tests.
#include "qvdesk/desk_message.h"

#include "platform/qt_text.h"

#include <QMessageBox>

namespace qv::desk {

namespace {
// Shows an information box or a Yes/No question, unless a replacement function is set, which then
// answers every call in place of Qt's boxes.
DeskMessageBox &hook()
{
    static DeskMessageBox box;
    return box;
}
} // namespace

void set_desk_message_box(DeskMessageBox box) { hook() = std::move(box); }

bool desk_message(QWidget *parent, const std::string &text, const std::string &caption, bool question, bool no_default)
{
    // A replacement is not told about no_default.
    if (hook())
        return hook()(parent, text, caption, question);
    const QString t = to_qstring(text);
    const QString c = caption.empty() ? QStringLiteral("qvdesk") : to_qstring(caption);
    if (!question) {
        QMessageBox::information(parent, c, t);
        return true;
    }
    // Only Yes gives true. Without no_default, NoButton leaves the choice of the default button to
    // Qt.
    return QMessageBox::question(parent, c, t, QMessageBox::Yes | QMessageBox::No,
                                 no_default ? QMessageBox::No : QMessageBox::NoButton) == QMessageBox::Yes;
}

} // namespace qv::desk
