#include "suite/drawing/DrawTextInFont.h"

#include "platform/gdi/Text.h"

namespace {

constexpr int kDrawTextPointsPerInch = 56;

}

int DrawTextInFont(HWND, HDC dc, int size, int bold, int italic, const char* text, RECT* rect, UINT format)
{
    if (dc == nullptr || text == nullptr || rect == nullptr)
        return 0;
    int const height = MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), kDrawTextPointsPerInch);
    HFONT font = CreateFont(height, 0, 0, 0, bold == 1 ? FW_BOLD : FW_NORMAL, italic != 0 ? TRUE : FALSE, FALSE,
        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        "Arial");
    HGDIOBJ const previous = SelectObject(dc, font);
    // What is drawn here is text, often holding a name: an "&" in it is shown, never a mnemonic.
    int const answer = DrawText(dc, text, -1, rect, format | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(font);
    return answer;
}
