// CExCmdBox, the extended command box of the main program (private to
// qvdesk): a tool window holding the twelve pages of excmd_model.h in a
// stack, the page of the active feature window shown and bound to it.
// Buttons send their commands to the main frame's router as the menus do
// (or to the bound window itself); combos, checks and edits read and write
// the bound window through ExCmdWindow. Escape and the close button hide
// the box. ASCII only (Qt).
#ifndef QVDESK_EXCMD_BOX_H
#define QVDESK_EXCMD_BOX_H

#include "qvdesk/excmd_model.h"
#include "qvdesk/qv_frame.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QStackedWidget;
class QWidget;

namespace qv::desk {

class CMainFrame;
class ExCmdWindow;

class CExCmdBox : public QDialog {
public:
    explicit CExCmdBox(CMainFrame &main);
    ~CExCmdBox() override;

    // Makes the twelve pages; false when one cannot be made.
    bool Create();
    // Binds the box to the active window (null: no page).
    void SetActiveFrame(CQvFrame *frame);
    // The bound window's tab or data changed (kinds 5, 22, 6, 23), or its
    // watch flag or period (kinds 1 to 4).
    void UpdateActivePage();
    // Page 188 read back into the bound prediction window; false after the
    // range message, for a distance that is not a number, or unbound.
    bool GetConditions();

    CQvFrame *active() const { return m_pActive; }
    // The page shown (its dialog number), 0 for none.
    int shown_page() const;
    const BoxPage *page(int dialog) const;
    // The widget of a control of a page (objectName "c<id>").
    QWidget *control(int dialog, int id) const;
    // Where the box's messages go (default: a message box); CP932.
    void set_message_box(std::function<void(std::string_view)> box) { message_ = std::move(box); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct PageWidgets;
    BoxPage *model(int dialog);
    ExCmdWindow *window() const;
    void bind(int dialog);
    void sync(int dialog);
    void on_button(int dialog, const BoxControl &control);
    void on_combo(int dialog, int id, int index);
    void on_check(int dialog, bool checked);
    void apply_total();
    void message(std::string_view text);

    CMainFrame &main_;
    QPointer<CQvFrame> m_pActive;
    int kind_ = 0;
    std::string key_;
    QStackedWidget *stack_ = nullptr;
    std::vector<BoxPage> pages_;
    std::vector<PageWidgets *> widgets_;
    bool syncing_ = false;
    std::function<void(std::string_view)> message_;
};

// The box of the main frame, or null.
CExCmdBox *GetExCmdBox();

} // namespace qv::desk

#endif
