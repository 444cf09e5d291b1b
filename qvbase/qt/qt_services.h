// The user-interface side of qvbase's process and progress services in a Qt
// program: the processing window "CLS_SCP" with its wait cursor and dropped
// input, raising the marked main window when another start asks for it,
// and the watch of the request socket. A program makes one QtServices
// after its QApplication and passes its main QWidget to set_prop.
#ifndef PLATFORM_QT_SERVICES_H
#define PLATFORM_QT_SERVICES_H

#include <QObject>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <map>
#include <string>
#include <memory>
#include <vector>

class QLabel;
class QSocketNotifier;
class QWidget;

namespace qv {

class QtServices : public QObject {
public:
    // Installs the hooks of qvbase (qvb_set_ui_hooks, set_SCP_window_hook);
    // the destructor removes them and closes the processing window.
    QtServices();
    ~QtServices() override;
    QtServices(const QtServices &) = delete;
    QtServices &operator=(const QtServices &) = delete;

    // The processing window while it is open, else null, and its text.
    QWidget *processing_window() const;
    QString processing_text() const;

    // Top-level windows whose input gets through while the processing
    // window is open (a progress dialog's cancel button): allowed until
    // disallowed or destroyed.
    void allow_input(QWidget *window);
    void disallow_input(QWidget *window);

protected:
    // While the processing window is open, mouse and keyboard input to every
    // other widget but the allowed windows is dropped: it would otherwise be
    // replayed after the long operation.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void open_scp(void *context, void *parent);
    static void close_scp(void *context);
    static void show_text(void *context, const char *text, int with_total);
    static void raise_window(void *context, void *window, int kind);
    static void watch_requests(void *context, int fd, int active);

    QPointer<QWidget> window_;
    std::vector<QPointer<QWidget>> allowed_;
    QLabel *label_ = nullptr;
    // The last text, and when the window was last painted with one.
    std::string text_;
    QElapsedTimer painted_;
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
};

} // namespace qv

#endif
