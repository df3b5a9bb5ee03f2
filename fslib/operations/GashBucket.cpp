#include "fslib/PlatformTypes.h"
#include "fslib/operations/GashBucket.h"

#include "fslib/host/HostServices.h"
#include "fslib/util/PathText.h"
#include "fslib/util/TextCase.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Text.h"
#include "platform/win32/Time.h"
#include "platform/win32/WholeFile.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT kRetryCancel = 0x5;
constexpr UINT kYesNo = 0x4;
constexpr UINT kIconError = 0x10;
constexpr UINT kOk = 0x0;
constexpr int kBucketIdRetry = 4;
constexpr int kIdYes = 6;

bool IsFolder(const CString& path)
{
    DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Items stored or emptied through a link would land in, or be taken from, the folder it names.
bool IsRealFolder(const CString& path)
{
    DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool BucketPathExists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

void PutDword(BYTE* at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = BYTE(value >> (8 * i));
}

DWORD GetDword(const BYTE* at)
{
    return DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
}

// A file (or link) that stands where the scrapyard folder belongs is moved aside under a free name in
// the drive root; nothing is deleted.
bool MoveFileAside(const CString& folder)
{
    for (int n = 1; n < 1000; ++n) {
        CString aside;
        aside.Format("%s (file %d)", folder.c_str(), n);
        if (BucketPathExists(aside))
            continue;
        return ::MoveFile(folder, aside) != FALSE;
    }
    return false;
}

bool MakeFolder(const CString& folder)
{
    if (!::CreateDirectory(folder, nullptr)) {
        // The look that follows would replace the reason the message box shows.
        const DWORD reason = ::GetLastError();
        if (!IsRealFolder(folder)) {
            ::SetLastError(reason);
            return false;
        }
    }
    if (!IsRealFolder(folder))
        return false;
    DWORD attributes = ::GetFileAttributes(folder);
    ::SetFileAttributes(folder, attributes | FILE_ATTRIBUTE_HIDDEN);
    return true;
}

} // namespace

CZyGashBucket::~CZyGashBucket()
{
    if (IsOpen())
        Close();
}

CString CZyGashBucket::FolderOf(const CString& path)
{
    if (path.GetLength() < 2 || path.GetAt(1) != ':')
        return {};
    return CString(path.GetAt(0)) + ":\\Scrapyard";
}

int CZyGashBucket::Open(const CString& path)
{
    if (IsOpen())
        return 1;
    CString folder = FolderOf(path);
    if (folder.IsEmpty())
        return 1;

    if (!BucketPathExists(folder)) {
        while (!MakeFolder(folder)) {
            if (ShowSystemErrorBox("Cannot create the directory used for storing deleted items.\nShall I retry the operation ?",
                    kRetryCancel | kIconError)
                != kBucketIdRetry)
                return 1;
        }
    } else if (!IsRealFolder(folder)) {
        CString text = "The directory name that is used by this program for storing\ndeleted items is already in use by a file '"
            + folder
            + "'\nIf you want to be able to use the program's facilities for\nundo, and undelete then this file will need to be removed\nNOTE: Do not do this unless you are sure, although the file\nwill be sent to the traditional recycle bin\nContinue, and remove this file ?";
        if (ShowSystemErrorBox(text, kYesNo | kIconError) != kIdYes)
            return 1;
        for (;;) {
            if ((IsRealFolder(folder) || MoveFileAside(folder)) && MakeFolder(folder))
                break;
            if (ShowSystemErrorBox("Cannot create the directory used for storing deleted items.\nShall I retry the operation ?",
                    kRetryCancel | kIconError)
                != kBucketIdRetry)
                return 1;
        }
    }

    CString index = folder + "\\info2";
    for (;;) {
        if (BucketPathExists(index) && !IsFolder(index))
            break;
        if (!BucketPathExists(index) && ::ReplaceFileContents(index, fslib::kScrapyardHeader.data(), fslib::kScrapyardHeader.size()))
            break;
        // A folder in the index's place: the reason is that, not whatever failed last before.
        if (BucketPathExists(index) && IsFolder(index))
            ::SetLastError(ERROR_ACCESS_DENIED);
        if (ShowSystemErrorBox("Failed to create database [" + index + "] for storing deleted items.\nShall I try again ?",
                kRetryCancel | kIconError)
            != kBucketIdRetry)
            return 1;
    }
    m_indexPath = index;
    m_driveLetter = static_cast<unsigned char>(path.GetAt(0));
    return 0;
}

int CZyGashBucket::AppendRecord(CString& path)
{
    if (!IsOpen())
        return 1;
    // The record holds the path with its terminator in a fixed field; a longer path would
    // overrun the record number, so it is refused.
    if (std::size_t(path.GetLength()) + 1 > fslib::kScrapyardPathBytes || path.IsEmpty()) {
        ::SetLastError(ERROR_SUCCESS);
        ShowSystemErrorBox("The path \"" + path + "\" is too long to be kept in the scrapyard, so the item was not moved there.",
            kOk | kIconError);
        return 1;
    }
    auto index = win32::ReadWholeFile(m_indexPath);
    if (!index) {
        ShowSystemErrorBox("Failed to read the database [" + m_indexPath + "] of deleted items.", kOk | kIconError);
        return 1;
    }
    std::vector<BYTE> record(fslib::kScrapyardRecordBytes, 0);
    if (index->size() > fslib::kScrapyardRecordBytes)
        std::memcpy(record.data(), index->data() + index->size() - record.size(), record.size());

    DWORD number = GetDword(&record[0x104]) + 1;
    CString extension = GetExtensionFromPath(path);
    CString stored;
    // An item kept under a name from an earlier index (one deleted by hand) is never replaced:
    // the number goes on until the name is free.
    for (;; ++number) {
        stored.Format("%c:%s\\DC%u%s", char(m_driveLetter), "\\Scrapyard", unsigned(number), extension.c_str());
        if (!BucketPathExists(stored))
            break;
    }
    PutDword(&record[0x104], number);
    PutDword(&record[0x108], DWORD(fslib::AsciiUpper(path.GetAt(0)) - 'A'));
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    PutDword(&record[0x10C], now.dwLowDateTime);
    PutDword(&record[0x110], now.dwHighDateTime);
    PutDword(&record[0x114], 0);
    std::memcpy(&record[0], path.c_str(), std::size_t(path.GetLength()) + 1);

    // The wide field takes at most 248 units; a longer path keeps its first 247 and a terminator.
    int needed = ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(std::size_t(needed > 0 ? needed : 1), 0);
    ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path.c_str(), -1, wide.data(), int(wide.size()));
    std::size_t units = std::min<std::size_t>(wide.size(), fslib::kScrapyardWideUnits);
    wide.resize(units);
    wide.back() = 0;
    for (std::size_t i = 0; i < units; ++i) {
        record[0x118 + 2 * i] = BYTE(wide[i]);
        record[0x118 + 2 * i + 1] = BYTE(wide[i] >> 8);
    }

    index->insert(index->end(), record.begin(), record.end());
    if (!::ReplaceFileContents(m_indexPath, index->data(), index->size())) {
        ShowSystemErrorBox("Failed to write the database [" + m_indexPath + "] of deleted items.", kOk | kIconError);
        return 1;
    }
    path = stored;
    return 0;
}

