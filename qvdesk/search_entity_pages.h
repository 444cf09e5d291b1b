// The entity condition pages of the search dialog without widgets (private
// to qvdesk): CSearchHorsePg, CSearchSirePg, CSearchJockeyPg and
// CSearchStablePg over SearchPage. CP932; no Qt.
#ifndef QVDESK_SEARCH_ENTITY_PAGES_H
#define QVDESK_SEARCH_ENTITY_PAGES_H

#include "qvdesk/search_page.h"

#include <tuple>

namespace qv::desk::search {

// The name and match method every entity page starts with.
class EntityPage : public SearchPage {
public:
    EntityPage(ZHorseDB *db, int tab, std::string section, std::string file);

protected:
    std::string name() const;
    int match() const; // the combo index + 1
    // (value, period code, operator code) of a jockey or stable condition.
    std::tuple<int, int, int> triple_of(int box) const;
    // The age group's birth choice is on (its box and bit 31).
    bool birth_chosen() const;
    // -1 for no condition or a birth choice, else the bands.
    int age_value() const;
};

class CSearchHorsePg : public EntityPage {
public:
    CSearchHorsePg(ZHorseDB *db, const std::string &file);
    void GetConditionLines(std::vector<std::string> &lines) const override;

protected:
    int fill(SearchObjects &objects) override;
};

class CSearchSirePg : public EntityPage {
public:
    CSearchSirePg(ZHorseDB *db, const std::string &file);
    void GetConditionLines(std::vector<std::string> &lines) const override;

protected:
    int fill(SearchObjects &objects) override;
    bool valid(const std::string &key, int v) const override;
};

// The jockey and stable pages' shared controls.
class PersonPage : public EntityPage {
public:
    PersonPage(ZHorseDB *db, int tab, std::string section, const std::string &file);

protected:
    void add_person_controls(std::vector<std::string> age_bands, int band_from, int bel_box,
                             std::vector<std::string> bel_items);
    void add_person_numerics(int first_box);
    bool valid(const std::string &key, int v) const override;
    int birthday() const; // yyyymmdd when the birth choice is on, else 0
    std::string age_line() const;
};

class CSearchJockeyPg : public PersonPage {
public:
    CSearchJockeyPg(ZHorseDB *db, const std::string &file);
    void GetConditionLines(std::vector<std::string> &lines) const override;

protected:
    int fill(SearchObjects &objects) override;
};

class CSearchStablePg : public PersonPage {
public:
    CSearchStablePg(ZHorseDB *db, const std::string &file);
    void GetConditionLines(std::vector<std::string> &lines) const override;

protected:
    int fill(SearchObjects &objects) override;
};

} // namespace qv::desk::search

#endif
