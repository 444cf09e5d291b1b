// The kept print settings: the process-wide state with its reset, the
// 66-byte print settings block of GetPrintDlg and SetPrintDlg, the host
// settings and the choice of windows and printer.
#include "qvpaper/print_settings.h"

#include "qvpaper/state.h"

#include "qvutil/boundary.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace qv::paper {

namespace {

// Holds the one process-wide state that the print jobs and the exported setters work on, and
// converts its settings for the outside. encode_settings and decode_settings translate between the
// kept settings and the caller's block, with decoding refusing what the library would not have
// written itself. print_target turns the settings into what the printer is opened with. The window
// and printer choices fall back to the defaults while none is set.
State g_state;

using dlg = printdlg;

// A little-endian word of the block, 2 or 4 bytes wide as its field is.
std::uint32_t get_u32(const unsigned char *block, Field f)
{
    std::string_view bytes = ConstRecord(reinterpret_cast<const char *>(block)).bytes(f);
    std::uint32_t v = 0;
    // The bytes are taken from the last to the first, so the first ends up lowest: 2C 01 gives 1,
    // then 1 * 256 + 44 = 300.
    for (auto b = bytes.rbegin(); b != bytes.rend(); ++b)
        v = v << 8 | static_cast<unsigned char>(*b);
    return v;
}

void put_u32(unsigned char *block, Field f, std::uint32_t v)
{
    char *p = Record(reinterpret_cast<char *>(block)).at(f);
    // Writes the low byte first and stops at the field's width, so a 2-byte field keeps only the
    // low 16 bits of v.
    for (int i = 0; i < f.width; ++i, v >>= 8)
        p[i] = static_cast<char>(v & 0xFF);
}

// The handle by which the block names the kept device settings.
constexpr std::uint32_t kDeviceHandle = 1;

} // namespace

State &state() { return g_state; }

Ui &current_ui() { return g_state.ui ? *g_state.ui : default_ui(); }

Printer &current_printer() { return g_state.printer ? *g_state.printer : default_printer(); }

void set_ui(Ui *ui) { g_state.ui = ui; }

void set_printer(Printer *printer) { g_state.printer = printer; }

PrintSettings print_settings() { return g_state.settings; }

void reset_state()
{
    // The window is closed before the assignment drops it. The assignment also resets the choices
    // made with set_ui and set_printer, which live in the same object.
    if (g_state.progress)
        g_state.progress->close();
    g_state = State{};
}

void encode_settings(unsigned char *block)
{
    // Fields not written below stay 0, which decode_settings demands of the hook and template
    // fields. If no settings were built yet, the whole block stays 0, and SetPrintDlg refuses such
    // a block.
    std::memset(block, 0, dlg::kSize);
    const State &st = g_state;
    if (!st.settings_built)
        return;
    const PrintSettings &s = st.settings;
    // The handle is given out only once a dialog has been accepted; it is a marker for the kept
    // settings, not a pointer.
    std::uint32_t device = st.settings_initialised ? kDeviceHandle : 0;
    put_u32(block, dlg::STRUCT_SIZE, dlg::kSize);
    put_u32(block, dlg::DEVMODE, device);
    put_u32(block, dlg::DEVNAMES, device);
    put_u32(block, dlg::FLAGS, s.flags);
    put_u32(block, dlg::FROM_PAGE, static_cast<std::uint32_t>(s.from_page));
    put_u32(block, dlg::TO_PAGE, static_cast<std::uint32_t>(s.to_page));
    put_u32(block, dlg::MIN_PAGE, static_cast<std::uint32_t>(s.min_page));
    put_u32(block, dlg::MAX_PAGE, static_cast<std::uint32_t>(s.max_page));
    put_u32(block, dlg::COPIES, static_cast<std::uint32_t>(s.copies));
}

