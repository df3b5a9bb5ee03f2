/*
 * Builds the wording of the file-operation confirmations. Names are split into file part or
 * drive-and-folder part and capitalised word by word, then put into a dialog's template. The
 * date-and-size line comes either from the disk, through a find call, or from what the tree
 * already knows. A folder in the way is described by walking it recursively, with caps on how many
 * entries and how many levels are counted, and partly marks a count that stopped or could not read
 * a folder.
 */
#include "korrel/dialogs/ConfirmationText.h"

#include "korrel/dialogs/TemplateText.h"

#include "fslib/util/PathText.h"

#include "platform/core/Characters.h"
#include "platform/core/TextEncoding.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korrel {

namespace {

// "c:\pics\x.bmp" gives "x.bmp"; a name without a backslash is returned whole.
std::string_view FilePartOf(std::string_view name)
{
    const std::size_t slash = name.rfind('\\');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The drive and the folders of a path: up to its first backslash, then from there up to its
// last one ("c:\pics\x.bmp" gives "c:\pics", "c:\x.bmp" gives "c:").
std::string_view DriveAndFolderOf(std::string_view name)
{
    // A name with no backslash at all, such as "x.bmp", is returned whole.
    const std::size_t first = name.find('\\');
    if (first == std::string_view::npos)
        return name;
    return name.substr(0, name.rfind('\\'));
}

} // namespace

CString CapitaliseWords(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool startsWord = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const tarvik::Utf8Character character = tarvik::ReadUtf8(text, at);
        if (character.length == 0) {
            // Not a character: kept as it is (the shown name escapes it), and it ends a word.
            out += text[at++];
            startsWord = true;
            continue;
        }
        at += character.length;
        // Every character is lowered first, so "README.TXT" becomes "Readme.Txt" and not
        // "README.TXT".
        char32_t code = tarvik::LowerCaseOf(character.code);
        if (startsWord)
            code = tarvik::UpperCaseOf(code);
        // Any non-letter, non-digit (space, backslash, dot) makes the next character start a word.
        startsWord = !tarvik::IsLetterOrDigit(code);
        tarvik::AppendUtf8(out, code);
    }
    return CString(out);
}

CString FillConfirmation(std::string_view templateText, const char* firstName, const char* secondName)
{
    const CString fileName = CapitaliseWords(FilePartOf(firstName ? firstName : ""));
    // For first "c:\docs\report.txt" and second "d:\backup\old.txt", %1 is "D:\Backup" and %2
    // "Report.Txt"; with no second name both are "Report.Txt".
    const CString folder = secondName != nullptr ? CapitaliseWords(DriveAndFolderOf(secondName)) : fileName;
    return FillTemplate(templateText, { folder.view(), fileName.view() });
}

CString DiskFileDateAndSize(const char* path)
{
    // A null or empty path gives an empty line, which callers take as nothing to show.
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
    // Day, month and year in that order; the hour is padded with a space to two places and the
    // minute with a zero.
    date.Format("%02d/%02d/%04d %2d:%02d", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute);
    return date + ", size " + FormatFileSize(LONGLONG(find.nFileSizeLow));
}

namespace {

struct Holdings {
    std::uint64_t files { 0 };
    std::uint64_t folders { 0 };
    bool partly { false }; // a folder could not be read, or the count stopped
};

// Counts what lies below a folder, links as entries and not followed, up to a bound that keeps the
// question quick on a huge tree.
void CountHoldings(const CString& folder, Holdings& holdings, int depth)
{
    // The count stops at 100000 entries in all and 64 levels below the starting folder; either
    // stop sets partly.
    constexpr std::uint64_t kCountedAtMost = 100000;
    constexpr int kDeepestCounted = 64;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(folder + "\\*.*", &find);
    if (search == INVALID_HANDLE_VALUE) {
        // ERROR_FILE_NOT_FOUND means nothing matched; any other failure, such as a denied folder,
        // marks the count as partial.
        holdings.partly |= ::GetLastError() != ERROR_FILE_NOT_FOUND;
        return;
    }
    do {
        const std::string_view name = find.cFileName;
        if (name == "." || name == "..")
            continue;
        // Checked before the entry is counted, so the total never goes past the cap.
        if (holdings.files + holdings.folders >= kCountedAtMost) {
            holdings.partly = true;
            break;
        }
        // A directory that is a reparse point is counted as a file and not entered, so links
        // cannot loop the walk.
        const bool isFolder = (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(find.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        if (!isFolder) {
            ++holdings.files;
            continue;
        }
        ++holdings.folders;
        // A folder at the deepest level is counted but its contents are not.
        if (depth < kDeepestCounted)
            CountHoldings(folder + "\\" + find.cFileName, holdings, depth + 1);
        else
            holdings.partly = true;
    } while (::FindNextFile(search, &find));
    ::FindClose(search);
}

// A count of 1 takes the singular word; 0 and anything above 1 take the plural ("0 files").
CString Counted(std::uint64_t count, const char* one, const char* many)
{
    CString text;
    text.Format("%llu %s", static_cast<unsigned long long>(count), count == 1 ? one : many);
    return text;
}

} // namespace

CString FolderHoldingsText(const char* path)
{
    if (path == nullptr || *path == '\0')
        return {};
    const DWORD attributes = ::GetFileAttributes(path);
    // Non-folders and reparse-point folders give an empty text, which callers take as no folder in
    // the way.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    Holdings holdings;
    CountHoldings(path, holdings, 0);
    const char* atLeast = holdings.partly ? "at least " : "";
    // Nothing counted reads as empty only if nothing failed; otherwise as unreadable.
    if (holdings.files == 0 && holdings.folders == 0)
        return holdings.partly ? CString("a folder that cannot be read") : CString("an empty folder");
    CString text = CString("a folder holding ") + atLeast + Counted(holdings.files, "file", "files");
    if (holdings.folders > 0)
        text += " in " + Counted(holdings.folders + 1, "folder", "folders");
    return text;
}

CString ElementDateAndSize(const CString& dateText, ULONGLONG size)
{
    // The size is formatted the same way as the disk line, so both files' lines look alike.
    return dateText + ", size " + FormatFileSize(LONGLONG(size));
}

} // namespace korrel
