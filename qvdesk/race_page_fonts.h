// The fonts and system colours the race pages draw with (private to
// qvdesk): the application's 9-point and 11-point fixed-pitch faces and its
// 9-point proportional face with its bold, as the page library takes them.
// Plain.
#ifndef QVDESK_RACE_PAGE_FONTS_H
#define QVDESK_RACE_PAGE_FONTS_H

#include "platform/canvas.h"

namespace qv::desk {

struct RacePageFonts {
    qv::Font gothic9{"IPAGothic", -12};
    qv::Font gothic11{"IPAGothic", -15};
    qv::Font pgothic9{"IPAPGothic", -12};
    qv::Font pgothic9bold{"IPAPGothic", -12, 0, 0, 700};
};

// The fonts every race page shares (they outlive the pages).
inline const RacePageFonts &race_page_fonts()
{
    static const RacePageFonts fonts;
    return fonts;
}

// The button-face page the tab pages are made on, and its free texts.
inline qv::ColorRef page_face() { return qv::sys_color(qv::sys_btn_face); }
inline qv::ColorRef page_light() { return qv::sys_color(qv::sys_btn_highlight); }
inline qv::ColorRef page_shadow() { return qv::sys_color(qv::sys_btn_shadow); }
inline qv::ColorRef page_text() { return qv::sys_color(qv::sys_btn_text); }

} // namespace qv::desk

#endif
