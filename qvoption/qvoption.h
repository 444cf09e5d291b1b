// qvoption: the options library. The options object COptionProperty loads
// every user option of a program into public members that the program reads
// directly, and edits and stores them in a tabbed options sheet.
//
// Contract:
// - Options live in the host program's profile, section "OPTION" (the INI
//   file of the key qv::option::host_key(), "Sorahane\Fudo\qvdesk" unless the
//   host sets its own), and under two fixed keys shared by every host: the
//   prediction marks under "Software\Sorahane\Haruno\qvdesk\option" and the
//   newspaper settings under "Software\Sorahane\Haruno\qvpaper\option".
//   Binary blocks are stored as hex text of their little-endian bytes
//   (docs/qvoption.md).
// - The terminal password never reaches a file: it is kept by the secret
//   store (the desktop's secret service, else only for the running program).
// - Every construction reads the store afresh; the modal calls store only on
//   OK. Texts are CP932 in fixed fields, terminated.
// - User-interface thread only. Nothing here throws: when memory runs out a
//   reader keeps its defaults and a writer stores nothing further.
#ifndef QVOPTION_QVOPTION_H
#define QVOPTION_QVOPTION_H

#include "qvbase/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace qv {
class SecretStore;
}

// One bet pattern, ZTheoryOption (qvbase/records.h): 26 int32 words, word 0
// the size stamp 104, word 1 the record index 0 to 4 (docs/qvoption.md lists
// the rest). The options object keeps five, in the order quinella/wide,
// bracket quinella, win/place, exacta, trio.

// The mail and dial-up settings of the batch prediction results (536 bytes);
// texts are terminated within their fields.
struct _tagOPMAILREC {
    char MAILADDR[128];
    char SMTPSERVER[128];
    char FROM[128];
    std::int32_t ADDFROM;
    std::int32_t ADDSUBJECT;
    std::int32_t SPLITBYTE; // 0: no splitting
    std::int32_t ENDOFSEND;
    std::int32_t SBEFDIAL;
    std::int32_t SAFDCONNECT;
    char DUPNAME[128];
};
static_assert(sizeof(_tagOPMAILREC) == 536 && offsetof(_tagOPMAILREC, ADDFROM) == 384 &&
                  offsetof(_tagOPMAILREC, DUPNAME) == 408,
              "the batch prediction reads these offsets");

class COptionProperty {
public:
    // Loads every option (parent: the owner of the sheet, may be null).
    explicit COptionProperty(QWidget *parent = nullptr);
    virtual ~COptionProperty();
    COptionProperty(const COptionProperty &) = delete;
    COptionProperty &operator=(const COptionProperty &) = delete;

    // The sheet with the pages the mode flags select; on OK every page's
    // values become the members and are stored. 1 for OK, 2 for cancel.
    virtual int DoModal();
    // The career-display page alone (stores HVOPTION), the results-display
    // page alone (RVOPTION), the race-card page alone (DENMA5, TSCOURSE,
    // TSEXVS).
    virtual int DoModalSenrekiView();
    virtual int DoModalSeisekiView();
    virtual int DoModalDenmaView();

    // Stores every option but UDYOSOU, in the writers' fixed order.
    void RegOptionValue();
    // Sets m_UseDenYosou and stores it at once.
    void SetUseDenYosouValue(int value);

