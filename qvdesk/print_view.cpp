// The print command of the feature windows: text lines, then grid pages.
// Compiled as CP932 (the font's face name).
#include "qvdesk/print_view.h"

#include "ZbGrid/grid_model.h"

namespace qv::desk {

// Prints the text lines and then the grid as one document, counting pages as they start. Small
// lambdas keep the page state: one begins a page, one finishes it, and one aborts the document and
// yields -1. The vertical position left by the text goes to the grid, which decides whether its
// first page fits below. With no lines and no grid, one blank page is still printed.
int print_view(qv::Printer &printer, const qv::PrintTarget &target, const std::string &document,
               const std::vector<std::string> &lines, qv::grid::GridModel *grid)
{
    std::unique_ptr<qv::PrintDevice> device = printer.open(target);
    if (!device || !device->start_document(document))
        return -1;
    int pages = 0;
    bool open_page = false;
    auto begin_page = [&]() {
        if (!device->start_page())
            return false;
        ++pages;
        open_page = true;
        return true;
    };
    auto finish_page = [&]() {
        open_page = false;
        return device->end_page();
    };
    auto fail = [&]() {
        device->abort();
        return -1;
    };

    if (!begin_page())
        return fail();
    qv::Canvas *canvas = &device->canvas();
    const qv::DeviceCaps caps = canvas->device_caps();
    qv::Font font;
    font.face = "ＭＳ ゴシック";
    // Points to device pixels, 72 points to the inch: at 600 dpi, 7 * 600 / 72 gives 58.
    font.height = -(7 * caps.dpi_y / 72);
    canvas->select_font(&font);
    // At least 1, since the next line divides by it.
    const int line_height = std::max(1, canvas->font_metrics(&font).height);
    const int per_page = std::max(1, caps.height / line_height);
    int y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % static_cast<std::size_t>(per_page) == 0) {
            if (!finish_page() || !begin_page())
                return fail();
            // The canvas is fetched and its font selected again for each new page.
            canvas = &device->canvas();
            canvas->select_font(&font);
            y = 0;
        }
        canvas->text_out(0, y, lines[i]);
        y += line_height;
    }
    if (grid) {
        const int color = caps.bits_per_pixel * caps.planes > 1 ? 1 : 0;
        const int grid_pages = grid->PrintInit(*canvas, y, 0);
        for (int p = 0; p < grid_pages; ++p) {
            // The first grid page shares the last text page when it fits.
            if (p > 0 || grid->IsPrintOffset() == 0) {
                // A first grid page that does not share still uses the open page when no text was
                // printed, which avoids a blank sheet.
                if ((p > 0 || y > 0) && (!finish_page() || !begin_page()))
                    return fail();
                canvas = &device->canvas();
                canvas->select_font(&font);
            }
            grid->OnPrint(*canvas, p, color);
        }
    }
    if (open_page && !finish_page())
        return fail();
    device->end_document();
    return pages;
}

} // namespace qv::desk
