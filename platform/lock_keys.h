// The state of the keyboard's lock keys (Kana, Caps Lock, Num Lock, Scroll
// Lock), for the indicators of a program's status line. Read from the X
// server's keyboard indicators; where there is no X display (offscreen,
// Wayland) nothing is known and every lock reads as off.
#ifndef PLATFORM_LOCK_KEYS_H
#define PLATFORM_LOCK_KEYS_H

namespace qv {

struct LockKeys {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys &) const = default;
};

// The locks now; all off when they cannot be read.
LockKeys lock_keys();

} // namespace qv

#endif
