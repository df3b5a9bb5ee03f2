#pragma once

#include "fslib/PlatformTypes.h"

// A bitmap that draws itself plainly or with the colour of its top-left pixel left out, for the
// explorer's drawn controls.

#include "platform/gdi/Cdc.h"

class MaskedBitmap : public CBitmap {
public:
    MaskedBitmap() = default;
    ~MaskedBitmap() override;

    int transparent { 0 };
    int width { 0 };
    int height { 0 };
    HBITMAP mask { nullptr };

    int GetWidth();
    int GetHeight();
    void SetTransparent(int flag) { transparent = flag; }
    void DrawHdc(HDC dc, int x, int y);
    void Draw(CDC* dc, int x, int y) { DrawHdc(dc ? dc->GetSafeHdc() : nullptr, x, y); }
    // A monochrome mask: 1 where the bitmap has its top-left pixel's colour, 0 elsewhere.
    void BuildMask(HDC dc);
    void DrawTransparent(HDC dc, int x, int y);

private:
    void ReadSize();
};
