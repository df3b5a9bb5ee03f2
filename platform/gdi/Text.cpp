// Fonts, text metrics and extents, TextOut and ExtTextOut.

#include "platform/gdi/TextDraw.h"

#include <algorithm>
#include <cstring>

namespace gdi {

// Uses the selected font, or DefaultFont when none is selected. The face is built from its LogFont
// on first use and kept in the Font for later calls; callers treat a null result as having no
// face.
FontFace* FaceOf(DeviceContext& dc)
{
    Font* font = dc.state.font ? dc.state.font : DefaultFont();
    if (!font->face)
        font->face = FontFace::For(font->logFont);
    return font->face.get();
}

// The sum of glyph advances, with no kerning; an empty run measures 0.
int MeasureRun(FontFace& face, std::u32string_view text)
{
    int width = 0;
    for (char32_t c : text)
        width += face.GlyphOf(c).advance;
    return width;
}

namespace {

// Direct-write path for hard-edged glyphs on 16- and 32-bit targets. It stores value for every
// coverage byte with the top bit set (128 or more) inside the glyph box clipped to clip.
template<typename Pixel>
void PaintGlyph16or32(const PixelView& view, const Glyph& g, int gx, int gy, const RECT& clip, Pixel value)
{
    const int x0 = std::max<int>(gx, clip.left), x1 = std::min<int>(gx + g.width, clip.right);
    const int y0 = std::max<int>(gy, clip.top), y1 = std::min<int>(gy + g.height, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        // cover is offset back by gx, so it is indexed by device x and cover[x] is the glyph's
        // column x - gx.
        const std::uint8_t* cover = g.coverage.data() + static_cast<std::size_t>(y - gy) * g.width - gx;
        auto* row = reinterpret_cast<Pixel*>(view.Row(y));
        for (int x = x0; x < x1; ++x)
            if (cover[x] & 0x80)
                row[x] = value;
    }
}

void PaintGlyph(const DeviceContext& dc, const Glyph& g, int gx, int gy, const RECT& clip, COLORREF color,
    std::uint32_t pixel, bool blend)
{
    const PixelView& view = dc.target;
    // Without blending, 16- and 32-bit targets take the direct path; other depths, and all
    // blending, go through WritePixel below.
    if (!blend && view.format.bitCount == 16) {
        PaintGlyph16or32<std::uint16_t>(view, g, gx, gy, clip, static_cast<std::uint16_t>(pixel));
        return;
    }
    if (!blend && view.format.bitCount == 32) {
        PaintGlyph16or32<std::uint32_t>(view, g, gx, gy, clip, pixel);
        return;
    }
    const int x0 = std::max<int>(gx, clip.left), x1 = std::min<int>(gx + g.width, clip.right);
    const int y0 = std::max<int>(gy, clip.top), y1 = std::min<int>(gy + g.height, clip.bottom);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Coverage is row-major, g.width bytes per row and one byte per pixel, and 0 means the
            // pixel is not touched.
            const int c = g.coverage[static_cast<std::size_t>(y - gy) * g.width + (x - gx)];
            if (c == 0)
                continue;
            // Unblended pixels are on at coverage 128 or more, matching the direct path; with
            // blending, full coverage writes the pixel as is.
            if (!blend || c == 255) {
                if (blend || c >= 128)
                    WritePixel(view, x, y, pixel);
                continue;
            }
            const COLORREF under = ColorFromPixel(view.format, view.palette, ReadPixel(view, x, y));
            // A linear mix on 0 to 255 with rounding: at c = 128, under 0 and colour 255 give
            // (0*127 + 255*128 + 127)/255 = 128.
            auto mix = [c](int a, int b) { return (a * (255 - c) + b * c + 127) / 255; };
            const COLORREF mixed = RGB(mix(GetRValue(under), GetRValue(color)), mix(GetGValue(under), GetGValue(color)),
                mix(GetBValue(under), GetBValue(color)));
            // The mixed colour is converted back to a pixel, so formats with fewer bits round it
            // again.
            WritePixel(view, x, y, PixelFromColor(view.format, view.palette, mixed));
        }
}

} // namespace

