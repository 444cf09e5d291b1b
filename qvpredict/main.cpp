// qvpredict: the host of the batch prediction dialog. One instance (a second
// start raises the first and ends), the database of the installation's data
// folder, the options under its own profile key, and the dialog as its main
// window. ASCII only (Qt); its texts come from BatchTexts.
#include "qvbatch/batch_texts.h"
#include "qvbatch/qvbatch.h"

#include "platform/qt_text.h"
#include "qvbase/qt/qt_services.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    using qv::batch::BatchTexts;

    if (find_prev_wnd(4) == 1)
        return 0;
    qv::QtServices services;
    qv::option::set_host_key(qv::batch::kHostKey);

    ZHorseDB db;
    if (!db.init(qv::utf8_to_cp932(qv::data_dir()) + "/")) {
        QMessageBox::critical(nullptr, qv::to_qstring(BatchTexts::program_name()), qv::to_qstring(db.geterrmessage()));
        return 1;
    }
    CRaceYosouAllDlg dialog;
    dialog.m_pHorseDB = &db;
    dialog.m_bMainWindow = 1;
    dialog.DoModal();
    db.term();
    return 0;
}
