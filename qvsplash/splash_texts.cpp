// Every text of the splash launcher, in CP932.
#include "qvsplash/splash_texts.h"

namespace qv::splash {

std::string_view SplashTexts::window_text() { return "蹄音スコープ"; }
std::string_view SplashTexts::cancelled_caption() { return "キャンセル"; }
std::string_view SplashTexts::cancelled() { return "起動はキャンセルされました。"; }

} // namespace qv::splash
