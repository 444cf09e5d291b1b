// ZTheories: the user's stored theories, listed, stored, deleted, exported
// and imported through the theory store of qvbase, and the static catalogue
// of the 101 prediction items: names, descriptions, parameter kinds and
// defaults, search and display groups, and the validation of a theory.
//
// A catalogue position counts from 0 in display order; a row is the display
// position 1 to 101, the row of param_table (getitemofst gives the row of an
// item number). Parameter kinds: 0 none (value 0), 1 distance range in
// metres (0, 200, 400, 600), 2 number of most recent races (1 to 10, 999),
// 3 period in months before the race (1, 3, 6, 12, 24).
//
// Failures come back as -1, null, false or ""; nothing is set on the
// database object. Theories handed out by pointer belong to the list and
// stay valid until the next search, store, loadtheory or deletetheory.
#ifndef QVMODEL_ZTHEORIES_H
#define QVMODEL_ZTHEORIES_H

#include "qvmodel/theory/ZTheory.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ZHorseDB;

// One entry of the name table: the item number and its name, zero-filled.
struct _tagTHITEMNAME {
    std::int32_t no;
    char name[76];
};
static_assert(sizeof(_tagTHITEMNAME) == 80);

class ZTheories {
public:
    static constexpr int theorynomax = 101;

    // Columns of param_table.
    enum { kSearchGroup, kKind1, kKind2, kDefault1, kDefault2, kItemNo, kDisplayGroup };
    // One row per display position 1 to 101; row 0 holds no item
    // (-1, 0, 0, 0, 0, 0, -1).
    static const int param_table[102][7];
    // By item number (entry 0 ""): the name, CR LF, a one-line description,
    // CR LF (item 38 has no final CR LF).
    static const char *const desc[102];
    // The name table in display order, built on first use.
    static _tagTHITEMNAME itemname[101];
    static int itemnamecount;

    // An empty list; nothing is read until search.
    explicit ZTheories(ZHorseDB *db) : db_(db) {}
    ZTheories(const ZTheories &) = default;
    ZTheories &operator=(const ZTheories &) = default;
    virtual ~ZTheories() = default;

    // Reloads the stored theories in the store's order; their number, or -1
    // when the list cannot be read (the list is then empty).
    virtual int search();
    virtual int gettheorycount() const { return static_cast<int>(theories_.size()); }
    // Null outside 0 to count - 1.
    virtual ZTheory *gettheory(int i);
    // The first loaded theory with the code, or null.
    virtual ZTheory *gettheorybycode(int code);
    // Writes the loaded theory of the code to an export file; -1 when no
    // loaded theory has the code or the file cannot be written.
    virtual int savetheory(const char *path, int code);
    // Reads an export file, checks it and stores it as a new theory (the code
    // it carries is ignored); the new code, or -1.
    virtual int loadtheory(const char *path);
    // Stores a copy: replaces the stored theory of its code or adds it under
    // a new code; reloads and returns the code, or -1 (the list unchanged).
    virtual int store(ZTheory *theory);
    // Writes nothing.
    virtual void print() const {}
    // 0 at once for a negative count; -1 when the store fails; else reloads.
    virtual int deletetheory(int *codes, int count);
    // -1 when no loaded theory has the code or the store fails; else
    // reloads and returns 0.
    virtual int deletetheory(int code);

    // ---- The catalogue ---------------------------------------------------------

    static int getitemcount(); // 101
    // Name (trailing blanks removed) and item number of catalogue position
    // pos 0 to 100; "" and -1 outside.
    static std::string getitemname(int pos);
    static int getitemno(int pos);
    // The name of an item number; "" when no item has it.
    static std::string getitemname_no(int number);
    // The row (position + 1) of an item number; 0 when no item has it.
    static int getitemofst(int number);
    // The search group of catalogue position pos; -1 outside.
    static int getcategory(int pos);
    // Parameter kinds and defaults of a row; 0 and 0 outside 1 to 101.
    static void getparams(int row, int &kind1, int &kind2);
    static void getdefault(int row, int &default1, int &default2);
    // Search group, item number and display group of a row; -1, 0 and -1
    // outside 1 to 101 (row 0 included).
    static int getcategory_no(int row);
    static int getlabel_no(int row);
    static int getcategory2_no(int row);
    // The desc text of an item number; "" outside 1 to 101.
    static const char *getdesc(int number);
    // True for a valid theory: 1 to 8 items, item numbers 1 to 101, weights
    // 1 to 100, each parameter one of the values its kind allows. A
    // parameter whose kind is 0 is set to 0 in the record; parameter 3 is
    // not looked at.
    static bool check(_tagTHEORYREC *record);
    // The values a parameter of the kind allows, in the order the editor and
    // the theory search offer them; none for another kind.
    static std::span<const int> getkindvalues(int kind);

protected:
    // Builds the name table; 101.
    static int searchitem();

private:
    ZHorseDB *db_;
    std::vector<ZTheory> theories_;
};

#endif
