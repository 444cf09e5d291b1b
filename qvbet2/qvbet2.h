// qvbet2: drives the newer betting terminal, "JRA PAT for Windows", through
// its windows. It exports the same Pat functions as qvbet (qvbet/pat.h). A
// host chooses it by its option PATV50 (qv::pat_newer_terminal) and takes
// its functions from qv::bet2::library(); it is never looked up by name.
#ifndef QVBET2_QVBET2_H
#define QVBET2_QVBET2_H

#include "qvbet/pat.h"

namespace qv::bet2 {

// This library's functions and hooks, for a program that links qvbet too.
PAT_EXPORT const PatLibrary &library();

} // namespace qv::bet2

#endif
