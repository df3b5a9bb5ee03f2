#include "fslib/PlatformTypes.h"
// Opening an element with the desktop, its drop-file list entry, and the Word 8 test.

#include "fslib/tree/FileElement.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr UINT kDropFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr DWORD kDropHeaderBytes = 20;

} // namespace

INT_PTR CFileElement::Open()
{
    CString path = GetPath();
    CFileElement* parent = GetParent();
    CString folder = parent ? parent->GetPath() : CString();
    // The path is one argument of the opener; it never passes through a shell.
    HANDLE process = win32::OpenDocument(path.view(), folder.view());
    if (!process)
        return ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ? 2 : 31;
    ::CloseHandle(process);
    return 42;
}

int CFileElement::IsWord8Document()
{
    if (GetDisplayNameRef().Find(".doc") < 0)
        return 0;
    // Never a FIFO or device: the open refuses them.
    std::FILE* file = ::OpenFile(GetPath(), "rb");
    if (!file)
        return 0;
    static constexpr char kMarker[] = "Microsoft Word 8";
    constexpr std::size_t kLength = sizeof kMarker - 1;
    std::size_t matched = 0;
    unsigned char buffer[65536];
    std::size_t got = 0;
    int found = 0;
    while (!found && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            // A byte that differs starts the comparison again with the next byte.
            matched = buffer[i] == static_cast<unsigned char>(kMarker[matched]) ? matched + 1 : 0;
            if (matched == kLength) {
                found = 1;
                break;
            }
        }
    }
    std::fclose(file);
    return found;
}

HGLOBAL CFileElement::NewDropFiles()
{
    HGLOBAL list = ::GlobalAlloc(kDropFlags, kDropHeaderBytes + 1);
    if (!list)
        return nullptr;
    if (auto* bytes = static_cast<BYTE*>(::GlobalLock(list))) {
        bytes[0] = BYTE(kDropHeaderBytes); // offset of the names; point, flags: 0
        ::GlobalUnlock(list);
    }
    return list;
}

HGLOBAL CFileElement::AddToDropFiles(HGLOBAL list)
{
    return AppendToDropFiles(list, GetPath());
}

HGLOBAL CFileElement::AppendToDropFiles(HGLOBAL list, const CString& path)
{
    if (!list)
        return list;
    SIZE_T size = ::GlobalSize(list);
    auto* bytes = static_cast<BYTE*>(::GlobalLock(list));
    if (!bytes)
        return list;
    // The header's first word is where the names start.
    DWORD offset = 0;
    if (size >= sizeof offset)
        std::memcpy(&offset, bytes, sizeof offset);
    if (offset < sizeof offset || size <= offset) {
        ::GlobalUnlock(list);
        return list;
    }
    // The final zero: after the last name.
    SIZE_T end = offset;
    while (end < size && bytes[end] != 0)
        end += strnlen(reinterpret_cast<const char*>(bytes + end), size - end) + 1;
    ::GlobalUnlock(list);
    SIZE_T needed = end + SIZE_T(path.GetLength()) + 2;
    HGLOBAL grown = ::GlobalReAlloc(list, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return list;
    bytes = static_cast<BYTE*>(::GlobalLock(grown));
    std::memcpy(bytes + end, path.c_str(), std::size_t(path.GetLength()));
    bytes[end + path.GetLength()] = 0;
    bytes[end + path.GetLength() + 1] = 0;
    ::GlobalUnlock(grown);
    return grown;
}
