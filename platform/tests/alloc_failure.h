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

} // namespace qv::test

#endif
