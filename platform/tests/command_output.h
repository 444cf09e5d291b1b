// The standard output of a program a test runs through the shell, for the
// tests that read a real PDF back with pdftotext and pdfinfo.
#ifndef PLATFORM_TESTS_COMMAND_OUTPUT_H
#define PLATFORM_TESTS_COMMAND_OUTPUT_H

#include <cstdio>
#include <string>

namespace qv::test {

struct CommandOutput {
    std::string text;
    bool ok = false; // the command started and ended with status 0
};

inline CommandOutput command_output(const std::string &command)
{
    CommandOutput out;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.text.append(buf, n);
    out.ok = pclose(pipe) == 0;
    return out;
}

} // namespace qv::test

#endif
