// CQvFrame, the feature-window base of the main program (private to
// qvdesk): an MDI child's content with its kind, record key, title and
// provisional flag, the load operations the open requests call, and the
// commands the main frame routes to the active window first. ASCII only
// (Qt).
#ifndef QVDESK_QV_FRAME_H
#define QVDESK_QV_FRAME_H

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CSearchDlg;
class ZSearchHorse;
struct _tagSPDENMA;

namespace qv::grid {
class GridModel;
}

// A derived frame overrides the load operations of the requests of its kind
// (each false here): they read the database through the application's
// ZHorseDB, set m_nKind, m_strKey and m_strTitle and return true. On false
// the frame is deleted and no window shown; any message is the load's own.
class CQvFrame : public QWidget {
public:
    CQvFrame();
    ~CQvFrame() override;

    // Load from the request's list row (ZHorseList ... ZRaceList), from a code.
    virtual bool LoadFromList(const void *row);
    virtual bool LoadFromCode(const char *code);
    // Race cards: an assumed race card (a copy the frame may keep), a
    // special-registration record (360 bytes); the race-card totals from an
    // assumed race card.
    virtual bool LoadFromSpDenma(const _tagSPDENMA &card);
    virtual bool LoadFromTokuReg(const char *record);
    // Predictions, index windows, search results, comment searches.
    virtual bool Predict(const std::string &race_code, bool from_card, int theory, int pace, int going, bool special);
    virtual bool LoadIndex(int card_kind, const std::string &race_code, const void *parameters);
    virtual bool SetSearchResult(CSearchDlg *dialog);
    // Takes the search on success (kind 13); on false it stays the caller's.
    virtual bool SetHorseNameResult(std::unique_ptr<ZSearchHorse> &search, int count,
                                    const std::vector<std::string> &lines);
    virtual bool StartSearch(const void *conditions);

    // Commands: a frame that handles id says whether it is enabled and runs
    // it; the main frame asks the active frame first.
    virtual bool handles_command(int id) const;
    virtual bool command_enabled(int id) const;
    virtual void on_command(int id);

    // After the options changed: the career grid (kinds 1 to 4), the lists of
    // kinds 12 and 18 (refresh A); the result grid of kind 6 (refresh B).
    virtual void refresh_after_options();
    virtual void apply_result_columns();

    // The print text of the window: its header lines, then the current page;
    // and the grid printed after it (null: none). The print command 57607
    // prints both unless the window handles the command itself.
    virtual void GetPrintText(std::vector<std::string> &lines) const;
    virtual qv::grid::GridModel *print_grid();

    // Activation of its MDI window: tells the extended command box.
    virtual void on_mdi_activate(bool active);

    int m_nKind = 0;
    std::string m_strKey;
    std::string m_strTitle;
    int m_bProvisional = 0;
};

#endif
