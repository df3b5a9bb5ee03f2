/*
 * Handles the shell's "open" verb without a command shell. Execute sorts a name into one of five
 * cases: the desktop opener, a web address, one of the named host programs, a program started with
 * an argument vector, or a document. It returns kStarted or an SE_ERR_ value, and hands back any
 * process handle it got. ShellExecute and ShellExecuteEx turn that code into an HINSTANCE and
 * either close the handle or pass it on. OpensAsDocument repeats Execute's sorting without
 * starting anything, so the two must change together.
 */
#include "platform/shell/Execute.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace shell {
namespace {

// Any value above 32 reads as success; ShellExecuteEx tests code > 32.
constexpr int kStarted = 42;

// The result codes travel as HINSTANCE values, so the int is widened through intptr_t into a
// pointer-sized handle.
HINSTANCE Code(int code)
{
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns the text from the last dot, including the dot, or empty when there is no dot or the dot
// lies in a folder name. For example, "a.txt" gives ".txt", while "C:\x.d\file" gives empty.
std::string_view ExtensionOf(std::string_view path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("\\/");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// One ".exe" is stripped only from names longer than 4, so "CALC.EXE" matches but ".exe" on its
// own does not.
bool IsKnownProgram(std::string_view name)
{
    if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".exe"))
        name.remove_suffix(4);
    return EqualsNoCase(name, "calc") || EqualsNoCase(name, "mspaint") || EqualsNoCase(name, "wordpad");
}

// A bare "mailto:" with nothing after it is not taken as an address, because more than 7
// characters are required.
bool IsAddress(std::string_view text)
{
    return text.find("://") != std::string_view::npos || (text.size() > 7 && EqualsNoCase(text.substr(0, 7), "mailto:"));
}

// Anything with a colon as its second character, such as "C:x", counts as not relative, as does
// any name starting with a slash or backslash.
bool IsRelative(std::string_view path)
{
    return !(path.size() >= 2 && path[1] == ':') && !path.starts_with('\\') && !path.starts_with('/');
}

// A relative name is looked for in the given folder first, then in the current folder.
std::string Locate(std::string_view file, std::string_view directory)
{
    // A backslash is added only when the folder lacks one. The joined path is used only if it
    // exists; otherwise the bare name goes on unchanged, to be found from the current folder.
    if (!directory.empty() && IsRelative(file)) {
        std::string candidate(directory);
        if (candidate.back() != '\\')
            candidate += '\\';
        candidate += file;
        if (GetFileAttributes(candidate.c_str()) != INVALID_FILE_ATTRIBUTES)
            return candidate;
    }
    return std::string(file);
}

// A file ".exe", or one without an extension that is a program of the suite's own drive;
// other files are documents.
bool RunsAsProgram(const std::string& path, DWORD attributes)
{
    const std::string_view extension = ExtensionOf(path);
    if (EqualsNoCase(extension, ".exe"))
        return true;
    // Any other extension, a missing file or a directory is never run as a program, whatever is on
    // disk.
    if (!extension.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const auto resolved = win32::ResolvePath(path);
    return resolved && resolved->drive == 'C' && win32::ProgramHostPath(path).has_value();
}

// Reads GetLastError, so it must be called right after the failing call. Any error not listed
// becomes SE_ERR_NOASSOC.
int ErrorCode()
{
    switch (GetLastError()) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
        return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
        return SE_ERR_OOM;
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    default:
        return SE_ERR_NOASSOC;
    }
}

// *process is cleared first so that every return leaves it defined. A null or empty verb counts as
// "open".
int Execute(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, HANDLE* process)
{
    *process = nullptr;
    if (verb && *verb && !EqualsNoCase(verb, "open")) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return SE_ERR_NOASSOC;
    }
    if (!file || !*file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
    }
    const std::string_view name = file;
    const std::string_view folder = directory ? directory : "";
    const auto arguments = SplitParameters(parameters ? parameters : "");

