// The theory editor's start-up and run.
#include "qvtheory/start.h"

#include "qvtheory/theory_texts.h"
#include "platform/qt_text.h"
#include "qvbase/qt/qt_services.h"
#include "qvbase/qvbase.h"
#include "qvbuild/qvbuild.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QMessageBox>

#include <cstring>

namespace qv::theory {

std::string profile_file() { return qv::registry_file(kRegistryKey); }

TheoryApp::TheoryApp() = default;

TheoryApp::~TheoryApp()
{
    dialog_.reset();
    theories_.reset();
    db_.term();
}

TheoryApp::Start TheoryApp::init()
{
    // A second start brings the first one to the front and ends.
    if (find_prev_wnd(2) != 0)
        return Start::running;
    // The options this program reads are its own.
    qv::option::set_host_key(kRegistryKey);
    services_ = std::make_unique<qv::QtServices>();
    if (!db_.init(qv::utf8_to_cp932(qv::data_dir()) + "/")) {
        error_ = db_.geterrmessage();
        return Start::no_database;
    }
    theories_ = std::make_unique<ZTheories>(&db_);
    dialog_ = std::make_unique<ListDialog>(*theories_, profile_file(), nullptr,
                                           [this](const ConstructRequest &request) { construct(request); });
    return Start::ok;
}

void TheoryApp::construct(const ConstructRequest &request)
{
    // A rebuild belongs to the list dialog; a new construction stands alone.
    CMthDlg dialog(request.rebuild ? dialog_.get() : nullptr);
    dialog.m_pHorseDB = &db_;
    dialog.m_pServices = services_.get();
    if (request.rebuild) {
        std::memcpy(dialog.m_NoItem, request.no_item.data(), sizeof dialog.m_NoItem);
        dialog.m_nTheoryCode = request.code;
        dialog.m_strTheoryTitle = request.title;
        dialog.m_bRebuild = 1;
    }
    dialog.DoModal();
}

int run_program()
{
    TheoryApp app;
    switch (app.init()) {
    case TheoryApp::Start::running: return 0;
    case TheoryApp::Start::no_database:
        QMessageBox::critical(nullptr, qv::to_qstring(TheoryTexts::app_name()), qv::to_qstring(app.error()));
        return 1;
    case TheoryApp::Start::ok: break;
    }
    app.dialog()->exec();
    return 0;
}

} // namespace qv::theory
