#pragma once
// Opening documents and starting programs the way the shell's "open" verb does, without a
// command line through a shell: programs get an argument vector, documents and web addresses go
// to the desktop's opener (see platform/win32/Process.h).
//
// - A file named "*.exe", or a name without an extension that is an executable on the suite's own
//   drive, is started as a program; the parameters are split into arguments by the Windows
//   command-line rules (quotes group, no other meaning). "calc", "mspaint" and "wordpad" are the
//   host programs set up for them, with the first parameter as the document.
// - Any other existing file, or a web address, is opened as a document.
// - FindExecutable answers kDesktopOpener for an existing document; "opening" that name opens
//   its parameters, taken whole as one web address or document path, as a document.

#include "platform/win32/Types.h"

#include <string>
#include <string_view>
#include <vector>

// Errors ShellExecute answers (values of 32 and below).
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_BADFORMAT = 11;
inline constexpr int SE_ERR_NOASSOC = 31;

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp; // > 32 on success, else an SE_ERR_ value
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess; // with SEE_MASK_NOCLOSEPROCESS: the started process (close it when done)
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOA;

// Returns a value above 32 on success, else an SE_ERR_ value (the last error tells more).
HINSTANCE ShellExecute(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
BOOL ShellExecuteEx(SHELLEXECUTEINFOA* info);
// The program that opens a document: kDesktopOpener for an existing file; > 32 on success, else
// SE_ERR_FNF (no such file).
HINSTANCE FindExecutable(LPCSTR file, LPCSTR directory, LPSTR result);

namespace shell {

// What FindExecutable names as the program for documents (a name no file can have).
inline constexpr std::string_view kDesktopOpener = "<desktop opener>";

// Whether "open" on the file hands it to the desktop's opener (an existing document, a web
// address, or kDesktopOpener itself) rather than starting a program. The opener ends with a
// failure when no program on the desktop shows the document.
bool OpensAsDocument(LPCSTR file, LPCSTR directory);

// Parameters split by the Windows command-line rules.
std::vector<std::string> SplitParameters(std::string_view parameters);

} // namespace shell
