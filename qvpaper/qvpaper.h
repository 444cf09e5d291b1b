// qvpaper: race newspapers. For each race two printed pages (race card,
// runners, predicted odds, past runs, training and comments) in the
// horizontal layout on a portrait sheet or the vertical layout on a
// landscape sheet, printed through the print dialog, a progress window with
// a cancel button and a printer device.
//
// Contract:
// - The print functions block the calling (GUI) thread for the whole job;
//   the progress window's pump lets the host's windows run meanwhile, and a
//   print call made from there is refused with 1 (busy).
// - Results: 1 busy; 0 the print dialog was cancelled or the job ran; -1 the
//   progress window could not be made, the document could not be started or
//   (single race) the race's data are missing. SetPrinterInfo: 1 confirmed,
//   0 not.
// - Race codes are 12 characters; the lists of the multi-race calls stand
//   back to back without terminators; the caller keeps and frees them.
// - The print settings, the three host settings and the busy mark live once
//   per process; qv::paper::reset_state restores them for tests.
// - The print dialog, the progress window and the message box come from a
//   qv::paper::Ui, the pages go to a qv::paper::Printer; both can be replaced
//   (tests use no dialog). The defaults are Qt's dialogs and a QPrinter that
//   writes a PDF file unless the dialog chose a printer.
// - Texts are CP932. Nothing here throws.
#ifndef QVPAPER_QVPAPER_H
#define QVPAPER_QVPAPER_H

#include "platform/canvas.h"
#include "platform/print_device.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

extern "C" {

// The bets and marks of one race that a host hands to the printer; records
// stand back to back. Texts are CP932, NUL-terminated within their fields.
struct QvpaperParam {
    char race_code[13];    // 12 characters and a NUL
    unsigned char lines;   // bet lines 0 to 5 (more count as 5)
    char marks[18][5][3];  // runner row r, line k: a mark of up to 2 bytes; "  ", "　" or "" none
    char labels[5][64];    // the label of each line
    char bet_types[5][10]; // the bet type of each line, such as "３連複"
    char bets[5][256];     // the bets of each line
};
static_assert(sizeof(QvpaperParam) == 1934, "hosts pass 1934-byte records");
static_assert(offsetof(QvpaperParam, marks) == 14 && offsetof(QvpaperParam, labels) == 284 &&
              offsetof(QvpaperParam, bet_types) == 604 && offsetof(QvpaperParam, bets) == 654);

int PrintHorseNews(QWidget *owner, const char *race_code);
int PrintHorseNewsTate(QWidget *owner, const char *race_code);
int PrintMulutiPageHorseNews(QWidget *owner, int count, const char *race_codes);
int PrintMulutiPageHorseNewsTate(QWidget *owner, int count, const char *race_codes);
int PrintMulutiPageHorseNewsWY(QWidget *owner, int count, const QvpaperParam *records);
int PrintMulutiPageHorseNewsWYTate(QWidget *owner, int count, const QvpaperParam *records);

// The print setup dialog over the kept settings: 1 confirmed, 0 not.
int SetPrinterInfo(QWidget *owner);
// The kept settings as the 66-byte print settings block (docs/qvpaper.md);
// 66 zero bytes before the first print or setup. Returns block.
void *GetPrintDlg(void *block);
// Takes a block made by GetPrintDlg back: 0 and nothing changed for 66 zero
// bytes or a block that fails the checks (docs/qvpaper.md), else 1.
int SetPrintDlg(const void *block);

// The settings the hosts pass before every print call; each setter returns
// the value.
int set_race_interval(int days); // rest interval of the rest mark (default 60)
int get_race_interval();
int set_color_mode(int mode); // 0 black and white, else bracket colours and shades
int get_color_mode();
int set_bmargin(int millimetres); // taken off the printable height (width, vertical)
int get_bmargin();

} // extern "C"

namespace qv::paper {

// What the print dialog chooses and the job prints with.
struct PrintSettings {
    unsigned flags = 0x100114; // the print dialog's flags
    int from_page = 1, to_page = 2, min_page = 1, max_page = 2;
    int copies = 1;
    int orientation = 1;     // 1 portrait, 2 landscape
    int resolution = 600;    // dots per inch, set on the printer
    std::string printer;     // empty: a PDF file
    std::string output_file; // the PDF file (UTF-8 path); empty: Harunodoc.pdf in the data folder

    bool prints(int page) const { return from_page <= page && page <= to_page; }
};

// The print device and the printer that makes one are the platform's
// (platform/print_device.h); a job's printer opens its device with the
// target of the settings (print_target).
using PrintDevice = qv::PrintDevice;
using Printer = qv::Printer;

// The modeless progress window of a job. The job shows its steps in it and
// pumps it; its cancel button calls the cancel function given when it was
// made, then the window closes itself.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void set_text(std::string_view cp932) = 0;
    // Handles every waiting event (the host's windows included).
    virtual void pump() = 0;
    // Closes the window if still open.
    virtual void close() = 0;
};

// The windows a job shows.
class Ui {
public:
    virtual ~Ui() = default;
    // The print dialog (setup: the print setup dialog) over settings; true
    // when the user confirmed.
    virtual bool print_dialog(QWidget *owner, PrintSettings &settings, bool setup) = 0;
    // Null when the window cannot be made.
    virtual std::unique_ptr<ProgressWindow> open_progress(QWidget *owner, std::function<void()> cancel) = 0;
    virtual void message(QWidget *owner, std::string_view text, std::string_view caption) = 0;
    // Disables the owner while a job runs and enables it again.
    virtual void enable_owner(QWidget *owner, bool enable) = 0;
};

// Replaces the windows and the printer (null: the defaults). The objects
// stay the caller's and must outlive their use.
void set_ui(Ui *ui);
void set_printer(Printer *printer);
// The kept settings (after the dialogs and SetPrintDlg).
PrintSettings print_settings();
// Restores the process-wide state: settings, host settings, marks, the
// default windows and printer.
void reset_state();

} // namespace qv::paper

#endif
