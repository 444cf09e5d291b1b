// Records of any content for the hostile tests of qvmodel: random bytes,
// digits at their largest, blanks and zero bytes.
#ifndef QVMODEL_TESTS_HOSTILE_FIXTURE_H
#define QVMODEL_TESTS_HOSTILE_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

// Records of a size filled four ways: random bytes (of the seed), '9',
// blanks, zero bytes.
inline std::vector<std::string> fillings(int size, std::uint32_t seed)
{
    std::string random(static_cast<std::size_t>(size), ' ');
    for (char &c : random) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return {random, std::string(static_cast<std::size_t>(size), '9'), std::string(static_cast<std::size_t>(size), ' '),
            std::string(static_cast<std::size_t>(size), '\0')};
}

} // namespace qv::test

#endif
