// ZTidy: races, runners and payouts as tidy rows for the tools analysts use
// (one row per thing, English snake_case columns, codes decoded, numbers as
// numbers, null where the record holds nothing), decoded with the race
// objects' own texts (ZUtil, ZRaceHorse) and the code tables. The exporter
// writes these rows; the windows' copy and save commands can take them too.
//
// Texts stay CP932 like every text of the library: whoever writes a row out
// converts them at its own boundary. Rows are vectors of values in the
// order of the table's columns; a caller reuses one row for many records
// (the texts keep their capacity). Nothing here reads the database.
#ifndef QVMODEL_ZTIDY_H
#define QVMODEL_ZTIDY_H

#include "qvbase/records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One value of a row. Dates are yyyymmdd in number; kind says which member
// holds the value.
struct ZTidyValue {
    enum Kind : unsigned char { Null, Integer, Real, Text, Date };
    Kind kind = Null;
    std::int64_t number = 0;
    double real = 0;
    std::string text; // CP932

    void set_null() { kind = Null; }
    void set_int(std::int64_t v)
    {
        kind = Integer;
        number = v;
    }
    // A positive number, else null (the records write 0 for "none").
    void set_positive(std::int64_t v)
    {
        if (v > 0)
            set_int(v);
        else
            kind = Null;
    }
    void set_real(double v)
    {
        kind = Real;
        real = v;
    }
    void set_date(int yyyymmdd)
    {
        kind = Date;
        number = yyyymmdd;
    }
    // The text, or null when it is empty.
    void set_text(std::string_view v)
    {
        if (v.empty()) {
            kind = Null;
            return;
        }
        kind = Text;
        text.assign(v.data(), v.size());
    }
};

// A column of a table: its name, the kind of its values (Null never), and
// one line for the analysts' documentation.
struct ZTidyColumn {
    const char *name;
    ZTidyValue::Kind kind;
    const char *about;
};

using ZTidyRow = std::vector<ZTidyValue>;

class ZTidy {
public:
    ZTidy() = delete;

    // The columns of the three race tables.
    static std::span<const ZTidyColumn> race_columns();
    static std::span<const ZTidyColumn> runner_columns();
    static std::span<const ZTidyColumn> payout_columns();
    // The index of a column by name, or -1.
    static int column_index(std::span<const ZTidyColumn> columns, std::string_view name);

    // The bet types of the payout rows, in the order of the result's payout
    // fields; trifecta is named for completeness (no result field holds it).
    static std::span<const char *const> bet_types();

    // A race result (racermrec, the payouts read, the running data not
    // needed) as a row of race_columns.
    static void race_row(const _tagRACERMREC *race, ZTidyRow &row);
    // A runner result (racerhrec) as a row of runner_columns.
    static void runner_row(const _tagRACERHREC *runner, ZTidyRow &row);
    // The fields of racerhrec that runner_row reads: a reader of many runs
    // needs no other (qv::base::runners_of_spec).
    static std::span<const qv::Field> runner_fields();
    // The paid combinations of a race result, one row of payout_columns each,
    // appended to rows (reused from *used on: rows[*used] is the next one
    // written, *used counts the rows in use). Entries that repeat one
    // combination of one bet type are written once.
    static void payout_rows(const _tagRACERMREC *race, std::vector<ZTidyRow> &rows, std::size_t *used);

    // English words of the decoded codes, in the order of the codes of the
    // ZUtil text of the same name; "" for a code it has no text for.
    static std::string surface(char shibada, char agecond); // turf, dirt, jump
    static std::string going(char baba);                    // good, slightly_heavy, heavy, bad
    static std::string weather(char tenki);                 // sunny, cloudy, rain, ...
    static std::string direction(char usa);                 // right, left, straight
    static std::string pace(char code);                     // high, middle, slow
    static std::string sex(char seibet);                    // male, female, gelding
    // The status of a runner result: finished, demoted, dead_heat, fell,
    // disqualified, did_not_finish, scratched, excluded, from its incident
    // code (CYAKFUK, 2 characters).
    static std::string status(const char *incident2);
};

#endif
