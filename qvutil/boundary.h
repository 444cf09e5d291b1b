// The boundary of a library's C entry points: no exception leaves a library.
// Every exported function that promises "nothing here throws" runs its body
// through no_throw, which turns exhausted memory into the function's own
// documented failure value. Header-only, so that every library may use it
// whatever it links.
#ifndef PLATFORM_BOUNDARY_H
#define PLATFORM_BOUNDARY_H

#include <new>

namespace qv {

// Runs f and returns its result, or failure when memory runs out.
template <class F> auto no_throw(F f, decltype(f()) failure) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc &) {
        return failure;
    }
}

// The same for entry points without a result.
template <class F> void no_throw_void(F f)
{
    try {
        f();
    } catch (const std::bad_alloc &) {
    }
}

} // namespace qv

#endif
