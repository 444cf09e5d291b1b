// Exhausted memory on demand, for the tests of the libraries' no-throw
// boundaries: a test binary linked with this helper allocates through its
// operator new, which throws std::bad_alloc at the armed allocation.
#ifndef PLATFORM_TESTS_ALLOC_FAILURE_H
#define PLATFORM_TESTS_ALLOC_FAILURE_H

namespace qv::test {

// Arms the failure of the n-th allocation from now (1: the next one), once,
// for the object's life; failed() tells whether it happened.
class AllocationFailure {
public:
    explicit AllocationFailure(long n);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure &) = delete;
    AllocationFailure &operator=(const AllocationFailure &) = delete;
    bool failed() const;
};

// Blocks from operator new not yet deleted, for tests that nothing is kept.
long live_allocations();

// Runs call with its n-th allocation failing, for n = 1, 2, ... until a call
// allocates fewer than n times; check(result, failed) judges each result.
// Returns how many calls met a failed allocation.
template <class Call, class Check> int each_failed_allocation(Call call, Check check, long max_calls = 100000)
{
    int failures = 0;
    for (long n = 1; n <= max_calls; ++n) {
        bool failed;
        auto result = [&] {
            AllocationFailure fail(n);
            auto r = call();
            failed = fail.failed();
            return r;
        }();
        check(result, failed);
        if (!failed)
            break;
        ++failures;
    }
    return failures;
}

} // namespace qv::test

#endif
