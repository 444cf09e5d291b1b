// A test binary's allocator that fails on request: fail_allocation(n) makes
// the n-th allocation from then on throw std::bad_alloc. Replaces the global
// operator new of the whole program (the libraries' allocations included):
// include it in exactly one source of a test binary.
#ifndef TOOLS_DATAGEN_FAIL_ALLOC_H
#define TOOLS_DATAGEN_FAIL_ALLOC_H

#include <cstdlib>
#include <new>

namespace qv::datagen {

inline long g_allocations_left = 0; // 0: never fail

// Arms the failure of the n-th allocation (n from 1); 0 disarms it.
inline void fail_allocation(long n) { g_allocations_left = n; }
// True when the armed failure has happened (and disarms it).
inline bool allocation_failed()
{
    bool failed = g_allocations_left < 0;
    g_allocations_left = 0;
    return failed;
}

// Runs call with the n-th allocation failing, for n = 1, 2, ... until a
// call allocates fewer times than n; check(failed) judges each result.
// Returns how many calls met a failed allocation.
template <class Call, class Check> int each_failed_allocation(Call call, Check check, int max_calls = 100000)
{
    int failures = 0;
    for (long n = 1; n <= max_calls; ++n) {
        fail_allocation(n);
        auto result = call();
        bool failed = allocation_failed();
        check(result, failed);
        if (!failed)
            break;
        ++failures;
    }
    return failures;
}

} // namespace qv::datagen

void *operator new(std::size_t size)
{
    if (qv::datagen::g_allocations_left > 0 && --qv::datagen::g_allocations_left == 0) {
        qv::datagen::g_allocations_left = -1;
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
// The replaced operator new allocates with malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

#endif
