// The newspaper options through RegistryKey, the sheet's ranges, and the
// print run over qvpaper.
#include "qvprint/news_options.h"

#include "qvpaper/qvpaper.h"
#include "qvutil/registry_key.h"

namespace qv::print {

// Moves the newspaper options between the user's registry key and qvpaper. Stored values pass
// through NewsOptions unchecked in both directions; the range functions serve the options dialog.
// print_news hands colour, interval and margin to the NewsPrinter first and then asks for the
// sheet, as print itself receives only the owner, the direction and the codes.
NewsOptions read_options()
{
    NewsOptions o;
    RegistryKey key;
    if (key.Open(RegistryKey::current_user, kOptionsKey) != 0)
        return o;
    key.QueryDword("Direction", o.direction);
    key.QueryDword("ColorMode", o.colour);
    key.QueryDword("Interval", o.interval);
    key.QueryDword("Margin", o.margin);
    return o;
}

void write_options(const NewsOptions &o)
{
    RegistryKey key;
    // A key that cannot be opened ends the write silently; the caller gets no result.
    if (key.Open(RegistryKey::current_user, kOptionsKey) != 0)
        return;
    key.SetDword("Direction", o.direction);
    key.SetDword("ColorMode", o.colour);
    key.SetDword("Interval", o.interval);
    key.SetDword("Margin", o.margin);
}

bool interval_in_range(int days) { return days >= 1 && days <= 32767; }
bool margin_in_range(int millimetres) { return millimetres >= 0 && millimetres <= 1000; }

void NewsPrinter::settings(int colour, int interval, int margin)
{
    set_color_mode(colour);
    set_race_interval(interval);
    set_bmargin(margin);
}

int NewsPrinter::print(QWidget *owner, bool vertical, int n, const char *codes)
{
    return vertical ? PrintMulutiPageHorseNewsTate(owner, n, codes) : PrintMulutiPageHorseNews(owner, n, codes);
}

int print_news(const NewsOptions &options, QWidget *owner, int n, const char *codes, NewsPrinter &printer)
{
    // Checked before settings, so an empty print list leaves qvpaper's settings as they were.
    if (n <= 0 || !codes)
        return 0;
    printer.settings(options.colour, options.interval, options.margin);
    if (options.direction == 0)
        return printer.print(owner, false, n, codes);
    if (options.direction == 1)
        return printer.print(owner, true, n, codes);
    return 0;
}

} // namespace qv::print
