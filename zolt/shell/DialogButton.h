#pragma once

// A button of a 3D dialog: one frame of "DialogButtons.bmp" at a place on the dialog, lit when
// clicked, reporting to its owner 250 ms after the click (so the lit frame is seen) when it is
// delayed, else at once.

#include "zolt/world/MessageTarget.h"

#include "platform/win32/Types.h"

class rtzySprite;

class zoltDialogButton : public zoltControl {
public:
    zoltDialogButton() { controlType = kControlSpriteButton; }

    bool Create(zoltMessageTarget* owner, int message, int data, rtzySprite* sprite, int x, int y, int normalFrame,
        int litFrame, bool delayed);
    // Returns the previous lit state.
    bool SetState(bool lit);

    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;

    int Data() const { return m_data; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int CurrentFrame() const { return m_currentFrame; }
    bool IsLit() const { return m_lit; }

    bool transparent = false; // drawn with the sheet's colour key

    static constexpr DWORD kDelay = 250;

private:
    zoltMessageTarget* m_owner = nullptr;
    int m_message = 0;
    int m_data = 0;
    rtzySprite* m_sprite = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_normalFrame = 0;
    int m_litFrame = 0;
    int m_currentFrame = 0;
    bool m_enabled = false;
    bool m_lit = false;
    bool m_delayed = false;
    bool m_sendPending = false;
    DWORD m_sendTime = 0;
};
