/*
 * Splits paths at their first or last backslash, formats sizes by decimal thresholds, measures a
 * stream by seeking to its end and back, and asks Windows for a full path before adding the host
 * one.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/util/PathText.h"

#include "platform/win32/Paths.h"

CString GetFileNameFromPath(const CString& path)
{
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString GetExtensionFromPath(const CString& path)
{
    // The extension as path splitting gives it: the last dot after the last separator.
    std::string_view text = path.view();
    auto lastSeparator = text.find_last_of("\\/");
    auto dot = text.rfind('.');
    // A dot before the last separator lies in a folder name, so C:\a.d\file gives empty, while
    // a\b.tar.gz gives .gz.
    if (dot == std::string_view::npos || (lastSeparator != std::string_view::npos && dot < lastSeparator))
        return {};
    return CString(text.substr(dot));
}

CString GetFolderFromPath(const CString& path)
{
    int first = path.Find('\\');
    int last = path.ReverseFind('\\');
    // A single backslash, as in C:\x.txt, leaves no folder between the first and last.
    if (first < 0 || first == last)
        return {};
    return path.Mid(first, last - first);
}

CString GetDriveFromPath(const CString& path)
{
    int first = path.Find('\\');
    return first < 0 ? path : path.Left(first);
}

CString FormatFileSize(LONGLONG size)
{
    CString text;
    // Thresholds are decimal but divisors binary: 1000 gives 1000/1024 = 0.98, shown as 1.0kb.
    if (size < 1000)
        text.Format("%ld bytes", long(LONG(size)));
    else if (size < 1000000)
        text.Format("%1.1fkb", double(size) / 1024.0);
    else
        text.Format("%1.1fMb", double(size) / 1024000.0);
    return text;
}

long GetFileLength(std::FILE* stream)
{
    if (!stream)
        return 0;
    long here = std::ftell(stream);
    // A failed seek to the end answers 0 before the position is restored.
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return end;
}

CString PathForPeople(const CString& path)
{
    char full[MAX_PATH] {};
    // A buffer that is too small makes the call return the size it needs, and a failure returns 0;
    // in either case the given path is used.
    const DWORD length = ::GetFullPathName(path.c_str(), sizeof full, full, nullptr);
    CString const windows = length > 0 && length < sizeof full ? CString(full) : path;
    // A file not made yet has its place too: the host path of its name in its folder.
    const auto host = win32::HostPathOf(windows.view());
    if (!host)
        return windows;
    return windows + " (on this computer: " + CString(host->c_str()) + ")";
}
