// ShowAgentDlg2 and ShowAgentDlg: the agent dialog over a race card, run
// modally for the host program.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only.
// The entry points of the agent dialog.
#include "qvcond/qvcond.h"

#include "qvcond/agent_dialog.h"

#include "qvutil/boundary.h"
#include "qvbase/qvbase.h"

namespace {

using qv::cond::AgentModel;

// The race card of a race code, or null when the dialog is refused.
std::unique_ptr<AgentModel> agent_model(const char *race_code)
{
    // The lookups of qvbase keep no state of their own.
    static qv::cond::LibraryLookups lookups;
    if (!race_code)
        return nullptr;
    qv::Block card(get_denma2code(race_code));
    if (!card || card.count() != 1)
        return nullptr;
    qv::Block runners(get_denmah2code(race_code, ""));
    if (!runners || runners.count() == 0 || runners.count() > qv::cond::kMaxRunners)
        return nullptr;
    return std::make_unique<AgentModel>(std::move(card), std::move(runners), qv::data_dir() + "/", lookups);
}

} // namespace

extern "C" {

int ShowAgentDlg2(QWidget *parent, const char *race_code)
{
    qv::no_throw_void([&] {
        std::unique_ptr<AgentModel> model = agent_model(race_code);
        if (!model)
            return;
        auto *dialog = new CAgentDlg(std::move(model), false, parent);
        dialog->start();
        dialog->show();
    });
    return 0;
}

int ShowAgentDlg(QWidget *parent, const char *race_code)
{
    qv::no_throw_void([&] {
        std::unique_ptr<AgentModel> model = agent_model(race_code);
        if (!model)
            return;
        CAgentDlg dialog(std::move(model), true, parent);
        dialog.start();
        dialog.exec();
    });
    return 0;
}

} // extern "C"
