/*
 * Measures and draws text by passing an Image through a Windows GDI memory bitmap. TextCanvas owns
 * a memory DC, a 32-bit DIB section of the picture's size and the style's font, and releases them
 * when it is destroyed. DrawText copies the pixels into the section, lets GDI draw the text over
 * them and copies them back. DrawTextCentred measures with TextWidth and lowers the height until
 * the text fits.
 */
#include "tools/artgen/Lettering.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <cstring>
#include <string>

namespace artgen {

namespace {

// A memory context over a 32-bit top-down section of the picture's size, with the style's font.
class TextCanvas {
public:
    TextCanvas(int width, int height, const TextStyle& style)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so its rows run in the same order as
        // Image::pixels. At 32 bits each pixel lies in memory as blue, green, red, unused, which
        // read as a little-endian 32-bit word is 0xXXRRGGBB, matching Rgb.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        // A negative height asks for a character height of style.height pixels rather than a cell
        // height.
        m_font = CreateFontA(-style.height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
            style.serif ? "Times New Roman" : "Arial");
        m_oldFont = SelectObject(m_dc, m_font);
        // A transparent background means only the glyph pixels change.
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, RGB(Red(style.colour), Green(style.colour), Blue(style.colour)));
    }
    ~TextCanvas()
    {
        // The original objects are selected back in before the font and bitmap are deleted, so
        // neither is still selected into the DC when it goes.
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_font);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    std::uint32_t* Bits() const { return static_cast<std::uint32_t*>(m_bits); }
    bool Ready() const { return m_bits != nullptr; }

private:
    HDC m_dc {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
    HFONT m_font {};
    HGDIOBJ m_oldFont {};
    void* m_bits { nullptr };
};

}

int TextWidth(std::string_view text, const TextStyle& style)
{
    // A 1 by 1 canvas serves only to provide a DC with the style's font selected.
    TextCanvas canvas(1, 1, style);
    SIZE size {};
    const std::string s(text);
    GetTextExtentPoint32A(canvas.Dc(), s.c_str(), int(s.size()), &size);
    return int(size.cx);
}

void DrawText(Image& image, int x, int y, std::string_view text, const TextStyle& style)
{
    TextCanvas canvas(image.width, image.height, style);
    if (!canvas.Ready())
        return;
    // Both buffers hold width times height 4-byte pixels in the same row order.
    std::memcpy(canvas.Bits(), image.pixels.data(), image.pixels.size() * 4);
    const std::string s(text);
    TextOutA(canvas.Dc(), x, y, s.c_str(), int(s.size()));
    // The mask keeps only the three colour channels, in the layout Rgb uses.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = canvas.Bits()[i] & 0xFFFFFF;
}

void DrawTextCentred(Image& image, int cx, int cy, std::string_view text, TextStyle style, int maxWidth)
{
    int width = TextWidth(text, style);
    // Shrinks by one pixel at a time and stops at height 8 even if the text is still too wide.
    while (width > maxWidth && style.height > 8) {
        --style.height;
        width = TextWidth(text, style);
    }
    // The top sits 0.6 of the height above cy: a 24-pixel style 120 wide, centred on (100, 50), is
    // drawn from (40, 36).
    DrawText(image, cx - width / 2, cy - style.height * 6 / 10, text, style);
}

}