// Draws glyphs from pen position x on the baseline. It advances by the advances entry when given,
// else by each glyph's advance, then draws the underline and strike-out across the run's full
// width. Returns the total advance.
int DrawRun(DeviceContext& dc, FontFace& face, std::u32string_view text, int x, int baseline, const RECT& clip,
    const INT* advances)
{
    const COLORREF color = dc.state.textColor & 0xFFFFFF;
    const std::uint32_t pixel = PixelFor(dc, color);
    // Antialiased faces blend only on non-indexed targets; indexed targets fall back to the 128
    // coverage threshold.
    const bool blend = face.antialiased() && !dc.target.format.IsIndexed();
    const int start = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = face.GlyphOf(text[i]);
        if (g.width > 0)
            PaintGlyph(dc, g, x + g.left, baseline - g.top, clip, color, pixel, blend);
        x += advances ? advances[i] : g.advance;
    }
    const Font* font = dc.state.font ? dc.state.font : DefaultFont();
    // Line thickness is one fourteenth of the em size and at least 1; a 28-pixel em gives 2.
    const int thickness = std::max(1, face.emPixels() / 14);
    auto line = [&](int y) {
        RECT r { start, y, x, y + thickness };
        // The line is clipped in place; IntersectRect builds its result before writing, so the
        // aliasing is allowed.
        IntersectRect(&r, &r, &clip);
        if (!IsRectEmpty(&r))
            FillDeviceRect(dc, r, color);
    };
    if (font->logFont.underline)
        line(baseline + std::max(1, face.descent() / 2));
    if (font->logFont.strikeOut)
        line(baseline - face.ascent() / 3);
    return x - start;
}

} // namespace gdi

using namespace gdi;

// Stores the arguments in a LogFont and builds its FontFace at once. The unnamed output precision,
// clip precision and pitch-and-family arguments are ignored.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
    DWORD strikeOut, DWORD charSet, DWORD, DWORD, DWORD quality, DWORD, LPCSTR faceName)
{
    auto* font = new Font();
    LogFont& f = font->logFont;
    f.height = height;
    f.width = width;
    f.escapement = escapement;
    f.orientation = orientation;
    // FW_DONTCARE becomes FW_NORMAL, so the stored weight, and later tmWeight, is 400 instead of
    // 0.
    f.weight = weight == FW_DONTCARE ? FW_NORMAL : weight;
    f.italic = italic != 0;
    f.underline = underline != 0;
    f.strikeOut = strikeOut != 0;
    f.charSet = static_cast<BYTE>(charSet);
    f.quality = static_cast<BYTE>(quality);
    // At most 31 bytes of the face name are kept, and a null name gives an empty string.
    f.faceName = faceName ? std::string(faceName, strnlen(faceName, 31)) : std::string();
    font->face = FontFace::For(f);
    RegisterObject(font);
    return font;
}

