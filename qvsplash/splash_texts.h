// Every text of the splash launcher, in CP932: the window text and the
// cancel box. Compiled as CP932; includes no Qt header.
// Private to qvsplash and its tests.
#ifndef QVSPLASH_SPLASH_TEXTS_H
#define QVSPLASH_SPLASH_TEXTS_H

#include <string_view>

namespace qv::splash {

class SplashTexts {
public:
    static std::string_view window_text();
    static std::string_view cancelled_caption();
    static std::string_view cancelled();
};

} // namespace qv::splash

#endif
