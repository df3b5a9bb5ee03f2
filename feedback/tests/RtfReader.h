#pragma once
// A real RTF reader for the tests: the distribution's pandoc, which reads the document back the
// way a user's word processor would. Tests skip where it is not installed.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace feedback::test {

// The reader from the distribution, or empty when it is not installed.
inline std::string RtfReaderProgram()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        std::size_t colon = folders.find(':', at);
        if (colon == std::string::npos)
            colon = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, colon - at)) / "pandoc";
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate))
            return candidate.string();
        at = colon + 1;
    }
    return {};
}

// The document as the reader understands it, in the given output format.
inline std::string ReadBack(const std::string& reader, const std::string& hostFile, const char* format)
{
    const std::string command = "'" + reader + "' --wrap=none -f rtf -t " + format + " '" + hostFile + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(reader did not start)";
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), got);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(reader failed) " + out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace feedback::test