HFONT CreateFontIndirectA(const LOGFONTA* lf)
{
    if (lf == nullptr)
        return nullptr;
    // lfFaceName need not be terminated; copying 31 bytes into a zeroed 32-byte buffer guarantees
    // a terminator.
    char face[32] = {};
    std::memcpy(face, lf->lfFaceName, sizeof(face) - 1);
    return CreateFontA(lf->lfHeight, lf->lfWidth, lf->lfEscapement, lf->lfOrientation, lf->lfWeight, lf->lfItalic,
        lf->lfUnderline, lf->lfStrikeOut, lf->lfCharSet, lf->lfOutPrecision, lf->lfClipPrecision, lf->lfQuality,
        lf->lfPitchAndFamily, face);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    DeviceContext* dc = Context(hdc);
    // A negative count, or null text with a positive count, fails; null text with a count of 0
    // measures as empty.
    if (dc == nullptr || size == nullptr || (text == nullptr && count > 0) || count < 0)
        return FALSE;
    FontFace* face = FaceOf(*dc);
    if (face == nullptr) {
        *size = { 0, 0 };
        return TRUE;
    }
    // DecodeText turns the bytes into code points, so the run measured may hold fewer characters
    // than count.
    const std::u32string chars = DecodeText({ text ? text : "", static_cast<std::size_t>(count) });
    *size = { MeasureRun(*face, chars), face->height() };
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || tm == nullptr)
        return FALSE;
    // Fields not set below, such as tmExternalLeading and tmOverhang, stay 0.
    std::memset(tm, 0, sizeof(*tm));
    FontFace* face = FaceOf(*dc);
    const Font* font = dc->state.font ? dc->state.font : DefaultFont();
    if (face != nullptr) {
        tm->tmHeight = face->height();
        tm->tmAscent = face->ascent();
        tm->tmDescent = face->descent();
        // Internal leading is line height minus em size, and never negative.
        tm->tmInternalLeading = std::max(0, face->height() - face->emPixels());
        tm->tmAveCharWidth = face->averageWidth();
        tm->tmMaxCharWidth = face->maxWidth();
    }
    tm->tmWeight = font->logFont.weight;
    // Reported at 96 dpi, the resolution fonts are rendered at.
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = font->logFont.italic;
    tm->tmUnderlined = font->logFont.underline;
    tm->tmStruckOut = font->logFont.strikeOut;
    tm->tmPitchAndFamily = 0x06; // variable pitch, TrueType
    tm->tmCharSet = font->logFont.charSet;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    const Font* font = dc->state.font ? dc->state.font : DefaultFont();
    const std::string& name = font->logFont.faceName;
    // With no buffer, returns the length needed including the terminator.
    if (out == nullptr || size <= 0)
        return static_cast<int>(name.size() + 1);
    // Copies at most size - 1 bytes and always terminates; the return value counts the bytes
    // copied, without the terminator.
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return GDI_ERROR;
    // Returns the previous alignment.
    const UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    return dc ? dc->state.textAlign : GDI_ERROR;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || (text == nullptr && count > 0))
        return FALSE;
    FontFace* face = FaceOf(*dc);
    RECT clip = DrawableArea(*dc);
    // ETO_OPAQUE fills the given rectangle with the background colour even when there is no text
    // or no face.
    if (rect != nullptr && (options & ETO_OPAQUE)) {
        RECT box = ToDevice(*dc, *rect);
        if (ClipToDrawable(*dc, box))
            FillDeviceRect(*dc, box, dc->state.bkColor);
    }
    if (rect != nullptr && (options & ETO_CLIPPED)) {
        const RECT box = ToDevice(*dc, *rect);
        // With ETO_CLIPPED, no overlap with the drawable area means there is nothing to draw, and
        // the call still succeeds.
        if (!IntersectRect(&clip, &clip, &box))
            return TRUE;
    }
    if (face == nullptr || count == 0)
        return TRUE;
    // count is in bytes; chars may be shorter, and dx is read once per decoded character.
    const std::u32string chars = DecodeText({ text, count });
    int width = 0;
    if (dx != nullptr)
        for (std::size_t i = 0; i < chars.size(); ++i)
            width += dx[i];
    else
        width = MeasureRun(*face, chars);
    const UINT align = dc->state.textAlign;
    // With TA_UPDATECP the current position replaces x and y.
    POINT p = (align & TA_UPDATECP) ? dc->state.position : POINT { x, y };
    POINT device = ToDevice(*dc, p.x, p.y);
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so the masked value is compared whole: 2 means
    // right, 6 means centre, and anything else means left.
    const UINT horizontal = align & TA_CENTER;
    if (horizontal == TA_RIGHT)
        device.x -= width;
    else if (horizontal == TA_CENTER)
        device.x -= width / 2;
    // By default y is the top of the text cell, so the baseline lies one ascent below it.
    int baseline = device.y + face->ascent();
    // TA_BASELINE (24) contains the TA_BOTTOM bit (8), so it must be tested first.
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = device.y;
    else if (align & TA_BOTTOM)
        baseline = device.y - face->descent();
    // The background of the text cell in opaque mode (unless the rectangle was filled already).
    if (dc->state.bkMode == OPAQUE && !(rect != nullptr && (options & ETO_OPAQUE))) {
        // The cell spans the ascent above and the descent below the baseline across the whole run
        // width, clipped to clip.
        RECT cell { device.x, baseline - face->ascent(), device.x + width, baseline + face->descent() };
        if (IntersectRect(&cell, &cell, &clip))
            FillDeviceRect(*dc, cell, dc->state.bkColor);
    }
    // DrawRun gets dx, so glyphs follow the caller's advances, just as width was summed from them
    // above.
    DrawRun(*dc, *face, chars, device.x, baseline, clip, dx);
    if (align & TA_UPDATECP)
        dc->state.position.x += horizontal == TA_RIGHT ? -width : width;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    // A negative count fails here, since ExtTextOutA takes an unsigned count.
    if (count < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
