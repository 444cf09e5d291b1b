// ZObject: the base of the data objects. A data object borrows the
// program's database object; the window that creates it deletes it through
// this virtual destructor.
#ifndef QVMODEL_ZOBJECT_H
#define QVMODEL_ZOBJECT_H

class ZHorseDB;

class ZObject {
protected:
    ZHorseDB *db;

public:
    explicit ZObject(ZHorseDB *database);
    virtual ~ZObject();
    ZObject(const ZObject &) = default;
    ZObject &operator=(const ZObject &) = default;
};

#endif
