// The screen description, logical palettes and the process-wide default
// palette with its references. A palette screen is emulated: realizing a
// palette copies its non-static entries into the described system palette.
#include "qvdib/dib_internal.h"

#include "qvutil/boundary.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace qv::dib {

namespace {

// Keeps the process-wide screen description and the default palette, and converts between DIB
// colour tables and logical palettes. All of it hangs on the single PaletteState behind state():
// realize_palette writes entries 10-245 of the described system palette, while CreateDibPalette24
// reads the other twenty back into new colour tables. GetDefPalette creates and realizes the
// default palette on first use and counts a reference, which release_def_palette must give back.
// Realizing and the default palette work on an 8-bit screen alone; on others those calls return
// null or zero changes.
DibScreen true_colour_screen()
{
    DibScreen s{};
    s.bits_per_pixel = 24;
    const RGBQUAD *h = halftone_palette();
    for (int k = 0; k < 256; ++k)
        if (k < 10 || k >= 246)
            s.system_palette[k] = PALETTEENTRY{h[k].rgbRed, h[k].rgbGreen, h[k].rgbBlue, 0};
    return s;
}

// def is owned here and lives while refs is above zero. realized is set when a default palette has
// been realized and outlasts its release; reset_palette_state clears it.
struct PaletteState {
    DibScreen screen = true_colour_screen();
    DibPalette *def = nullptr;
    int refs = 0;
    bool realized = false;
    PALETTEENTRY system_copy[256]{};
};

PaletteState &state()
{
    static PaletteState s;
    return s;
}

// Compares by field name, since the two structs store red and blue in opposite order, and ignores
// the fourth byte.
bool same_colour(const PALETTEENTRY &a, const RGBQUAD &b)
{
    return a.peRed == b.rgbRed && a.peGreen == b.rgbGreen && a.peBlue == b.rgbBlue;
}

bool palette_screen() { return state().screen.bits_per_pixel == 8; }

} // namespace

// Entry k of the palette is entry k of the table, so indices carry over. The caller must pass an n
// no larger than the DIB's table. resize can throw even though the allocation above it does not.
PalettePtr palette_from_table(const DibBlock *dib, int n)
{
    PalettePtr palette(new (std::nothrow) DibPalette);
    if (!palette)
        return nullptr;
    palette->entries.resize(static_cast<std::size_t>(n));
    const RGBQUAD *table = colors(dib);
    for (int k = 0; k < n; ++k)
        palette->entries[static_cast<std::size_t>(k)] =
            PALETTEENTRY{table[k].rgbRed, table[k].rgbGreen, table[k].rgbBlue, 0};
    return palette;
}

// Returns how many system entries changed, so realizing the same palette twice in a row gives 0
// the second time.
int realize_palette(const DibPalette *palette)
{
    if (!palette || !palette_screen())
        return 0;
    PALETTEENTRY *sys = state().screen.system_palette;
    int changed = 0;
    // The cast comes before the subtraction, so an empty palette gives -1 and the loop does not
    // run. With 12 entries, just 10 and 11 are copied.
    int last = std::min(245, static_cast<int>(palette->entries.size()) - 1);
    for (int k = 10; k <= last; ++k) {
        const PALETTEENTRY &e = palette->entries[static_cast<std::size_t>(k)];
        if (sys[k].peRed != e.peRed || sys[k].peGreen != e.peGreen || sys[k].peBlue != e.peBlue) {
            sys[k] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
            ++changed;
        }
    }
    return changed;
}

bool system_palette_has(std::uint32_t colour)
{
    for (const PALETTEENTRY &e : state().screen.system_palette)
        if (colorref(e.peRed, e.peGreen, e.peBlue) == colour)
            return true;
    return false;
}

void release_def_palette()
{
    PaletteState &s = state();
    if (!s.def || !palette_screen())
        return;
    if (--s.refs < 0) {
        s.refs = 0;
        return;
    }
    // The last reference frees the palette, but its colours stay in the system palette and
    // realized stays true, so match_system_palette goes on working.
    if (s.refs == 0) {
        DeleteDibPalette(s.def);
        s.def = nullptr;
    }
}

// Reorders an 8-bit DIB towards the system palette's positions, changing its table and pixels in
// place. It does nothing until a default palette has been realized.
void match_system_palette(DibBlock *dib)
{
    PaletteState &s = state();
    if (!s.realized || !dib || bit_count(dib) != 8)
        return;
    std::memcpy(s.system_copy, s.screen.system_palette, sizeof s.system_copy);
    RGBQUAD *table = colors(dib);
    std::uint8_t map[256];
    bool all_match = true;
    for (int k = 0; k < 256; ++k) {
        // Starts as the identity, so an entry whose colour is not in the system palette keeps its
        // index.
        map[k] = static_cast<std::uint8_t>(k);
        if (!same_colour(s.system_copy[k], table[k]))
            all_match = false;
    }
    if (all_match)
        return;
    for (int k = 0; k < 256; ++k) {
        if (same_colour(s.system_copy[k], table[k]))
            continue;
        // Suppose entry 30 is red and the system has red at 20 and blue at 30: pixels of 30 become
        // 20, and entry 30 turns blue. The search reads the system copy, not the table being
        // edited, so earlier replacements do not affect it.
        for (int j = 0; j < 256; ++j) {
            if (same_colour(s.system_copy[j], table[k])) {
                map[k] = static_cast<std::uint8_t>(j);
                const PALETTEENTRY &e = s.system_copy[k];
                table[k] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
                break;
            }
        }
    }
    // Covers whole strides; padding bytes pass through the map too, which has an entry for each
    // byte value.
    std::size_t bytes = static_cast<std::size_t>(stride(dib)) * height(dib);
    for (std::size_t i = 0; i < bytes; ++i)
        dib->bits[i] = map[dib->bits[i]];
}