    // The parameters are trimmed of spaces and tabs and lose one pair of surrounding quotes, but
    // they are not split. For example, '  "C:\My Docs\a.txt" ' opens C:\My Docs\a.txt.
    if (name == kDesktopOpener) {
        // The parameters are one address or path, as they stand (spaces and all).
        std::string_view target = parameters ? parameters : "";
        while (!target.empty() && (target.front() == ' ' || target.front() == '\t'))
            target.remove_prefix(1);
        while (!target.empty() && (target.back() == ' ' || target.back() == '\t'))
            target.remove_suffix(1);
        if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
            target = target.substr(1, target.size() - 2);
        if (target.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return SE_ERR_FNF;
        }
        *process = win32::OpenDocument(target, folder);
        return *process ? kStarted : ErrorCode();
    }
    // The checks run in order. An address is tested before the known programs, and a known program
    // is matched only by a bare name with no folder part, and it receives only the first argument.
    if (IsAddress(name))
        *process = win32::OpenDocument(name, folder);
    else if (IsRelative(name) && name.find_first_of("\\/") == std::string_view::npos && IsKnownProgram(name))
        *process = win32::StartKnownProgram(name, arguments.empty() ? std::string_view() : arguments.front());
    else {
        const std::string path = Locate(name, folder);
        const DWORD attributes = GetFileAttributes(path.c_str());
        if (RunsAsProgram(path, attributes)) {
            std::vector<std::string> argv { path };
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            *process = win32::StartProcess(argv, folder);
            // The file exists, yet starting it reported it as not found, so that error is reported
            // as a bad format instead.
            if (!*process && attributes != INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
                SetLastError(ERROR_BAD_EXE_FORMAT); // there, but not a program this system can run
                return SE_ERR_BADFORMAT;
            }
        } else if (attributes == INVALID_FILE_ATTRIBUTES) {
            // If the attribute lookup left no error behind, file-not-found is set so that
            // ErrorCode answers SE_ERR_FNF rather than SE_ERR_NOASSOC.
            if (GetLastError() == ERROR_SUCCESS)
                SetLastError(ERROR_FILE_NOT_FOUND);
            return ErrorCode();
        } else {
            *process = win32::OpenDocument(path, folder);
        }
    }
    return *process ? kStarted : ErrorCode();
}

} // namespace

// Follows Execute's order of checks. A name that locates no existing file answers false.
bool OpensAsDocument(LPCSTR file, LPCSTR directory)
{
    if (!file || !*file)
        return false;
    const std::string_view name = file;
    if (name == kDesktopOpener || IsAddress(name))
        return true;
    if (IsRelative(name) && name.find_first_of("\\/") == std::string_view::npos && IsKnownProgram(name))
        return false;
    const std::string path = Locate(name, directory ? directory : "");
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !RunsAsProgram(path, attributes);
}

// Splits at unquoted spaces and tabs. For example, 'one "two three" 4\"5 "a""b" ""' gives one, two
// three, 4"5, a"b and an empty argument.
std::vector<std::string> SplitParameters(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            break;
        std::string argument;
        bool quoted = false;
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            std::size_t slashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                // Backslashes before a quote are halved. With 2n of them the quote toggles
                // quoting; with 2n+1 it is a literal quote.
                argument.append(slashes / 2, '\\');
                if (slashes % 2) {
                    argument += '"';
                } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    argument += '"'; // "" inside quotes is one quote
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                // Backslashes not followed by a quote are kept as they are. The next character is
                // taken unless it is unquoted whitespace, which ends the argument.
                argument.append(slashes, '\\');
                if (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')))
                    argument += text[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace shell

// This form hands back no process, so any handle Execute opened is closed here.
HINSTANCE ShellExecute(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show)
{
    HANDLE process = nullptr;
    const int code = shell::Execute(verb, file, parameters, directory, &process);
    if (process)
        CloseHandle(process);
    return shell::Code(code);
}

// The handle is handed out only with SEE_MASK_NOCLOSEPROCESS and is closed otherwise. On failure
// the last error is whatever Execute left.
BOOL ShellExecuteEx(SHELLEXECUTEINFOA* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HANDLE process = nullptr;
    const int code = shell::Execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, &process);
    info->hInstApp = shell::Code(code);
    info->hProcess = nullptr;
    if (process && (info->fMask & SEE_MASK_NOCLOSEPROCESS))
        info->hProcess = process;
    else if (process)
        CloseHandle(process);
    return code > 32 ? TRUE : FALSE;
}

// Answers kDesktopOpener for any existing path, programs included. result must hold at least 17
// bytes: the name plus its terminator.
HINSTANCE FindExecutable(LPCSTR file, LPCSTR directory, LPSTR result)
{
    if (result)
        result[0] = '\0';
    if (!file || !*file || !result) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return shell::Code(SE_ERR_FNF);
    }
    const std::string path = shell::Locate(file, directory ? directory : "");
    if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_FILE_NOT_FOUND);
        return shell::Code(SE_ERR_FNF);
    }
    const std::string_view opener = shell::kDesktopOpener;
    std::memcpy(result, opener.data(), opener.size());
    result[opener.size()] = '\0';
    return shell::Code(shell::kStarted);
}
