/*
 * Fills a zoltDIB from a data-store record, a bitmap resource, a picture file or a kit bitmap.
 * Every path ends in TakeFromKit, which asks the imaging kit for a packed DIB in a global block
 * and keeps that block locked while the DIB holds it. The header pointer is that lock, GetBits
 * steps past the header and its colour table, and Free unlocks and releases both together. DIBList
 * finds loaded pictures by the name each load stored.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/Dib.h"

#include "suite/thumbs/PackedDib.h"

#include "zolt/common/DebugLog.h"

#include "fslib/preview/LeadToolsLib.h"
#include "rtzy/ZyDataStore.h"

#include "platform/gdi/Images.h"

#include <cctype>
#include <string>

zoltDIB::~zoltDIB()
{
    Free();
}

void zoltDIB::Free()
{
    // Both pointers are cleared, so a second Free, or the destructor after one, releases nothing
    // twice.
    if (memory) {
        GlobalUnlock(memory);
        GlobalFree(memory);
    }
    memory = nullptr;
    header = nullptr;
}

bool zoltDIB::TakeFromKit(BITMAPHANDLE& bitmap)
{
    LeadToolsLib kit;
    HGLOBAL block = kit.ConvertToDIB(&bitmap);
    if (!block)
        return false;
    // The previous block is released only once the kit has produced a replacement.
    Free();
    memory = block;
    header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    // A failed lock still leaves the block owned by the DIB, so Free releases it.
    return header != nullptr;
}

bool zoltDIB::LoadFromDataStore(ZyDataStore& store, const CString& dibName)
{
    // A name without "." has no key, so no record.
    std::size_t const dot = dibName.view().find('.');
    // The key is the part before the first dot, folded to lower case; a name with no dot gives an
    // empty key and an early false.
    std::string key(dot == std::string_view::npos ? std::string_view {} : dibName.view().substr(0, dot));
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));

    std::uint8_t* record = nullptr;
    std::size_t size = 0;
    if (key.empty() || store.Get(key, record, size) != 0)
        return false;
    // CheckPackedDib checks the record's layout and gives the offset of the pixel bits; the kit
    // reads the header and bits straight from the record.
    auto const layout = CheckPackedDib({ record, size });
    bool loaded = false;
    if (layout) {
        LeadToolsLib kit;
        BITMAPHANDLE bitmap {};
        if (kit.ConvertFromDIB(&bitmap, reinterpret_cast<const BITMAPINFO*>(record), record + layout->bitsOffset) == 1) {
            loaded = TakeFromKit(bitmap);
            kit.FreeBitmap(&bitmap);
        }
    }
    // The record goes back to the store on every path once Get has succeeded, since the DIB holds
    // the kit's separate block by then.
    store.Free(record);
    if (loaded)
        name = dibName;
    return loaded;
}

bool zoltDIB::LoadFromResource(UINT resourceId, const CString& dibName, HDC dc)
{
    HANDLE loaded = LoadImageA(nullptr, MAKEINTRESOURCEA(WORD(resourceId)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!loaded)
        return false;
    auto* bitmapHandle = reinterpret_cast<HBITMAP>(loaded);
    LeadToolsLib kit;
    BITMAPHANDLE bitmap {};
    kit.InitBitmap(&bitmap, 0, 0, 0);
    bool const converted = kit.ConvertFromDDB(dc, &bitmap, bitmapHandle, nullptr) == 1;
    // The GDI bitmap is deleted before the conversion result is checked, so neither outcome leaks
    // it.
    DeleteObject(bitmapHandle);
    if (!converted)
        return false;
    bool const taken = TakeFromKit(bitmap);
    kit.FreeBitmap(&bitmap);
    if (taken)
        name = dibName;
    return taken;
}

bool zoltDIB::LoadFromFile(const CString& path)
{
    LeadToolsLib kit;
    BITMAPHANDLE bitmap {};
    // The result 1 means success here, as with the kit's other calls.
    if (kit.LoadBitmap(path, &bitmap, 16, ORDER_BGR) != 1)
        return false;
    bool const taken = TakeFromKit(bitmap);
    kit.FreeBitmap(&bitmap);
    if (taken)
        name = path;
    return taken;
}

bool zoltDIB::CreateFromBitmap(BITMAPHANDLE* bitmap)
{
    return bitmap && TakeFromKit(*bitmap);
}

BYTE* zoltDIB::GetBits() const
{
    if (!header)
        return nullptr;
    // The kit writes the colour count of every indexed picture, so its count is the table's.
    return reinterpret_cast<BYTE*>(header) + sizeof(BITMAPINFOHEADER) + 4 * std::size_t(header->biClrUsed);
}

zoltDIB* DIBList::Find(std::string_view dibName) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* dib = static_cast<zoltDIB*>(GetNext(pos));
        // Null entries are skipped, and a miss is logged before none is returned.
        if (dib && dib->name.view() == dibName)
            return dib;
    }
    DebugLog("\r\nDIBList::Find error -- couldn't find DIB '%.*s'", int(dibName.size()), dibName.data());
    return nullptr;
}
