// The theory list dialog on Qt: the theory list, the content
// list and the buttons, as the host of TheoryList; its messages, questions
// and file dialogs are real modal dialogs. It marks itself for the
// single-instance test and keeps its placement. ASCII only: every text
// comes from TheoryTexts. Private to qvtheory and its tests.
#ifndef QVTHEORY_LIST_DIALOG_H
#define QVTHEORY_LIST_DIALOG_H

#include "qvtheory/theory_list.h"

#include <QDialog>

#include <map>
#include <string>

class QListWidget;
class QMenu;
class QPushButton;

namespace qv::theory {

class ListDialog : public QDialog, public ListHost {
public:
    // `profile_file`: the program's profile, where "Settings"/"WindowPos" lives.
    // `construct`: the construction dialog that buttons 1 and 1010 open.
    ListDialog(ZTheories &theories, std::string profile_file, QWidget *parent = nullptr,
               TheoryList::ConstructHook construct = {});
    ~ListDialog() override;

    TheoryList &logic() { return logic_; }
    QListWidget *theory_list() const { return theories_; }
    QListWidget *content_list() const { return content_; }
    QPushButton *button(int id) const;

    // ---- ListHost ----
    void set_entries(const std::vector<std::string> &titles, int select) override;
    void select(int index) override;
    void set_content(const std::vector<std::string> &lines) override;
    void set_enabled(int id, bool enabled) override;
    int current() const override;
    std::vector<int> selected() const override;
    void focus_list() override;
    void wait_cursor(bool on) override;
    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text) override;
    int edit_theory(ZTheories &theories, int code) override;
    SaveAnswer save_path(std::string_view suggested, std::string &path) override;
    bool open_path(std::string &path) override;

    void done(int result) override;
    // The window's own menu (a right click on the dialog): the version item,
    // command 16, which a desktop's window menu cannot carry here.
    QMenu *window_menu() const { return window_menu_; }

private:
    void restore_placement();

    std::string profile_;
    TheoryList logic_;
    QListWidget *theories_ = nullptr;
    QListWidget *content_ = nullptr;
    std::map<int, QPushButton *> buttons_;
    bool closed_ = false;
    QMenu *window_menu_ = nullptr;
};

// The file dialogs' filter in Qt's spelling, from the "name|pattern|...||"
// form of TheoryTexts::file_filter.
QString qt_file_filter(std::string_view filter);

} // namespace qv::theory

#endif