// *out is written only after the checks have passed, so a refused block leaves it unchanged.
bool decode_settings(const unsigned char *block, PrintSettings *out)
{
    const State &st = g_state;
    auto value = [&](Field f) { return get_u32(block, f); };
    std::uint32_t device = st.settings_initialised ? kDeviceHandle : 0;
    if (value(dlg::STRUCT_SIZE) != dlg::kSize)
        return false;
    // Handles must be the library's own; hooks, templates and custom data
    // are never taken from a caller.
    for (Field f : {dlg::DEVMODE, dlg::DEVNAMES})
        if (value(f) != 0 && value(f) != device)
            return false;
    for (Field f : {dlg::DC, dlg::CUST_DATA, dlg::PRINT_HOOK, dlg::SETUP_HOOK, dlg::PRINT_TEMPLATE_NAME,
                    dlg::SETUP_TEMPLATE_NAME, dlg::PRINT_TEMPLATE, dlg::SETUP_TEMPLATE})
        if (value(f) != 0)
            return false;
    std::uint32_t flags = value(dlg::FLAGS);
    if (flags & kHookAndTemplateFlags)
        return false;
    int min = static_cast<int>(value(dlg::MIN_PAGE)), from = static_cast<int>(value(dlg::FROM_PAGE));
    int to = static_cast<int>(value(dlg::TO_PAGE)), max = static_cast<int>(value(dlg::MAX_PAGE));
    int copies = static_cast<int>(value(dlg::COPIES));
    // The pages must be in order within 1 to 2: min 1, from 2, to 2, max 2 passes, while from 2,
    // to 1 is refused.
    if (!(1 <= min && min <= from && from <= to && to <= max && max <= 2) || copies < 1 || copies > 999)
        return false;
    // The block has no room for printer, resolution, orientation or output file. A block with the
    // handle keeps those of the current settings; one without it gets the defaults.
    PrintSettings s = value(dlg::DEVMODE) ? st.settings : PrintSettings{};
    s.flags = flags;
    s.min_page = min;
    s.from_page = from;
    s.to_page = to;
    s.max_page = max;
    s.copies = copies;
    *out = s;
    return true;
}

qv::PrintTarget print_target(const PrintSettings &settings)
{
    qv::PrintTarget t;
    t.orientation = settings.orientation;
    t.resolution = settings.resolution;
    t.copies = settings.copies;
    t.collate = (settings.flags & 0x10) != 0;
    // A range is passed on only when it is narrower than the whole: with min 1 and max 2, from 2
    // to 2 sets both fields, while from 1 to 2 leaves the target's own defaults.
    if (settings.from_page != settings.min_page || settings.to_page != settings.max_page) {
        t.from_page = settings.from_page;
        t.to_page = settings.to_page;
    }
    t.printer = settings.printer;
    t.output_file = settings.output_file;
    return t;
}

} // namespace qv::paper

using namespace qv::paper;

extern "C" {

// The block must have room for printdlg::kSize bytes, since it is cleared and filled in full; null
// is handed back untouched.
void *GetPrintDlg(void *block)
{
    if (block)
        encode_settings(static_cast<unsigned char *>(block));
    return block;
}

int SetPrintDlg(const void *block)
{
    return qv::no_throw(
        [&]() -> int {
            if (!block)
                return 0;
            const auto *bytes = static_cast<const unsigned char *>(block);
            bool zero = true;
            for (int i = 0; i < printdlg::kSize && zero; ++i)
                zero = bytes[i] == 0;
            // Decoding goes into a local, so a refused block leaves the kept settings as they
            // were.
            PrintSettings s;
            if (zero || !decode_settings(bytes, &s))
                return 0;
            state().settings = s;
            state().settings_built = true;
            return 1;
        },
        0);
}

// The setters store the value without a range check and return it; a job reads the three values
// when it makes its layout.
int set_race_interval(int days) { return state().race_interval = days; }
int get_race_interval() { return state().race_interval; }
int set_color_mode(int mode) { return state().color_mode = mode; }
int get_color_mode() { return state().color_mode; }
int set_bmargin(int millimetres) { return state().bmargin = millimetres; }
int get_bmargin() { return state().bmargin; }

} // extern "C"
