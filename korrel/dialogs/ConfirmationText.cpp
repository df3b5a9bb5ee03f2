#include "korrel/dialogs/ConfirmationText.h"

#include "korrel/dialogs/TemplateText.h"

#include "fslib/util/PathText.h"

#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <string>

namespace korrel {

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view FilePartOf(std::string_view name)
{
    const std::size_t slash = name.rfind('\\');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The drive and the folders of a path: up to its first backslash, then from there up to its
// last one ("c:\pics\x.bmp" gives "c:\pics", "c:\x.bmp" gives "c:").
std::string_view DriveAndFolderOf(std::string_view name)
{
    const std::size_t first = name.find('\\');
    if (first == std::string_view::npos)
        return name;
    return name.substr(0, name.rfind('\\'));
}

} // namespace

CString CapitaliseWords(std::string_view text)
{
    std::string out(text);
    bool startsWord = true;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (startsWord && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        startsWord = !IsAsciiLetterOrDigit(c);
    }
    return CString(out);
}

CString FillConfirmation(std::string_view templateText, const char* firstName, const char* secondName)
{
    const CString fileName = CapitaliseWords(FilePartOf(firstName ? firstName : ""));
    const CString folder = secondName != nullptr ? CapitaliseWords(DriveAndFolderOf(secondName)) : fileName;
    return FillTemplate(templateText, { folder.view(), fileName.view() });
}

CString DiskFileDateAndSize(const char* path)
{
    if (path == nullptr || *path == '\0')
        return {};
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path, &find);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    SYSTEMTIME time {};
    ::FileTimeToSystemTime(&find.ftLastWriteTime, &time);
    CString date;
    date.Format("%02d/%02d/%04d %2d:%02d", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute);
    return date + ", size " + FormatFileSize(LONGLONG(find.nFileSizeLow));
}

CString ElementDateAndSize(const CString& dateText, ULONGLONG size)
{
    return dateText + ", size " + FormatFileSize(LONGLONG(size));
}

} // namespace korrel
