// The library's process-wide state, kept in this one file: line spacing, the
// measurer and image sizes of new pages, the print magnification and the
// printer font pairs.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"
#include "platform/qt_canvas.h"

#include <array>

namespace {

// One slot of the font map. Both fonts are borrowed pointers, and a null screen font marks an
// empty slot, which the lookup skips.
struct FontPair {
    const qv::Font *screen = nullptr;
    const qv::Font *printer = nullptr;
};

int g_line_space = 0;
const qv::TextMeasurer *g_measurer = nullptr;
const qv::ImageSizes *g_images = nullptr;
// Magnification in tenths: 10 prints one screen pixel as one printer pixel. It is 0 until set_mag
// succeeds, and d2p then turns every length into 0.
int g_mag = 0;
std::array<FontPair, 32> g_fonts{};

const qv::TextMeasurer &screen_measurer()
{
    static qv::QtTextMeasurer *screen = new qv::QtTextMeasurer(nullptr); // lives until exit
    return *screen;
}

} // namespace

namespace qv::page {

PageEnv current_env()
{
    PageEnv env;
    env.measurer = g_measurer ? g_measurer : &screen_measurer();
    env.images = g_images ? g_images : &qv::ImageRegistry::global();
    return env;
}

int line_space() { return g_line_space; }

int magnification() { return g_mag; }

// The first matching slot wins, by address or by equal font contents, so a copy of a registered
// font is found too. found tells a pair whose printer font is null from no pair at all.
const qv::Font *printer_font_of(const qv::Font *screen_font, bool *found)
{
    *found = false;
    if (!screen_font)
        return nullptr;
    for (const auto &p : g_fonts)
        if (p.screen && (p.screen == screen_font || *p.screen == *screen_font)) {
            *found = true;
            return p.printer;
        }
    return nullptr;
}

void reset_state()
{
    g_line_space = 0;
    g_measurer = nullptr;
    g_images = nullptr;
    g_mag = 0;
    g_fonts = {};
}

} // namespace qv::page

void SetPageMeasurer(const qv::TextMeasurer *measurer) { g_measurer = measurer; }

void SetPageImageSizes(const qv::ImageSizes *images) { g_images = images; }

void SetLineSpace(int pixels) { g_line_space = pixels; }

void set_cvfont(int slot, const qv::Font *screen_font, const qv::Font *printer_font)
{
    if (slot < 0 || slot >= static_cast<int>(g_fonts.size()))
        return;
    g_fonts[static_cast<std::size_t>(slot)] = {screen_font, printer_font};
}

void set_mag(qv::Canvas *printer, const qv::Font *screen_font, const qv::Font *printer_font)
{
    static const char sample[] = "0128456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:-= ";
    if (!printer)
        return;
    qv::Size s;
    qv::Rect r{0, 0, 0, 0};
    // The canvas's own font is put back after the guarded measuring, so a failure in there does
    // not leave the printer font selected.
    const qv::Font *old = printer->select_font(printer_font ? printer_font : printer->font());
    bool measured = qv::no_throw(
        [&] {
            s = qv::page::current_env().measurer->text_extent(screen_font, sample);
            printer->draw_text(sample, r, qv::dt::calcrect | qv::dt::singleline);
            return true;
        },
        false);
    printer->select_font(old);
    if (!measured || s.cx <= 0 || s.cy <= 0)
        return; // an unmeasurable screen font leaves the magnification as it was
    double rw = double(r.width()) / s.cx;
    double rh = double(r.height()) / s.cy;
    // The larger ratio is cut to tenths and its last digit snapped: 0-1 to 0, 2-5 to 5, 6-8 to 8,
    // 9 to the next ten. A ratio of 4.27 gives 42, then 45; 3.95 gives 39, then 40.
    double ratio = rw > rh ? rw : rh;
    int t = static_cast<int>(ratio * 10);
    int last = t % 10;
    int base = t - last;
    if (last <= 1)
        t = base;
    else if (last <= 5)
        t = base + 5;
    else if (last <= 8)
        t = base + 8;
    else
        t = base + 10;
    g_mag = t;
}

// The product is formed in long long so that it does not overflow, and the division cuts towards
// zero: 7 pixels at 45 give 315 / 10 = 31.
int d2p(qv::Canvas *, int pixels) { return static_cast<int>(static_cast<long long>(pixels) * g_mag / 10); }
