// The construction dialog's object for its host: the profile read and
// written, the dialog made and run.
#include "qvbuild/qvbuild.h"

#include "qvbuild/mth_dialog.h"
#include "qvbuild/settings.h"
#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::build {
// Wraps the construction dialog for its host: the constructor loads the settings from the profile,
// DoModal() runs a dialog on them and takes the changed settings back, and the destructor saves
// them. The host sees the item flags as m_NoItem, which is copied into the settings before use and
// back afterwards.
std::string host_profile() { return qv::registry_file(kHostKey); }
} // namespace qv::build

CMthDlg::CMthDlg(QWidget *parent)
    : parent_(parent), settings_(std::make_unique<qv::build::ConstructSettings>(
                           qv::build::ConstructSettings::load(qv::build::host_profile())))
{
    std::memcpy(m_NoItem, settings_->no_item.data(), sizeof m_NoItem);
}

CMthDlg::~CMthDlg()
{
    // The host may have changed m_NoItem since the last copy, so its bytes replace the stored
    // flags.
    std::memcpy(settings_->no_item.data(), m_NoItem, sizeof m_NoItem);
    settings_->save(qv::build::host_profile(), m_bRebuild == 0);
}

int CMthDlg::DoModal()
{
    std::memcpy(settings_->no_item.data(), m_NoItem, sizeof m_NoItem);
    qv::build::MthDialog::Rebuild rebuild{m_bRebuild != 0, m_nTheoryCode, m_strTheoryTitle};
    qv::build::MthDialog dialog(m_pHorseDB, *settings_, rebuild, parent_);
    dialog.set_services(m_pServices);
    dialog_ = &dialog;
    const int result = dialog.exec();
    // The dialog is a local, so its address must not outlive this call.
    dialog_ = nullptr;
    *settings_ = dialog.construction().settings();
    std::memcpy(m_NoItem, settings_->no_item.data(), sizeof m_NoItem);
    return result;
}
