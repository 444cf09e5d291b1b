// Exhausted memory on demand, for the tests of the libraries' no-throw
// boundaries: a test binary linked with this helper allocates through its
// operator new, which throws std::bad_alloc at the armed allocation.
#include "platform/tests/alloc_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_countdown{0}; // 0: disarmed
std::atomic<bool> g_failed{false};
std::atomic<long> g_live{0};

void *allocate(std::size_t n)
{
    long left = g_countdown.load();
    while (left > 0 && !g_countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        g_failed = true;
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(n ? n : 1)) {
        ++g_live;
        return p;
    }
    throw std::bad_alloc();
}

void release(void *p)
{
    if (!p)
        return;
    --g_live;
    std::free(p);
}

} // namespace

// The replaceable allocation functions of the whole test binary, shared
// libraries included; the nothrow and array forms of the library call these.
void *operator new(std::size_t n) { return allocate(n); }
void operator delete(void *p) noexcept { release(p); }
void operator delete(void *p, std::size_t) noexcept { release(p); }

namespace qv::test {

AllocationFailure::AllocationFailure(long n)
{
    g_failed = false;
    g_countdown = n > 0 ? n : 0;
}

AllocationFailure::~AllocationFailure() { g_countdown = 0; }

bool AllocationFailure::failed() const { return g_failed; }

long live_allocations() { return g_live; }

} // namespace qv::test
