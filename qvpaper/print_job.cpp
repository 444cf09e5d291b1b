// The print jobs: the print dialog, the progress window with its pump and
// cancel, and the document and page sequence of one race or of a list.
#include "qvpaper/layout.h"
#include "qvpaper/print_settings.h"
#include "qvpaper/state.h"

#include "qvutil/boundary.h"

#include <cstring>
#include <exception>
#include <string>

namespace qv::paper {

namespace {

// Runs a print job from the exported calls down to the pages. run_single and run_many wrap the
// work against exceptions; print_single and print_many start the job, open one document, drive a
// layout through the selected pages of each race and close the progress window at the end. They
// share state(): the busy flag keeps a second job out, and the cancelled flag, set from the
// progress window, is read by pump between the drawing steps and before a page ends. A job returns
// 0 when finished or cancelled, 1 when another is running and -1 on failure.
constexpr int kGoOn = -2;
constexpr const char kDocumentName[] = "Harunodoc";
constexpr const char kDataMissing[] =
    "ﾃﾞｰﾀが不足しています。\n新聞印刷には以下のﾃﾞｰﾀが必要です。\n"
    "　出馬表・予想ｵｯｽﾞ・競走馬（出走全馬分）\n登録されているﾃﾞｰﾀを確認してください。\n";
constexpr const char kErrorCaption[] = "ｴﾗｰ";

enum class Direction { horizontal, vertical };

int orientation_of(Direction d) { return d == Direction::vertical ? 2 : 1; }

// Steps of the print (or setup) dialog; false when it was cancelled.
bool print_dialog(QWidget *owner, bool setup, int orientation)
{
    State &st = state();
    // Until a dialog has been accepted, each call starts from default settings. settings_built
    // stays set even if the user then cancels, and from then on encode_settings fills its block.
    if (!st.settings_initialised) {
        st.settings = PrintSettings{};
        st.settings_built = true;
    }
    if (setup)
        st.settings.flags |= kPrintSetupFlag;
    else
        st.settings.flags &= ~kPrintSetupFlag;
    // The dialog works on a copy, so cancelling keeps the earlier choices; only the setup flag has
    // changed by then.
    PrintSettings chosen = st.settings;
    if (!current_ui().print_dialog(owner, chosen, setup))
        return false;
    // The caller's orientation replaces whatever was chosen in the dialog, because the layout
    // depends on it.
    chosen.orientation = orientation;
    st.settings = chosen;
    st.settings_initialised = true;
    return true;
}

// Only sets the flag and frees the owner window. The document is abandoned later, in end_page, and
// the progress window goes in close_progress.
void cancel()
{
    State &st = state();
    st.cancelled = true;
    current_ui().enable_owner(st.owner, true);
}

// The message pump: 1 while not cancelled.
bool pump()
{
    State &st = state();
    if (!st.cancelled && st.progress)
        st.progress->pump();
    // The flag is read again here because pumping can run cancel.
    return !st.cancelled;
}

void show(const std::string &text)
{
    State &st = state();
    if (st.progress && !st.cancelled)
        st.progress->set_text(text);
    pump();
}

void close_progress()
{
    State &st = state();
    current_ui().enable_owner(st.owner, true);
    if (st.progress)
        st.progress->close();
    st.progress.reset();
    st.busy = false;
}

// The start of every job; kGoOn when the job runs.
int start_job(QWidget *owner, Direction d)
{
    State &st = state();
    // Tested first, so that a refused call leaves the owner and the cancelled flag of the running
    // job alone.
    if (st.busy)
        return 1;
    st.owner = owner;
    if (!print_dialog(owner, false, orientation_of(d)))
        return 0;
    st.busy = true;
    st.progress = current_ui().open_progress(owner, cancel);
    if (!st.progress) {
        st.busy = false;
        return -1;
    }
    // Clears what an earlier cancelled job left. The owner is disabled only after this, so the
    // failure returns above need not enable it again.
    st.cancelled = false;
    current_ui().enable_owner(owner, false);
    return kGoOn;
}

// Ends a page through the abort procedure: a cancel abandons the document.
bool end_page(PrintDevice &device)
{
    if (!pump()) {
        device.abort();
        return false;
    }
    return device.end_page();
}

JobSettings job_settings()
{
    const State &st = state();
    // The values are copied once per job, so a setter called while a job runs takes effect with
    // the next one.
    return {st.race_interval, st.bmargin, st.color_mode != 0};
}

std::unique_ptr<Layout> make_layout(Direction d)
{
    JobSettings settings = job_settings();
    return d == Direction::vertical ? make_vertical_layout(state().page_number, settings)
                                    : make_horizontal_layout(state().page_number, settings);
}

std::unique_ptr<PrintDevice> start_document()
{
    std::unique_ptr<PrintDevice> device = current_printer().open(print_target(state().settings));
    if (device && !device->start_document(kDocumentName))
        device.reset();
    return device;
}

// Page one in its three steps, each followed by the cancel test (the pump
// lets a press of "中止" in); false when the job stops: cancelled, or the
// page could not be ended.
bool page_one(PrintDevice &device, Layout &layout, const Bets &bets)
{
    layout.begin_page(device.canvas());
    layout.captions();
    bool go_on = pump();
    if (go_on) {
        layout.page_one_blocks(bets);
        go_on = pump();
    }
    if (go_on) {
        layout.rules_and_frame();
        go_on = pump();
    }
    // end_page stands first so that the started page is ended or aborted even when a step was
    // cancelled.
    return end_page(device) && go_on;
}

// Page two, when it starts; false when its end fails (a cancel included).
bool page_two(PrintDevice &device, Layout &layout, const Bets &bets)
{
    if (!device.start_page())
        return true;
    layout.begin_page(device.canvas());
    layout.page_two(bets);
    return end_page(device);
}

int print_single(QWidget *owner, const char *race_code, Direction d)
{
    int started = start_job(owner, d);
    if (started != kGoOn)
        return started;
    State &st = state();
    RaceData data;
    show("出馬表データ検索中です。");
    // At most 12 characters are read, so the code needs no terminator when it has that length; a
    // null pointer gives an empty code.
    std::string code(race_code ? std::string(race_code, strnlen(race_code, 12)) : std::string());
    // The data is collected before the printer is opened, so a race with missing data starts no
    // document.
    if (data.collect(code.c_str()) != 0) {
        close_progress();
        current_ui().message(owner, kDataMissing, kErrorCaption);
        return -1;
    }
    std::unique_ptr<PrintDevice> device = start_document();
    if (!device) {
        close_progress();
        return -1;
    }
    std::unique_ptr<Layout> layout = make_layout(d);
    // The layout holds a reference to this counter, so setting it after make_layout still takes
    // effect.
    st.page_number = 0;
    layout->start_race(device->canvas().device_caps(), data);
    bool go_on = true;
    if (st.settings.prints(1)) {
        show("出馬表1/2頁印刷中です。");
        if (device->start_page())
            go_on = page_one(*device, *layout, Bets());
    }
    if (go_on && st.settings.prints(2)) {
        show("出馬表2/2頁印刷中です。");
        page_two(*device, *layout, Bets());
    }
    device->end_document();
    close_progress();
    data.release();
    layout.reset();
    return 0;
}

int print_many(QWidget *owner, int count, const char *codes, const QvpaperParam *records, Direction d)
{
    int started = start_job(owner, d);
    if (started != kGoOn)
        return started;
    State &st = state();
    std::unique_ptr<PrintDevice> device = start_document();
    if (!device) {
        close_progress();
        return -1;
    }
    std::unique_ptr<Layout> layout = make_layout(d);
    st.page_number = 0;
    RaceData data;
    // Without records, codes holds count race codes (run_many sees to it).
    using rec::racecoderec;
    const std::string_view all_codes =
        codes ? std::string_view(codes, static_cast<std::size_t>(count) * racecoderec::kSize) : std::string_view();
    for (int i = 0; i < count; ++i) {
        std::string code = records ? std::string(records[i].race_code, strnlen(records[i].race_code, 12))
                                   : std::string(record_in<racecoderec>(all_codes, i)->bytes(racecoderec::RACECD));
        show(format("データ検索中です。(%d/%d)", i + 1, count));
        // A race that cannot be collected gets an error page whatever pages are selected, and the
        // list goes on; only a cancel or a failed page end stops it here.
        if (data.collect(code.c_str()) != 0) {
            if (device->start_page()) {
                layout->begin_page(device->canvas());
                layout->error_page(code);
                if (!end_page(*device))
                    break;
            }
            continue;
        }
        layout->start_race(device->canvas().device_caps(), data);
        Bets bets(records ? &records[i] : nullptr);
        if (st.settings.prints(1)) {
            // The counter grows when a page's header is printed, so the coming page is one more:
            // with both pages of the first race printed it is 2, and the second race shows 3.
            show(format("%d頁印刷中です。(1/2)", st.page_number + 1));
            if (device->start_page() && !page_one(*device, *layout, bets))
                break;
        }
        if (st.settings.prints(2)) {
            show(format("%d頁印刷中です。(2/2)", st.page_number + 1));
            // The bets reach page two only in the horizontal layout; the vertical one gets an
            // empty Bets.
            if (!page_two(*device, *layout, d == Direction::horizontal ? bets : Bets()))
                break;
        }
        data.release();
    }
    // Covers the ways round the release in the loop: a break, or a last race that failed.
    data.release();
    device->end_document();
    layout.reset();
    close_progress();
    return 0;
}

// A job that runs out of memory half way leaves the library idle, not busy.
struct JobGuard {
    ~JobGuard()
    {
        // A call refused because a job is running also passes through this guard with busy set.
        // The exception test keeps it from closing the running job's window.
        if (std::uncaught_exceptions() > 0 && state().busy)
            close_progress();
    }
};

} // namespace

} // namespace qv::paper

