// qvbet: drives the older betting terminal, "JRA PAT for Win98/95", through
// its windows. The Pat functions it exports and their contract are in
// qvbet/pat.h; qvbet2 exports the same functions for the newer terminal.
#ifndef QVBET_QVBET_H
#define QVBET_QVBET_H

#include "qvbet/pat.h"

namespace qv::bet {

// This library's functions and hooks, for a program that links qvbet2 too.
PAT_EXPORT const PatLibrary &library();

} // namespace qv::bet

#endif
