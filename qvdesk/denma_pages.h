// The race pages on the race-card view's tabs (private to qvdesk): the
// factories that put the odds, training, comment, memo and detail pages on
// their tabs, each page wrapped as a DenmaTabPage that gives its window,
// its print text and, for the odds page, its rebuild on a change of the
// odds display. ASCII only (Qt).
#ifndef QVDESK_DENMA_PAGES_H
#define QVDESK_DENMA_PAGES_H

namespace qv::desk {

// Registers the five pages with register_denma_page (tab ids 1003 to
// 1007); register_windows calls it.
void register_denma_race_pages();

} // namespace qv::desk

#endif
