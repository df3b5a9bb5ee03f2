#pragma once

// Pictures the 3D browser draws with GDI (dialog backgrounds, the foyer's video frames, the film
// strip's clips, tutorial pictures, the no-preview picture): each a packed DIB in one global
// block, made through the imaging kit, found by name in a DIBList.

#include "fslib/PlatformTypes.h"

#include "zolt/world/ObList.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/imaging/Kit.h"

#include <string_view>

#include "rtzy/Forward.h"

class zoltDIB : public CObject {
public:
    zoltDIB() = default;
    ~zoltDIB() override;
    zoltDIB(const zoltDIB&) = delete;
    zoltDIB& operator=(const zoltDIB&) = delete;

    // The record named by the name up to its first "." in lower case ("Foyvid_0.bmp" is
    // "foyvid_0"); the DIB keeps the name as given. False, leaving the DIB empty, when the store
    // has no such record or the record is no packed DIB the kit reads.
    bool LoadFromDataStore(ZyDataStore& store, const CString& dibName);
    // A bitmap resource of the program, converted with the device context.
    bool LoadFromResource(UINT resourceId, const CString& dibName, HDC dc);
    // A picture file, loaded at 16 bits per pixel; the name is the path.
    bool LoadFromFile(const CString& path);
    // A copy of the kit's bitmap (which stays the caller's); false for none.
    bool CreateFromBitmap(BITMAPHANDLE* bitmap);

    // The pixel rows (after the header and its colour table); none when empty.
    BYTE* GetBits() const;
    const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(header); }
    int GetWidth() const { return header ? header->biWidth : 0; }
    int GetHeight() const { return header ? header->biHeight : 0; }
    bool IsEmpty() const { return header == nullptr; }

    HGLOBAL memory = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    CString name;

private:
    // Takes the kit's bitmap as this DIB's packed block; the bitmap stays the caller's.
    bool TakeFromKit(BITMAPHANDLE& bitmap);
    void Free();
};

// The DIBs the program loaded; owns them (the owner calls DeleteAll).
class DIBList : public zoltObList {
public:
    // The first DIB of exactly that name (case included), else none with a log line.
    zoltDIB* Find(std::string_view dibName) const;
};