    std::int32_t m_Kaime[3][7];   // older bet patterns: quinella, bracket, win/place
    ZTheoryOption m_KaimeNewt[5]; // bet patterns (see ZTheoryOption)
    char m_ExMark[258];           // 256 mark bytes (2 per place), a line feed, a zero
    char m_HvOption[31];          // career-display columns, '1' shown; [22] always '0'
    std::string m_PatPath;        // the betting terminal's program file
    int m_BuyB = 0;               // bet type 0 to 6
    int m_Denma5 = 0;             // item of the race card's last-five columns, 0 to 7
    std::string m_PatUser;        // member number, at most 8 bytes
    std::string m_PatPass;        // password, at most 4 bytes; plain only in memory
    int m_PatWait = 300;          // seconds until the terminal's input screen shows
    int m_PatLogin = 0;           // 1: log in after starting the terminal
    int m_PatGetE = 0;            // 1: fetch the betting guide after the login
    int m_PatOpWait = 3000;       // longest wait per terminal operation, ms
    int m_PatV50 = 0;             // 1: the newer terminal
    int m_SSYear[4];              // first search years: horses, sires, jockeys, stables
    int m_TsCourse = 0;           // race kind of the match table, 0 to 3
    int m_TsExVs = 0;             // 1: only races with an opponent
    char m_RvOption[30];          // results-display columns: 20 characters, terminated
    int m_Direction = 0;          // newspaper: 0 horizontal, 1 vertical
    int m_ColorMode = 0;          // 0 monochrome, 1 colour
    int m_Interval = 60;          // days of a rest, 1 to 32767
    int m_Margin = 0;             // bottom margin in mm, 0 to 1000
    bool m_bMailMode = false;     // set by the host before DoModal
    bool m_bKaimeMode = false;    // set by the host before DoModal
    _tagOPMAILREC m_OpMail;
    int m_UseResDetail = 0; // 1: detailed batch results
    int m_UseDenYosou = 0;  // race-card prediction flag

protected:
    void GetExMark();
    void SetExMark();
    void GetKaime();
    void SetKaime();
    void GetHvOpt();
    void SetHvOpt();
    void GetPat();
    void SetPat();
    void GetWu();
    void SetWu();
    void GetDen();
    void SetDen();
    void GetUseDenYosou();
    void SetUseDenYosou();
    void GetOpMail();
    void SetOpMail();
    void GetSSYear();
    void SetSSYear();
    void GetTsVal();
    void SetTsVal();
    void GetRvOpt();
    void SetRvOpt();
    void GetQvpaperOpt();
    void SetQvpaperOpt();

private:
    QWidget *parent_;
};

// A memo of one record: bound to a kind ('0' horse, '1' sire, '2' jockey,
// '3' stable, '4' race result, '5' race card; 0 unbound), a record key and
// a title.
class ZsMemo {
public:
    ZsMemo();
    ZsMemo(int kind, const std::string &key, const std::string &title);
    ZsMemo(const ZsMemo &) = default;
    ZsMemo &operator=(const ZsMemo &) = default;
    virtual ~ZsMemo();

    // The memo search over parent, the main window: a chosen memo is opened
    // through parent's qv::option::OpenByKind. The dialog's result.
    int Search(QWidget *parent);
    // The memo input of the bound record: 1 OK, 2 cancel; 2 at once when
    // the key or the title is empty or the kind is 0.
    int ViewInput(QWidget *parent);
    // 1 when a memo of the bound record exists, else 0 (also unbound).
    int IsMemoExist();

    std::string m_Key;
    std::string m_Title;
    int m_Kind = 0;
};

// The import of user data: from the data folder of an earlier installation
// and from the betting terminal's purchase history.
class CExDataReg {
public:
    CExDataReg();
    virtual ~CExDataReg();
    CExDataReg(const CExDataReg &) = delete;
    CExDataReg &operator=(const CExDataReg &) = delete;

    // The import dialog over parent (the main window): 1 when it was closed
    // with its end button.
    int exec(QWidget *parent);
    // The terminal history of the terminal named in the options: -1 at once
    // without a terminal path, else 1 for OK and 2 for cancel.
    int execpatbet(QWidget *parent);
};

namespace qv::option {

// What the memo search asks of the window it runs over (the main window):
// to open the window of a record by the memo kind and the code (the first
// 12 characters, trailing blanks cut), as the open-child request by kind.
// The main window implements it beside its QWidget.
class OpenByKind {
public:
    virtual ~OpenByKind() = default;
    virtual void open_by_kind(char kind, const std::string &code) = 0;
};

// The registry key of the host program's profile, whose section "OPTION"
// holds the options ("Sorahane\Fudo\qvdesk" until a host sets its own).
void set_host_key(std::string_view key);
std::string host_key();

// The store of the terminal password (platform/secret_store.h): the one
// installed, else the desktop's (made on first use).
qv::SecretStore &secret_store();
// Installs a store (borrowed until another is installed); null returns to
// the desktop's.
void set_secret_store(qv::SecretStore *store);

} // namespace qv::option

#endif
