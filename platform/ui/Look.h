#pragma once
// How windows of the time look: the grey face, raised and sunken edges, the dialog font and the
// caption bar. Shared by the frame drawing, dialogs, message boxes and the controls.

#include "platform/ui/WinUser.h"

#include <string_view>

namespace ui {

inline constexpr COLORREF kFace = RGB(192, 192, 192);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kDarkShadow = RGB(0, 0, 0);
inline constexpr COLORREF kLight = RGB(223, 223, 223);
inline constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
inline constexpr COLORREF kInactiveCaption = RGB(128, 128, 128);
inline constexpr COLORREF kCaptionText = RGB(255, 255, 255);
inline constexpr COLORREF kInactiveCaptionText = RGB(192, 192, 192);
inline constexpr COLORREF kWindowBack = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(128, 128, 128);
inline constexpr COLORREF kSelection = RGB(0, 0, 128);

// The dialog face: Arial metrics at 8 points (and its bold cut for captions and default buttons).
HFONT DialogFont();
HFONT DialogBoldFont();

void FillSolid(HDC hdc, const RECT& rect, COLORREF color);
// Two-colour edge: top and left in one colour, bottom and right in the other; shrinks the rect.
void Edge(HDC hdc, RECT& rect, COLORREF topLeft, COLORREF bottomRight);
void RaisedEdge(HDC hdc, RECT& rect); // buttons and dialog frames
void SunkenEdge(HDC hdc, RECT& rect); // edits, list boxes
void FocusDots(HDC hdc, const RECT& rect);
void DrawTextIn(HDC hdc, std::string_view text, RECT rect, UINT format, COLORREF color, HFONT font);
// The size of one line of text in the dialog font (menus, bars and tips measure their items so).
SIZE DialogTextSize(std::string_view text);

// The caption's buttons in window pixels; an empty rect for a button the window has not (minimise
// and maximise come with a system menu and their styles, never on a tool window).
struct CaptionButtons {
    RECT close {};
    RECT maximise {};
    RECT minimise {};
};
CaptionButtons CaptionButtonsOf(const struct Window& window);

// A top-level window's frame and caption in its own picture.
void DrawFrame(HDC windowDc, const struct Window& window, bool active);

} // namespace ui
