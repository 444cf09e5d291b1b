// The newspaper options of the print front end: direction, colour mode,
// rest interval and bottom margin, read from and written to the key
// "Software\Sorahane\Fudo\qvpaper\option" through RegistryKey, the sheet's
// ranges, and the print run that hands them and the race codes to qvpaper.
// Private to qvprint and its tests.
#ifndef QVPRINT_NEWS_OPTIONS_H
#define QVPRINT_NEWS_OPTIONS_H

#include <string>
#include <string_view>

class QWidget;

namespace qv::print {

inline constexpr std::string_view kOptionsKey = "Software\\Sorahane\\Fudo\\qvpaper\\option";

struct NewsOptions {
    int direction = 0; // 0 horizontal, 1 vertical; other values print nothing
    int colour = 0;    // 0 black and white, 1 colour
    int interval = 60; // rest interval in days
    int margin = 0;    // bottom margin in millimetres
    bool operator==(const NewsOptions &) const = default;
};

// The defaults, then every value the key holds, as read (no range check:
// what was written by hand is used).
NewsOptions read_options();
// Writes all four values.
void write_options(const NewsOptions &options);

// The sheet's ranges: the interval 1 to 32767, the margin 0 to 1000.
bool interval_in_range(int days);
bool margin_in_range(int millimetres);

// What prints: qvpaper's functions by default, replaced in tests.
class NewsPrinter {
public:
    virtual ~NewsPrinter() = default;
    virtual void settings(int colour, int interval, int margin);
    // The horizontal (false) or vertical (true) newspaper of n codes.
    virtual int print(QWidget *owner, bool vertical, int n, const char *codes);
};

// The print of the print list: the settings, then the newspaper for the
// direction (0 or 1); 0 and nothing printed for another direction or no
// codes. codes holds n 12-byte race codes back to back.
int print_news(const NewsOptions &options, QWidget *owner, int n, const char *codes, NewsPrinter &printer);

} // namespace qv::print

#endif
