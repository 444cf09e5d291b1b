// Records of any content for the tests of hostile input: one size filled four
// ways, random bytes, '9', blanks and zero bytes.
#ifndef QVMODEL_TESTS_FILLINGS_H
#define QVMODEL_TESTS_FILLINGS_H

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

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
