// The splash window's counters: the elapsed and fade counters a 100 ms tick
// moves, the opacity each paint blends with, and what a click or key does.
// Plain C++, no Qt.
// Private to qvsplash and its tests.
#ifndef QVSPLASH_SPLASH_STATE_H
#define QVSPLASH_SPLASH_STATE_H

namespace qv::splash {

class SplashState {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kElapsedStep = 10;
    static constexpr int kElapsedLimit = 300;
    static constexpr int kFadeStep = 80;
    static constexpr int kFadeFull = 1000;

    // One timer tick: elapsed grows by 10; once it exceeds 300 (the 31st
    // tick) the window is to close and true is returned; otherwise fade
    // grows by 80, at most 1000.
    bool tick();

    // The opacity handed to the blend: 0.05 while the fade runs, 100.0 once
    // it is full (the blend keeps the low 8 bits of its weight, so 100.0 is
    // not an opaque copy).
    double blend_opacity() const { return fade_ < kFadeFull ? 0.05 : 100.0; }
    // Where the screen cannot be read, the window's own opacity, 0 to 1.
    double window_opacity() const { return fade_ / static_cast<double>(kFadeFull); }

    // A right click cancels the start; a left click and Escape only end the
    // splash early. Each returns true when the window is to close.
    bool right_click();
    bool left_click();
    bool escape();

    int elapsed() const { return elapsed_; }
    int fade() const { return fade_; }
    bool cancelled() const { return cancelled_; }
    bool closed() const { return closed_; }

private:
    int elapsed_ = 0;
    int fade_ = 0;
    bool cancelled_ = false;
    bool closed_ = false;
};

} // namespace qv::splash

#endif
