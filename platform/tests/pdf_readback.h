// Reading a real PDF back in the tests of the print path: the standard output
// of a program run through the shell, and what poppler's pdftotext and
// pdfinfo say of a file.
#ifndef PLATFORM_TESTS_PDF_READBACK_H
#define PLATFORM_TESTS_PDF_READBACK_H

#include <cstdio>
#include <cstdlib>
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

// A file name as one word of a shell command.
inline std::string shell_word(const std::string &name)
{
    std::string quoted = "'";
    for (char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The text of a PDF as pdftotext reads it (UTF-8), with its options ("-layout",
// "-f 2 -l 2"); empty when pdftotext fails.
inline std::string pdf_text(const std::string &file, const std::string &options = "")
{
    CommandOutput out = command_output("pdftotext " + options + " " + shell_word(file) + " - 2>/dev/null");
    return out.ok ? out.text : std::string();
}

// The page count pdfinfo gives; -1 when it gives none.
inline int pdf_pages(const std::string &file)
{
    std::string info = command_output("pdfinfo " + shell_word(file) + " 2>/dev/null").text;
    std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

} // namespace qv::test

#endif
