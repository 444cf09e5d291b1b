// The bracket rule of horse numbers and runner counts.
#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv {

// Horses fill the brackets in number order, and beyond eight runners the extra horses go to the
// highest brackets.
int brackets_in_use(int runners) { return std::clamp(runners, 0, 8); }

int horses_in_bracket(int bracket, int runners)
{
    if (bracket < 1 || bracket > brackets_in_use(runners))
        return 0;
    if (runners <= 8)
        return 1;
    // With 11 runners the remainder is 3, so brackets 6 to 8 hold two horses, the others one.
    return runners / 8 + (bracket > 8 - runners % 8 ? 1 : 0);
}

int bracket_of(int horse, int runners)
{
    if (horse < 1 || horse > runners)
        return 0;
    int last = 0;
    for (int bracket = 1; bracket <= brackets_in_use(runners); ++bracket) {
        last += horses_in_bracket(bracket, runners);
        if (horse <= last)
            return bracket;
    }
    return 0;
}

} // namespace qv
