// Fuzz entry for the picture readers: the same bytes as a bitmap file, a packed DIB and an icon
// file. Each must fail cleanly or give a picture within its stated size.

#include "platform/gdi/Dib.h"
#include "platform/gdi/Images.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto file = gdi::DecodeBmpFile(bytes))
        if (file->rows.size() != file->layout.stride * static_cast<std::size_t>(file->layout.height))
            __builtin_trap();
    if (auto packed = gdi::DecodePackedDib(bytes))
        if (packed->rows.size() != packed->layout.stride * static_cast<std::size_t>(packed->layout.height))
            __builtin_trap();
    if (HBITMAP bitmap = gdi::BitmapFromFile(bytes, true))
        DeleteObject(bitmap);
    if (HICON icon = gdi::IconFromFile(bytes, 32, 32))
        DestroyIcon(icon);
    return 0;
}
