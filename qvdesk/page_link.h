// The links of the pages (private to qvdesk): which open request a link of
// a page sends to the main frame. Plain, no Qt: the page windows hand the
// link under the point to follow_link with their way of sending.
#ifndef QVDESK_PAGE_LINK_H
#define QVDESK_PAGE_LINK_H

#include "qvdesk/open_request.h"
#include "qvpage/qvpage.h"

#include <functional>
#include <optional>

namespace qv::desk {

// The request message of a link kind: 1 horse, 2 jockey, 3 sire, 4 race,
// 10 stable, 11 race card, 12 horse by name; none for 5 to 9 and any other.
std::optional<OpenMessage> link_message(int link_kind);

// Sends the request of a link with its code 1 (up to its 20 bytes, to its
// first NUL) and returns what send returned; none, and nothing sent, for a
// kind without a request. The main frame refuses a code that is not its
// kind's digits (0, no window, no message).
std::optional<int> follow_link(const PageLinkData &link, const std::function<int(const OpenChild &)> &send);

} // namespace qv::desk

#endif
