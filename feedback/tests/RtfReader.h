#pragma once
// Real RTF readers for the tests: the distribution's pandoc and unrtf, which read the document back
// the way a user's word processor would. Tests skip where they are not installed.

#include "platform/core/TextEncoding.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <sys/wait.h>

namespace feedback::test {

// The program of that name on the PATH, or empty when it is not installed.
inline std::string ProgramOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        std::size_t colon = folders.find(':', at);
        if (colon == std::string::npos)
            colon = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, colon - at)) / name;
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate))
            return candidate.string();
        at = colon + 1;
    }
    return {};
}

// The reader from the distribution (pandoc), or empty when it is not installed.
inline std::string RtfReaderProgram()
{
    return ProgramOnPath("pandoc");
}

// What a command prints and whether it ended well.
inline bool RunForOutput(const std::string& command, std::string& out)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    std::array<char, 4096> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), got);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The document as the reader understands it, in the given output format.
inline std::string ReadBack(const std::string& reader, const std::string& hostFile, const char* format)
{
    const std::string command = "'" + reader + "' --wrap=none -f rtf -t " + format + " '" + hostFile + "' 2>&1";
    std::string out;
    if (!RunForOutput(command, out))
        return "(reader failed) " + out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// A code point as UTF-8.
inline std::string Utf8Of(unsigned long code)
{
    std::string out;
    tarvik::AppendUtf8(out, static_cast<char32_t>(code));
    return out;
}

// The text of unrtf's HTML: tags dropped, character references replaced by their characters
// (numeric ones, and the names HTML gives Latin-1 and the Windows-1252 punctuation). A name not
// known here stays as it is, so a test shows it.
inline std::string TextOfHtml(const std::string& html)
{
    // U+00C0 to U+00FF in order.
    static const char* const kLatin1[] = { "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig",
        "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
        "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
        "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
        "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve",
        "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute",
        "thorn", "yuml" };
    static const std::pair<const char*, unsigned long> kOthers[] = { { "amp", '&' }, { "lt", '<' },
        { "gt", '>' }, { "quot", '"' }, { "nbsp", 0xA0 }, { "euro", 0x20AC }, { "lsquo", 0x2018 },
        { "rsquo", 0x2019 }, { "ldquo", 0x201C }, { "rdquo", 0x201D }, { "ndash", 0x2013 },
        { "mdash", 0x2014 }, { "bull", 0x2022 }, { "hellip", 0x2026 }, { "trade", 0x2122 },
        { "copy", 0xA9 }, { "reg", 0xAE } };
    std::string text;
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] == '<') {
            const std::size_t close = html.find('>', at);
            at = close == std::string::npos ? html.size() : close + 1;
            continue;
        }
        const std::size_t semicolon = html[at] == '&' ? html.find(';', at) : std::string::npos;
        if (semicolon == std::string::npos || semicolon - at > 10) {
            text += html[at++];
            continue;
        }
        const std::string name = html.substr(at + 1, semicolon - at - 1);
        std::string character;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            character = Utf8Of(std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        }
        for (unsigned long code = 0; character.empty() && code < std::size(kLatin1); ++code)
            if (name == kLatin1[code])
                character = Utf8Of(0xC0 + code);
        for (const auto& [known, code] : kOthers)
            if (character.empty() && name == known)
                character = Utf8Of(code);
        if (character.empty()) {
            text += html[at++];
            continue;
        }
        text += character;
        at = semicolon + 1;
    }
    return text;
}

// The document as unrtf understands it: its HTML as text. Empty when unrtf is not installed.
inline std::string ReadBackWithUnrtf(const std::string& hostFile)
{
    const std::string unrtf = ProgramOnPath("unrtf");
    if (unrtf.empty())
        return {};
    std::string html;
    if (!RunForOutput("'" + unrtf + "' --html '" + hostFile + "' 2>/dev/null", html))
        return "(unrtf failed) " + html;
    return TextOfHtml(html);
}

} // namespace feedback::test
