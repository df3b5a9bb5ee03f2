#include "korrel/library/ScrapyardEmptying.h"

#include "korrel/library/ScrapyardUse.h"

#include "fslib/host/HostServices.h"

#include "platform/ui/MessageBox.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"

#include <cstdio>
#include <cstring>

namespace korrel {

namespace {

constexpr DWORD kDriveStringsSize = 500;
constexpr const char* kEmptyScrapyardText
    = "The scrapyard is Korrel's personal recycle bin, in \nthat anything you have just deleted, moved, or copied "
      "is \nplaced in there, just in case you change your mind and \nwould like to UNDO that action. Korrel monitors "
      "the \nScrapyard to make sure it doesn't get too big. \n\nAre you sure you want to empty it now?";

} // namespace

void ForEachScrapyardDrive(const std::function<void(const CString& root)>& visit)
{
    char drives[kDriveStringsSize] = {};
    const DWORD length = ::GetLogicalDriveStrings(kDriveStringsSize, drives);
    if (length == 0 || length >= kDriveStringsSize)
        return;
    for (const char* root = drives; *root != '\0' && root < drives + length; root += std::strlen(root) + 1)
        if (::GetDriveType(root) != DRIVE_REMOVABLE)
            visit(CString(root));
}

std::optional<ULONGLONG> ReadScrapyardSizeFile(const CString& root)
{
    std::FILE* file = ::OpenFile((root + "Scrapyard\\size").c_str(), "r");
    if (file == nullptr)
        return std::nullopt;
    // The library writes each half as the signed pattern of an unsigned number: read them back
    // as that number, or a total past 2 GB would count as below nothing.
    long long high = 0, low = 0;
    const int read = std::fscanf(file, "%lld %lld", &high, &low);
    std::fclose(file);
    if (read != 2)
        return ULONGLONG(0);
    return (ULONGLONG(DWORD(high)) << 32) | DWORD(low);
}

bool IsFolderItself(const CString& path)
{
    const DWORD attributes = ::GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void EmptyScrapyardOf(const CString& root)
{
    const CString scrapyard = root + "Scrapyard";
    if (!IsFolderItself(scrapyard))
        return;
    ScrapyardInUse use;
    ::DeleteFolderContents(scrapyard);
}

bool EmptyAllScrapyards(HWND owner)
{
    // No is the default: a question nobody answers (the program ended with it up) empties nothing.
    if (::MessageBox(owner, kEmptyScrapyardText, "Empty Scrapyard", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    ForEachScrapyardDrive([](const CString& root) { EmptyScrapyardOf(root); });
    return true;
}

} // namespace korrel
