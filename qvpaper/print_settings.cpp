// The kept print settings: the process-wide state with its reset, the
// 66-byte print settings block of GetPrintDlg and SetPrintDlg, the host
// settings and the choice of windows and printer.
#include "qvpaper/print_settings.h"

#include "qvpaper/state.h"

#include "qvutil/boundary.h"

#include <cstdint>
#include <cstring>

namespace qv::paper {

namespace {

State g_state;

using pd = printdlg;

std::uint32_t get_u32(const unsigned char *block, Field f)
{
    std::uint32_t v = 0;
    for (int i = f.width - 1; i >= 0; --i)
        v = v << 8 | block[f.off + i];
    return v;
}

void put_u32(unsigned char *block, Field f, std::uint32_t v)
{
    for (int i = 0; i < f.width; ++i, v >>= 8)
        block[f.off + i] = static_cast<unsigned char>(v & 0xFF);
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
    if (g_state.progress)
        g_state.progress->close();
    g_state = State{};
}

void encode_settings(unsigned char *block)
{
    std::memset(block, 0, pd::kSize);
    const State &st = g_state;
    if (!st.settings_built)
        return;
    const PrintSettings &s = st.settings;
    std::uint32_t device = st.settings_initialised ? kDeviceHandle : 0;
    put_u32(block, pd::STRUCT_SIZE, pd::kSize);
    put_u32(block, pd::DEVMODE, device);
    put_u32(block, pd::DEVNAMES, device);
    put_u32(block, pd::FLAGS, s.flags);
    put_u32(block, pd::FROM_PAGE, static_cast<std::uint32_t>(s.from_page));
    put_u32(block, pd::TO_PAGE, static_cast<std::uint32_t>(s.to_page));
    put_u32(block, pd::MIN_PAGE, static_cast<std::uint32_t>(s.min_page));
    put_u32(block, pd::MAX_PAGE, static_cast<std::uint32_t>(s.max_page));
    put_u32(block, pd::COPIES, static_cast<std::uint32_t>(s.copies));
}

bool decode_settings(const unsigned char *block, PrintSettings *out)
{
    const State &st = g_state;
    auto value = [&](Field f) { return get_u32(block, f); };
    std::uint32_t device = st.settings_initialised ? kDeviceHandle : 0;
    if (value(pd::STRUCT_SIZE) != pd::kSize)
        return false;
    // Handles must be the library's own; hooks, templates and custom data
    // are never taken from a caller.
    for (Field f : {pd::DEVMODE, pd::DEVNAMES})
        if (value(f) != 0 && value(f) != device)
            return false;
    for (Field f : {pd::DC, pd::CUST_DATA, pd::PRINT_HOOK, pd::SETUP_HOOK, pd::PRINT_TEMPLATE_NAME,
                    pd::SETUP_TEMPLATE_NAME, pd::PRINT_TEMPLATE, pd::SETUP_TEMPLATE})
        if (value(f) != 0)
            return false;
    std::uint32_t flags = value(pd::FLAGS);
    if (flags & kHookAndTemplateFlags)
        return false;
    int min = static_cast<int>(value(pd::MIN_PAGE)), from = static_cast<int>(value(pd::FROM_PAGE));
    int to = static_cast<int>(value(pd::TO_PAGE)), max = static_cast<int>(value(pd::MAX_PAGE));
    int copies = static_cast<int>(value(pd::COPIES));
    if (!(1 <= min && min <= from && from <= to && to <= max && max <= 2) || copies < 1 || copies > 999)
        return false;
    PrintSettings s = value(pd::DEVMODE) ? st.settings : PrintSettings{};
    s.flags = flags;
    s.min_page = min;
    s.from_page = from;
    s.to_page = to;
    s.max_page = max;
    s.copies = copies;
    *out = s;
    return true;
}

} // namespace qv::paper

using namespace qv::paper;

extern "C" {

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
            PrintSettings s;
            if (zero || !decode_settings(bytes, &s))
                return 0;
            state().settings = s;
            state().settings_built = true;
            return 1;
        },
        0);
}

int set_race_interval(int days) { return state().race_interval = days; }
int get_race_interval() { return state().race_interval; }
int set_color_mode(int mode) { return state().color_mode = mode; }
int get_color_mode() { return state().color_mode; }
int set_bmargin(int millimetres) { return state().bmargin = millimetres; }
int get_bmargin() { return state().bmargin; }

} // extern "C"
