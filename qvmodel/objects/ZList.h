// ZList: the base of the list rows, the rows of search results, pickers and
// day lists. Each row gives the code of its record; rows are deleted through
// this virtual destructor.
#ifndef QVMODEL_ZLIST_H
#define QVMODEL_ZLIST_H

#include <string>

class ZHorseDB;

class ZList {
protected:
    ZHorseDB *db;

public:
    explicit ZList(ZHorseDB *database);
    virtual ~ZList();
    ZList(const ZList &) = default;
    ZList &operator=(const ZList &) = default;
    virtual std::string getcode() const = 0;
};

#endif
