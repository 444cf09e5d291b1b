// The links of the pages: link kinds to open requests.
#include "qvdesk/page_link.h"

#include <cstring>
#include <string>

namespace qv::desk {

std::optional<OpenMessage> link_message(int link_kind)
{
    switch (link_kind) {
    case 1: return OpenMessage::Horse;
    case 2: return OpenMessage::Jockey;
    case 3: return OpenMessage::Sire;
    case 4: return OpenMessage::Race;
    case 10: return OpenMessage::Stable;
    case 11: return OpenMessage::Denma;
    case 12: return OpenMessage::HorseByName;
    default: return std::nullopt;
    }
}

std::optional<int> follow_link(const PageLinkData &link, const std::function<int(const OpenChild &)> &send)
{
    const std::optional<OpenMessage> message = link_message(link.type);
    if (!message || !send)
        return std::nullopt;
    // The code as a text of its own: the field need not end in a NUL.
    const std::string code(link.code1, strnlen(link.code1, sizeof link.code1));
    const char *c = code.c_str();
    switch (*message) {
    case OpenMessage::Horse: return send(OpenChild::horse(c));
    case OpenMessage::Jockey: return send(OpenChild::jockey(c));
    case OpenMessage::Sire: return send(OpenChild::sire(c));
    case OpenMessage::Race: return send(OpenChild::race(c));
    case OpenMessage::Stable: return send(OpenChild::stable(c));
    case OpenMessage::Denma: return send(OpenChild::denma(c));
    default: return send(OpenChild::horse_by_name(c));
    }
}

} // namespace qv::desk
