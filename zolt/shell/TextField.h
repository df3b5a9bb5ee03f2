#pragma once

// The type-in line of a 3D dialog: a picture holding the typed text, a caret that blinks every
// 500 ms while the field has the focus, and backspace. The dialog's owner reads the text.

#include "zolt/world/MessageTarget.h"

#include "platform/win32/Types.h"

#include <string>
#include <string_view>

class rtzySprite;

inline constexpr int kControlTextField = 3;

class zoltTextField : public zoltControl {
public:
    zoltTextField();

    // False when the picture is not among the resources' sprites: such a field draws nothing,
    // has no focus and takes no characters.
    bool Create(int x, int y, const char* pictureName, bool focused);

    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;
    bool OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    bool IsFocused() const { return m_focused; }
    bool IsCaretVisible() const { return m_caretVisible; }
    int MaxTextWidth() const { return m_maxTextWidth; }
    int X() const { return m_x; }
    int Y() const { return m_y; }

    // The keys the dialog's owner handles itself. Every other character is taken as typed, so a
    // name the owner cannot use is refused there with a word, never changed here without one.
    static bool IsRefused(unsigned int character);
    // Characters a floor's name may not hold: it names a folder and is listed by both programs.
    static constexpr std::string_view kFloorNameRefused = ":\\/*?;";
    static bool HoldsFloorNameRefusal(std::string_view text);
    // The width of the text in the field's font.
    static int TextWidth(const std::string& text);

    static constexpr DWORD kCaretInterval = 500;

private:
    std::string m_text;
    int m_x = 0;
    int m_y = 0;
    int m_maxTextWidth = 0;
    bool m_focused = false;
    rtzySprite* m_picture = nullptr;
    bool m_caretVisible = false;
    DWORD m_lastCaretChange = 0;
};
