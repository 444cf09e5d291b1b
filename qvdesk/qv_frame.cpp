// CQvFrame: the defaults of the feature-window base. ASCII only (Qt).
#include "qvdesk/qv_frame.h"

CQvFrame::CQvFrame() { setAttribute(Qt::WA_DeleteOnClose, false); }
CQvFrame::~CQvFrame() = default;

bool CQvFrame::LoadFromList(const void *) { return false; }
bool CQvFrame::LoadFromCode(const char *) { return false; }
bool CQvFrame::LoadFromSpDenma(const _tagSPDENMA &) { return false; }
bool CQvFrame::LoadFromTokuReg(const char *) { return false; }
bool CQvFrame::Predict(const std::string &, bool, int, int, int, bool) { return false; }
bool CQvFrame::LoadIndex(int, const std::string &, const void *) { return false; }
bool CQvFrame::SetSearchResult(CSearchDlg *) { return false; }
bool CQvFrame::SetHorseNameResult(std::unique_ptr<ZSearchHorse> &, int, const std::vector<std::string> &)
{
    return false;
}
bool CQvFrame::StartSearch(const void *) { return false; }

bool CQvFrame::handles_command(int) const { return false; }
bool CQvFrame::command_enabled(int) const { return true; }
void CQvFrame::on_command(int) {}

void CQvFrame::refresh_after_options() {}
void CQvFrame::apply_result_columns() {}
void CQvFrame::GetPrintText(std::vector<std::string> &) const {}
qv::grid::GridModel *CQvFrame::print_grid() { return nullptr; }

// The extended command box comes with its own issue; until then there is
// nobody to tell.
void CQvFrame::on_mdi_activate(bool) {}
