// The wildcard matcher's cache statistics, for the library's own tests. Not
// part of the public interface.
// Private to qvutil and its tests.
#ifndef QVUTIL_WILDCARD_H
#define QVUTIL_WILDCARD_H

namespace qv {

// How many patterns were compiled (a pattern equal to the last one is not).
int wildcard_compile_count();

} // namespace qv

#endif
