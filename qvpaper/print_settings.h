// The 66-byte print settings block that GetPrintDlg hands out and
// SetPrintDlg takes back: the fields of the print dialog's settings record
// (little-endian words), with the library's own handle for the kept device
// settings. docs/qvpaper.md describes it.
// Private to qvpaper and its tests.
#ifndef QVPAPER_PRINT_SETTINGS_H
#define QVPAPER_PRINT_SETTINGS_H

#include "qvpaper/qvpaper.h"

#include "qvutil/qvutil.h"

#include <cstdint>

namespace qv::paper {

struct printdlg {
    static constexpr int kSize = 66;
    static constexpr Field STRUCT_SIZE{"STRUCT_SIZE", 0, 4};
    static constexpr Field OWNER{"OWNER", 4, 4}; // stays 0: the owner travels with each call
    static constexpr Field DEVMODE{"DEVMODE", 8, 4};
    static constexpr Field DEVNAMES{"DEVNAMES", 12, 4};
    static constexpr Field DC{"DC", 16, 4}; // stays 0: a job's device lives with the job
    static constexpr Field FLAGS{"FLAGS", 20, 4};
    static constexpr Field FROM_PAGE{"FROM_PAGE", 24, 2};
    static constexpr Field TO_PAGE{"TO_PAGE", 26, 2};
    static constexpr Field MIN_PAGE{"MIN_PAGE", 28, 2};
    static constexpr Field MAX_PAGE{"MAX_PAGE", 30, 2};
    static constexpr Field COPIES{"COPIES", 32, 2};
    static constexpr Field INSTANCE{"INSTANCE", 34, 4}; // stays 0
    static constexpr Field CUST_DATA{"CUST_DATA", 38, 4};
    static constexpr Field PRINT_HOOK{"PRINT_HOOK", 42, 4};
    static constexpr Field SETUP_HOOK{"SETUP_HOOK", 46, 4};
    static constexpr Field PRINT_TEMPLATE_NAME{"PRINT_TEMPLATE_NAME", 50, 4};
    static constexpr Field SETUP_TEMPLATE_NAME{"SETUP_TEMPLATE_NAME", 54, 4};
    static constexpr Field PRINT_TEMPLATE{"PRINT_TEMPLATE", 58, 4};
    static constexpr Field SETUP_TEMPLATE{"SETUP_TEMPLATE", 62, 4};
    static constexpr Field kFields[] = {STRUCT_SIZE,
                                        OWNER,
                                        DEVMODE,
                                        DEVNAMES,
                                        DC,
                                        FLAGS,
                                        FROM_PAGE,
                                        TO_PAGE,
                                        MIN_PAGE,
                                        MAX_PAGE,
                                        COPIES,
                                        INSTANCE,
                                        CUST_DATA,
                                        PRINT_HOOK,
                                        SETUP_HOOK,
                                        PRINT_TEMPLATE_NAME,
                                        SETUP_TEMPLATE_NAME,
                                        PRINT_TEMPLATE,
                                        SETUP_TEMPLATE};
    static_assert(covers(kFields, kSize));
};

// Dialog flags.
constexpr std::uint32_t kDefaultFlags = 0x100114; // hide print to file, return a context, collate, no selection
constexpr std::uint32_t kPrintSetupFlag = 0x40;
// Hooks and templates: a caller's block may not ask for them.
constexpr std::uint32_t kHookAndTemplateFlags = 0x3F000;

// The kept settings as a block (66 zero bytes before they were made).
// The target a job's printer opens its device with: the sheet, resolution,
// copies, collation (flag 0x10), the pages (none when all are chosen), the
// printer or the PDF file (empty: the default printer's own).
qv::PrintTarget print_target(const PrintSettings &settings);

void encode_settings(unsigned char *block);
// The settings a block stands for; false when it fails the checks.
bool decode_settings(const unsigned char *block, PrintSettings *out);

} // namespace qv::paper

#endif
