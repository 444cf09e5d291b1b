// What the options sheet edits: the pages a mode shows, and copies of the
// members page by page. The sheet's widgets work on this model only; on OK
// the pages that were opened write their values back into the members.
// Private to qvoption and its tests.
#ifndef QVOPTION_SHEET_MODEL_H
#define QVOPTION_SHEET_MODEL_H

#include "qvoption/qvoption.h"

#include "qvoption/bet_patterns.h"
#include "qvoption/option_pages.h"

#include <optional>
#include <string>
#include <vector>

namespace qv::option {

enum class Page : int {
    Mail,
    Quinella,
    Bracket,
    WinPlace,
    Exacta,
    Trio,
    BetType,
    Marks,
    SearchYears,
    History,
    Results,
    RaceCard,
    Paper,
    Terminal,
};
inline constexpr int kPageCount = 14;

// The pages of DoModal by the host's mode flags, in the sheet's order.
std::vector<Page> sheet_pages(bool mail_mode, bool kaime_mode);

class SheetModel {
public:
    explicit SheetModel(const COptionProperty &options);

    // A page's opening, run when the sheet shows it (the search years read
    // the database's years, the mail page the dial-up entries).
    void open(Page page);
    bool opened(Page page) const { return opened_[static_cast<int>(page)]; }

    // The first opened page whose values are refused (a number out of
    // range), if any.
    std::optional<Page> refused() const;
    // Writes every opened page into the members; nothing when one is
    // refused (false).
    bool apply(COptionProperty &options);

    PatternPage patterns[5] = {PatternPage(0), PatternPage(1), PatternPage(2), PatternPage(3), PatternPage(4)};
    int bet_type = 0;
    MarksPage marks;
    std::optional<SearchYearsPage> years;
    std::string history; // 30 characters '0' or '1'
    std::string results; // the results-display text
    int denma5 = 0, course = 0, exvs = 0;
    int direction = 0, color = 0, interval = 60, margin = 0;
    std::string pat_path, pat_user, pat_pass;
    int pat_v50 = 0, pat_login = 0, pat_gete = 0, pat_wait = 300, pat_opwait = 3000;
    MailPage mail;

private:
    const COptionProperty &options_;
    bool opened_[kPageCount] = {};
};

} // namespace qv::option

#endif
