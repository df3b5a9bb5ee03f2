#pragma once

// A clickable 2D button of the overlays: one frame of a sprite sheet at a screen position, lit
// while pressed, that reports a click to its owner's pump. A delayed button sends its message a
// quarter second after the click so the lit frame is seen first; a held button repeats its
// message on every input pass and flashes.

#include "zolt/world/MessageTarget.h"

#include "platform/win32/Types.h"

#include "rtzy/Forward.h"

class zoltSpriteButton : public zoltControl {
public:
    static constexpr DWORD kDelay = 250;

    zoltSpriteButton() { controlType = kControlSpriteButton; }

    // Keeps the arguments, shows the normal frame and enables the button; true.
    bool Create(zoltMessageTarget* owner, int message, int data, rtzySprite* sprite, int x, int y, int normalFrame,
        int litFrame, bool delayed);
    // Shows the lit or the normal frame; the previous lit state.
    bool SetState(bool lit);

    // Inside the frame's rectangle at origin + (x, y), both edges included.
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    // Toggles the lit state and sends at once, or after kDelay when delayed; a delayed button
    // takes no click while its message waits.
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    // Polled while held: lights the button for a kDelay flash and sends at once.
    bool LButtonDown(int x, int y, int originX, int originY) override;
    // Sends a delayed message whose time has come and ends a flash that is over.
    void Tick() override;
    void OnLButtonUp(int, int, int, int, int) override { }

    zoltMessageTarget* owner = nullptr;
    int message = 0;
    int data = 0;
    rtzySprite* sprite = nullptr;
    int x = 0;
    int y = 0;
    int normalFrame = 0;
    int litFrame = 0;
    int currentFrame = 0;
    bool enabled = false;
    bool transparent = false;
    bool lit = false;
    bool delayed = false;
    bool sendPending = false;
    DWORD sendTime = 0;
    DWORD flashEndTime = 0;
    bool flashing = false;

private:
    void Send();
};
