// The multibyte text services of the platform, for the display libraries:
// CP932 character lengths, cuts and copies at character boundaries, the codec
// and native file names, with the few small rules they share with the rest
// (numbers read from text, the bracket rule). They are qvutil's one set
// (qvutil/qvutil.h); the display libraries, which link nothing of the system
// but platform/, reach them through this header, as the original reached the
// system's multibyte functions.
#ifndef PLATFORM_CP932_H
#define PLATFORM_CP932_H

#include "qvutil/qvutil.h"

#endif