int CZyGashBucket::Close()
{
    if (!IsOpen())
        return 1;
    m_indexPath.Empty();
    m_driveLetter = 0;
    return 0;
}

int CZyGashBucket::Store(CString& path, int)
{
    if (Open(path) != 0)
        return 1;
    int result = AppendRecord(path);
    Close();
    return result;
}

int ShowSystemErrorBox(const CString& message, UINT style)
{
    DWORD error = ::GetLastError();
    CString text = message;
    if (error != ERROR_SUCCESS) {
        std::string system = SystemErrorText(error);
        if (!system.empty())
            text = CString(system) + "\n" + message;
    }
    return LibraryMessageBox(text, style, 0);
}

int EmptyScrapyards()
{
    char drives[500] = {};
    DWORD length = ::GetLogicalDriveStrings(sizeof drives, drives);
    if (length == 0 || length >= sizeof drives)
        return 0;
    for (const char* root = drives; *root; root += std::strlen(root) + 1) {
        CString folder = CString(root) + "Scrapyard";
        if (IsRealFolder(folder))
            DeleteFolderContents(folder);
    }
    return 0;
}

namespace fslib {

namespace {

// Removes one entry below a scrapyard: a link or special file as itself, a folder after its
// contents.
void RemoveEntry(const CString& path, DWORD attributes)
{
    bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (folder) {
        ::SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
        DeleteFolderContentsOnDisk(path);
        ::RemoveDirectory(path);
        return;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link: RemoveDirectory takes a link to a folder, DeleteFile any other link.
        if (!::DeleteFile(path))
            ::RemoveDirectory(path);
        return;
    }
    if (!::DeleteFile(path) && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
        ::DeleteFile(path);
    }
}

CString SizePath(const CString& path)
{
    // No scrapyard that could be opened, no size file.
    CString folder = CZyGashBucket::FolderOf(path);
    return folder.IsEmpty() || !IsRealFolder(folder) ? CString() : folder + "\\size";
}

} // namespace

void DeleteFolderContentsOnDisk(const CString& folder)
{
    // The names are read first: the folder changes while its entries go.
    std::vector<std::pair<CString, DWORD>> entries;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(folder + "\\*.*", &find);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string_view name = find.cFileName;
        if (name == "." || name == "..")
            continue;
        bool isFolder = (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!isFolder && EqualsNoCase(name, "info2"))
            continue;
        entries.emplace_back(folder + "\\" + find.cFileName, find.dwFileAttributes);
    } while (::FindNextFile(search, &find));
    ::FindClose(search);
    for (const auto& [path, attributes] : entries)
        RemoveEntry(path, attributes);
}

ULONGLONG ReadScrapyardSize(const CString& path)
{
    CString sizePath = SizePath(path);
    if (sizePath.IsEmpty())
        return 0;
    std::FILE* file = ::OpenFile(sizePath, "r");
    if (!file)
        return 0;
    int high = 0, low = 0;
    int got = std::fscanf(file, "%d %d", &high, &low);
    std::fclose(file);
    if (got != 2)
        return 0;
    return (ULONGLONG(DWORD(high)) << 32) | DWORD(low);
}

void AddToScrapyardSize(const CString& path, ULONGLONG bytes)
{
    // A delete declined or given up adds nothing, and leaves the file as it was.
    if (bytes == 0)
        return;
    CString sizePath = SizePath(path);
    if (sizePath.IsEmpty())
        return;
    ULONGLONG total = ReadScrapyardSize(path) + bytes;
    char text[32] = {};
    int length = std::snprintf(text, sizeof text, "%d %d", int(DWORD(total >> 32)), int(DWORD(total)));
    // A failed write is no error: the total is then unknown.
    ::ReplaceFileContents(sizePath, text, std::size_t(length));
}

void RemoveScrapyardSize(const CString& path)
{
    CString sizePath = SizePath(path);
    if (!sizePath.IsEmpty())
        ::DeleteFile(sizePath);
}

} // namespace fslib