using namespace qv::paper;

namespace {

int run_single(QWidget *owner, const char *race_code, Direction d)
{
    return qv::no_throw(
        [&] {
            JobGuard guard;
            return print_single(owner, race_code, d);
        },
        -1);
}

int run_many(QWidget *owner, int count, const char *codes, const QvpaperParam *records, Direction d)
{
    // With neither codes nor records the loop has nothing to read, so the count becomes 0: the
    // dialog still appears, and the document is opened and ended without pages.
    if (count < 0 || (!codes && !records))
        count = 0;
    return qv::no_throw(
        [&] {
            JobGuard guard;
            return print_many(owner, count, codes, records, d);
        },
        -1);
}

} // namespace

extern "C" {

int PrintHorseNews(QWidget *owner, const char *race_code)
{
    return run_single(owner, race_code, Direction::horizontal);
}

int PrintHorseNewsTate(QWidget *owner, const char *race_code)
{
    return run_single(owner, race_code, Direction::vertical);
}

int PrintMulutiPageHorseNews(QWidget *owner, int count, const char *race_codes)
{
    return run_many(owner, count, race_codes, nullptr, Direction::horizontal);
}

int PrintMulutiPageHorseNewsTate(QWidget *owner, int count, const char *race_codes)
{
    return run_many(owner, count, race_codes, nullptr, Direction::vertical);
}

int PrintMulutiPageHorseNewsWY(QWidget *owner, int count, const QvpaperParam *records)
{
    return run_many(owner, count, nullptr, records, Direction::horizontal);
}

int PrintMulutiPageHorseNewsWYTate(QWidget *owner, int count, const QvpaperParam *records)
{
    return run_many(owner, count, nullptr, records, Direction::vertical);
}

int SetPrinterInfo(QWidget *owner)
{
    // Portrait is only a starting value here, since each job's own dialog step sets the
    // orientation of its layout.
    return qv::no_throw([&] { return print_dialog(owner, true, 1) ? 1 : 0; }, 0);
}

} // extern "C"
