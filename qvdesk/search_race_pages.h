// The race condition pages of the search dialog without widgets (private to
// qvdesk): CSearchDatePg, CSearchKaisaiPg and CSearchGradePg over SearchPage,
// with the race conditions they share. CP932; no Qt.
#ifndef QVDESK_SEARCH_RACE_PAGES_H
#define QVDESK_SEARCH_RACE_PAGES_H

#include "qvdesk/search_page.h"

#include <array>

namespace qv::desk::search {

class RacePage : public SearchPage {
public:
    RacePage(ZHorseDB *db, int tab, std::string section, std::string file);
    void GetConditionLines(std::vector<std::string> &lines) const override;
    // The picker limits: the first and last year of the race data.
    int first_year() const { return first_year_; }
    int last_year() const { return last_year_; }

protected:
    // Adds the shared groups and numeric conditions; the date page adds
    // 競馬場 first, the date and meeting pages クラス and 年齢 and レース.
    void add_race_controls(bool places, bool class_age, bool race_number, int uma_to);
    int fill(SearchObjects &objects) override;
    bool valid(const std::string &key, int v) const override;
    // The kind and the information structure.
    virtual int info(_tagZDetailRaceInfo &out) = 0;
    // Lines 0 to 4.
    virtual void head_lines(std::vector<std::string> &lines) const = 0;
    std::string combo_text(const std::string &key) const;
    int first_year_ = 0, last_year_ = 0;
};

class CSearchDatePg : public RacePage {
public:
    CSearchDatePg(ZHorseDB *db, const std::string &file);

protected:
    int info(_tagZDetailRaceInfo &out) override;
    void head_lines(std::vector<std::string> &lines) const override;
};

class CSearchKaisaiPg : public RacePage {
public:
    CSearchKaisaiPg(ZHorseDB *db, const std::string &file);

protected:
    int info(_tagZDetailRaceInfo &out) override;
    void head_lines(std::vector<std::string> &lines) const override;
};

class CSearchGradePg : public RacePage {
public:
    CSearchGradePg(ZHorseDB *db, const std::string &file);
    // The three grades' name lists from the page's search object, made when
    // missing (what showing the page does): false when it cannot be made.
    bool load_names();
    const std::vector<std::string> &names(int grade) const { return names_[static_cast<std::size_t>(grade % 3)]; }
    std::optional<Refusal> extra_check() const override;

protected:
    int info(_tagZDetailRaceInfo &out) override;
    void head_lines(std::vector<std::string> &lines) const override;

private:
    std::array<std::vector<std::string>, 3> names_;
    std::string racename_;
};

} // namespace qv::desk::search

#endif
