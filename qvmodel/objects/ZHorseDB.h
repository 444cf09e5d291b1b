// ZHorseDB: the database object of a program. It opens and closes the race
// database with the service library's modules and holds the last error
// (code, text, line) of the objects that borrow it.
//
// Error codes: 1001 not initialised, 1002 database failure, 1003 memory,
// 1004 bad argument, 1005 already initialised; msg holds their texts.
#ifndef QVMODEL_ZHORSEDB_H
#define QVMODEL_ZHORSEDB_H

#include <string>

class ZHorseDB {
public:
    static const char *msg[5];

    ZHorseDB() = default;
    ZHorseDB(const ZHorseDB &) = delete;
    ZHorseDB &operator=(const ZHorseDB &) = delete;
    // Closes the database when it is open.
    virtual ~ZHorseDB();

    // Opens the database of the data folder ("..\data\"; a separator is
    // appended when there is none) and starts the service modules. True when
    // open. Error 1005 when this or another object already holds the
    // database, 1002 when it cannot be opened.
    bool init(std::string datafolder);
    // Closes what init opened; nothing when closed.
    void term();
    bool isinit() const { return open_; }

    // The last error. The message shown is chosen by the code alone.
    void seterror(int code, std::string text, int line);
    void clearerror();
    // The text of 1001 to 1005 from msg; "" for other codes.
    std::string geterrmessage() const;
    int geterrorcode() const { return code_; }
    std::string geterrortext() const { return text_; }
    int geterrorline() const { return line_; }

    // The first and last year of race results; unchanged when closed.
    void getyear(int &first, int &last);
    // The first and last year of race cards; -1 for both when closed or
    // when there are none.
    void getyear_denma(int &first, int &last);
    // True while another program holds the database for a registration.
    bool islocked();
    // True when purchased-ticket data exist.
    bool ismoneydataexist();

private:
    bool open_ = false;
    int code_ = 0;
    std::string text_;
    int line_ = 0;
};

#endif
