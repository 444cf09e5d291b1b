// ZOdds: the odds of one race, from the race's odds record (the final odds,
// or the forecast and advance odds) and from the betting terminal's odds file
// of the race, either of which may be absent.
//
// Numbers are horse numbers 1 to 18 and brackets 1 to 8. Integer forms give
// the odds in tenths (12.3 is 123) and kNone (INT_MAX) for a combination out
// of range or without a value (none, scratched or marked). Text forms give
// "%d.%d" below 100.0 (place and wide below 10.0) and "%d" from there on,
// "☆" for a marked value, "ﾄﾘｹｼ" for a scratched runner, "" for no value;
// place and wide join their lowest and highest odds as "1.2-1.5".
//
// Bet types of the terminal are the ticket digits: 0 単勝, 1 複勝, 2 枠連,
// 3 馬連, 4 ワイド, 5 馬単, 6 ３連複.
#ifndef QVMODEL_ZODDS_H
#define QVMODEL_ZODDS_H

#include "qvmodel/objects/ZSubObject.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

class ZOdds : public ZSubObject {
public:
    static constexpr int kNone = INT_MAX;

    // One entry of a popularity list: the numbers (unused ones 0), the odds
    // in tenths (odds and high; high is the upper odds of place and wide, else
    // equal to odds) and the text. An index out of range gives an entry
    // without numbers, kNone and "".
    struct Entry {
        int num[3] = {0, 0, 0};
        int odds = kNone;
        int high = kNone;
        std::string text;
    };

    // Loads the odds record of the race (final: the final odds, else the
    // forecast or advance odds) and the terminal's odds of the race. A failed
    // lookup leaves error 1002 on the database object and that source absent.
    ZOdds(ZHorseDB *database, const char *racecode, int runners, bool final);
    ~ZOdds() override;

    // Some odds were loaded.
    bool isexist() const { return has_record() || ispatexist(); }
    // Quinella odds are held: a quinella text of the record with a digit, or
    // terminal odds of type 3.
    bool is_umaren() const;
    bool ispatexist() const { return pat_loaded_; }
    bool ispattype(int type) const;
    // "JRA PATオッズ 15:30現在" for terminal odds, "予想オッズ" for forecast
    // odds, "15:30発表" for final odds; "" without odds.
    std::string desc() const;

    // 単勝: the terminal's odds when it holds win odds and its status is not
    // "0", else the record's. True when a value came out.
    bool tansho(int h, int &odds) const;
    std::string tansho(int h) const;
    // 複勝 and ワイド (a < b): terminal only.
    bool fukusho(int h, int &low, int &high) const;
    std::string fukusho(int h) const;
    bool wide(int a, int b, int &low, int &high) const;
    std::string wide(int a, int b) const;
    // 枠連 (1 <= a <= b <= 8) and 馬連 (a < b): the terminal's odds when it
    // holds the type, else the record's.
    bool wakuren(int a, int b, int &odds) const;
    std::string wakuren(int a, int b) const;
    bool umaren(int a, int b, int &odds) const;
    std::string umaren(int a, int b) const;
    // 馬単 (a then b) and ３連複 (a < b < c): terminal only.
    bool umatan(int a, int b, int &odds) const;
    std::string umatan(int a, int b) const;
    bool sanren(int a, int b, int c, int &odds) const;
    std::string sanren(int a, int b, int c) const;

    // ---- Popularity lists, the favourite first --------------------------------
    // Win, bracket and quinella from the same source as the integer forms;
    // exacta and trio from the terminal. Entries without a value are left
    // out; a marked value comes after every number; equal odds keep the order
    // of their combinations. The place list follows the win list (entry i is
    // the place odds of the horse at win position i); the wide list holds the
    // pairs of the quinella list ordered by their lowest wide odds, pairs
    // without wide odds last, so ninki_umacnt is its length too.
    int ninki_tancnt() const { return static_cast<int>(win_.size()); }
    int ninki_wakcnt() const { return static_cast<int>(bracket_.size()); }
    int ninki_umacnt() const { return static_cast<int>(quinella_.size()); }
    int ninki_utncnt() const { return static_cast<int>(exacta_.size()); }
    int ninki_srfcnt() const { return static_cast<int>(trio_.size()); }
    Entry ninki_tansho(int i) const;
    Entry ninki_fukusho(int i) const;
    Entry ninki_wakuren(int i) const;
    Entry ninki_umaren(int i) const;
    Entry ninki_wide(int i) const;
    Entry ninki_umatan(int i) const;
    Entry ninki_sanren(int i) const;

private:
    struct Pat {
        int type, num[3];
        std::string low, high; // 5-character odds texts
    };
    // An odds text read: a number of tenths, a mark ("*"), a scratched
    // runner ("/") or none (' ').
    struct Value {
        char kind = ' ';
        int tenths = kNone;
    };
    static Value parse(std::string_view text);
    // The odds of a combination of a bet type from the source of its type,
    // with the upper odds of place and wide in *high; none out of range.
    Value value(int type, int a, int b, int c, Value *high = nullptr) const;
    bool has_record() const { return !record_.empty(); }
    bool horse(int h) const;
    const Pat *pat(int type, int a, int b, int c) const;
    int integer(int type, int a, int b, int c) const;
    bool range(int type, int a, int b, int &low, int &high) const;
    std::string text(int type, int a, int b, int c) const;
    void build_lists(const void *odds_block);

    std::string record_; // the odds record, or empty
    bool final_;
    int runners_;
    bool pat_loaded_ = false;
    std::string pat_time_; // hhmm
    char pat_status_ = ' ';
    std::vector<Pat> pat_;
    std::vector<Entry> win_, bracket_, quinella_, wide_, exacta_, trio_;
};

#endif
