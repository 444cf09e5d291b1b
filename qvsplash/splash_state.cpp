// The splash window's counters: ticks, fade, opacity, clicks and keys.
#include "qvsplash/splash_state.h"

#include <algorithm>

namespace qv::splash {

bool SplashState::tick()
{
    if (closed_)
        return true;
    elapsed_ += kElapsedStep;
    if (elapsed_ > kElapsedLimit) {
        closed_ = true;
        return true;
    }
    fade_ = std::min(fade_ + kFadeStep, kFadeFull);
    return false;
}

bool SplashState::right_click()
{
    cancelled_ = true;
    closed_ = true;
    return true;
}

bool SplashState::left_click()
{
    closed_ = true;
    return true;
}

bool SplashState::escape()
{
    closed_ = true;
    return true;
}

} // namespace qv::splash