int def_palette_refs() { return state().refs; }
bool def_palette_realized() { return state().realized; }

// Frees the default palette whatever the count, so pointers obtained from GetDefPalette must not
// be used afterwards.
void reset_palette_state()
{
    PaletteState &s = state();
    DeleteDibPalette(s.def);
    s.def = nullptr;
    s.refs = 0;
    s.realized = false;
    s.screen = true_colour_screen();
}

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

// Returns the live state, not a copy: later realizations show through the pointer.
const DibScreen *GetDibScreen() { return &state().screen; }

// Copies the description in, system palette included; null brings back the true-colour default.
void SetDibScreen(const DibScreen *screen) { state().screen = screen ? *screen : true_colour_screen(); }

DibBlock *CreateDibPalette24()
{
    // The single pixel is of no interest; the DIB exists to carry a 256-entry table.
    DibBlock *dib = CreateEmptyDib(1, 1, 8, 256);
    if (!dib)
        return nullptr;
    RGBQUAD *table = colors(dib);
    std::memcpy(table, halftone_palette(), 256 * 4);
    const PALETTEENTRY *sys = state().screen.system_palette;
    // The screen's own statics replace the halftone ones, converted field by field because
    // PALETTEENTRY and RGBQUAD order their bytes differently.
    for (int k = 0; k < 256; ++k)
        if (k < 10 || k >= 246)
            table[k] = RGBQUAD{sys[k].peBlue, sys[k].peGreen, sys[k].peRed, 0};
    return dib;
}

DibPalette *CreateDibToPalette24()
{
    DibPtr dib(CreateDibPalette24());
    return dib ? CreateDibToPalette(dib.get()) : nullptr;
}

DibPalette *CreateDibToPalette(DibBlock *dib)
{
    if (!dib)
        return nullptr;
    BITMAPINFOHEADER &h = dib->info.bmiHeader;
    // Clamped before the cast, as a count above INT_MAX would otherwise turn negative. The result
    // is written back to the caller's header, even when null is returned below.
    int n = CalcDibClrUsed(h.biBitCount, static_cast<int>(std::min<std::uint32_t>(h.biClrUsed, INT_MAX)));
    h.biClrUsed = static_cast<std::uint32_t>(n);
    if (n <= 0)
        return nullptr;
    return qv::no_throw([&] { return palette_from_table(dib, n).release(); }, nullptr);
}

RGBQUAD *CreateDibPaletteToLogPalette(DibBlock *dib, const DibPalette *palette)
{
    if (!dib || !palette || header(dib).biClrUsed == 0)
        return nullptr;
    // The shorter of the two tables sets the count; DIB entries beyond it keep their colours. The
    // returned pointer lies inside dib and must not be freed.
    std::size_t n = std::min<std::size_t>(header(dib).biClrUsed, palette->entries.size());
    RGBQUAD *table = colors(dib);
    for (std::size_t k = 0; k < n; ++k) {
        const PALETTEENTRY &e = palette->entries[k];
        table[k] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    return table;
}

void DeleteDibPalette(DibPalette *palette) { delete palette; }

// Returns the index with the smallest squared RGB distance, or -1 for a null or empty palette.
// colour carries red in its low byte.
int GetNearestDibPaletteIndex(const DibPalette *palette, std::uint32_t colour)
{
    if (!palette || palette->entries.empty())
        return -1;
    int r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    int best = 0;
    long best_distance = LONG_MAX;
    for (std::size_t k = 0; k < palette->entries.size(); ++k) {
        const PALETTEENTRY &e = palette->entries[k];
        long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie: for grey 5 between greys 0 and
        // 10, both distances are 75 and the first stays.
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(k);
            if (distance == 0)
                break;
        }
    }
    return best;
}

DibPalette *GetDefPalette()
{
    PaletteState &s = state();
    if (!palette_screen())
        return nullptr;
    // Counted before creation and taken back if that fails, so a null return owes no release.
    ++s.refs;
    if (s.def)
        return s.def;
    s.def = CreateDibToPalette24();
    if (!s.def) {
        --s.refs;
        return nullptr;
    }
    realize_palette(s.def);
    // Must follow the realization, so that the copy holds the new colours.
    std::memcpy(s.system_copy, s.screen.system_palette, sizeof s.system_copy);
    s.realized = true;
    return s.def;
}

int SetPalette(qv::Canvas *)
{
    DibPalette *palette = GetDefPalette();
    // Counts changes made by this call alone; those made inside GetDefPalette while creating the
    // palette are not included.
    int changed = palette ? realize_palette(palette) : 0;
    release_def_palette();
    return changed;
}

// No other program shares the described system palette, so a realization
// needs no unrealizing first: it reports what it had to take back.
int OnPaletteChanged(const void *window, unsigned message, std::uintptr_t wparam, std::intptr_t)
{
    DibPalette *palette = GetDefPalette();
    int changed = 0;
    // WM_PALETTECHANGED names in wparam the window that caused it. Realizing in answer to our own
    // change could set off another round of messages.
    bool ours = message == DIB_WM_PALETTECHANGED && wparam == reinterpret_cast<std::uintptr_t>(window);
    if (palette && window && (message == DIB_WM_QUERYNEWPALETTE || (message == DIB_WM_PALETTECHANGED && !ours)))
        changed = realize_palette(palette);
    // Also reached when GetDefPalette returned null; the release then returns early and leaves the
    // count alone.
    release_def_palette();
    return changed;
}

} // extern "C"
