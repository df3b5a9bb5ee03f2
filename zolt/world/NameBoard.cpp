/*
 * Draws a name onto a name-board bitmap loaded from the program's resources. The name is centred
 * when it fits and cut short with "..." when it does not. LayOutNameBoard measures with whatever
 * font is selected into the DC it gets. DrawNameBoard therefore selects the font before laying
 * out, so the measured text and the drawn text agree.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/NameBoard.h"

#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"

namespace zolt {

namespace {

SIZE Measure(HDC dc, std::string_view text)
{
    SIZE size {};
    GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
    return size;
}

// The bytes of the first `count` characters (UTF-8 sequences are kept whole).
std::size_t PrefixBytes(std::string_view text, int count)
{
    std::size_t end = 0;
    // Each step takes one lead byte and then any continuation bytes (10xxxxxx). For example, "é"
    // is two bytes, so a count of 1 on "éa" gives 2.
    for (int n = 0; n < count && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return end;
}

} // namespace

NameBoardText LayOutNameBoard(HDC dc, std::string_view name)
{
    NameBoardText out;
    SIZE size = Measure(dc, name);
    // Fits: the text is centred on kNameBoardCentreX, less half its measured width.
    if (size.cx <= kNameBoardTextWidth) {
        out.text.assign(name);
        out.x = kNameBoardCentreX - size.cx / 2;
    } else {
        // Too wide: the first kNameBoardCutLength characters plus "..." start at a fixed x, and
        // the cut text is measured again only for its height.
        out.text.assign(name.substr(0, PrefixBytes(name, kNameBoardCutLength)));
        out.text += "...";
        size = Measure(dc, out.text);
        out.x = kNameBoardCutX;
    }
    out.y = kNameBoardCentreY - size.cy / 2;
    return out;
}

HBITMAP DrawNameBoard(HDC like, int style, std::string_view name, COLORREF colour, HFONT font)
{
    // Style 1 picks the second board bitmap; every other style gets the plain one.
    const UINT id = style == 1 ? kNameBoardBitmapStyle1 : kNameBoardBitmap;
    auto board = reinterpret_cast<HBITMAP>(
        LoadImageA(nullptr, MAKEINTRESOURCEA(WORD(id)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!board)
        return nullptr;
    HDC dc = CreateCompatibleDC(like);
    if (!dc) {
        DeleteObject(board);
        return nullptr;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, board);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // In transparent mode the board's picture shows between the letters, and the black background
    // colour is not painted.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    SetBkColor(dc, RGB(0, 0, 0));
    const NameBoardText layout = LayOutNameBoard(dc, name);
    TextOutA(dc, layout.x, layout.y, layout.text.data(), int(layout.text.size()));
    // The old font and bitmap are put back before the DC is deleted. The returned bitmap is the
    // caller's.
    if (oldFont)
        SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return board;
}

} // namespace zolt
