// qvloader: the registration manager. ASCII only (Qt); its texts come from
// LoaderTexts and, for the first start on a root without a database, from
// qvbase. The argument the main program passes ("1") is ignored.
#include "qvloader/loader_texts.h"
#include "qvloader/main_window.h"
#include "qvloader/services.h"

#include "qvbase/qt/qt_services.h"
#include "platform/qt_text.h"
#include "platform/secret_store.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <memory>
#include <string_view>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    using qv::loader::LoaderTexts;

    // A second start brings the first one to the front and ends.
    if (find_prev_wnd(1) == 1)
        return 0;
    qv::QtServices ui;

    // The first start on an empty root asks once and makes the root; No
    // ends below as a root without a database always has.
    const QString caption = qv::to_qstring(LoaderTexts::caption());
    const int first = qv::base::first_start(
        [&](std::string_view question) {
            return QMessageBox::question(nullptr, caption, qv::to_qstring(question), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) == QMessageBox::Yes;
        },
        [&](std::string_view message) { QMessageBox::critical(nullptr, caption, qv::to_qstring(message)); });
    if (first < 0)
        return 1;

    // qv::data_dir() is CP932 already.
    std::string data = qv::data_dir() + "/";
    if (init_db(data.c_str(), 0) < 0) {
        QMessageBox::critical(nullptr, qv::to_qstring(LoaderTexts::caption()),
                              qv::to_qstring(LoaderTexts::db_open_failed()));
        return 1;
    }
    init_history_data(data.c_str());
    set_history_write();

    auto services = qv::loader::make_qvbase_services();
    // The member password is kept in the desktop's secret service, or for
    // this run only where there is none.
    std::unique_ptr<qv::SecretStore> secrets = qv::make_desktop_secrets();
    qv::loader::Profile profile;
    qv::loader::LoaderPaths paths = qv::loader::LoaderPaths::from_root();
    std::string compact =
        (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "qvcompact").string();
    if (!std::filesystem::exists(compact))
        compact = (std::filesystem::path(paths.program_dir) / "qvcompact").string();

    int rc = 0;
    {
        qv::loader::LoaderWindow window(*services, *secrets, {profile, paths, compact});
        window.show();
        set_prop(static_cast<QWidget *>(&window), 1);
        if (profile.get_int("OPTION", "LASTCOMPACT", 0) == 0)
            profile.write_int("OPTION", "LASTCOMPACT", ut2jd(qv::today()));
        rc = app.exec();
        remove_prop(static_cast<QWidget *>(&window), 1);
    }
    term_db_ex();
    return rc;
}
