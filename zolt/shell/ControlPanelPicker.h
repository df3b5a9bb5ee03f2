#pragma once

// The face picker: a drum that slides out sideways from behind the control panel's body and
// shows the face titles, the current one highlighted. Two arrows turn the drum one title at a
// time; a click on a title asks the panel to turn there face by face, a double click to jump.
// Positions are relative to the panel's corner, which the panel passes as the origin.

#include "zolt/world/MessageTarget.h"

#include "platform/win32/Types.h"

#include <memory>
#include <span>
#include <vector>

class rtzySprite;
class rtzyDirectDrawSurface4;
class zoltPanelSounds;

class zoltControlPanelPicker : public zoltControl {
public:
    static constexpr int kDrumHeight = 100;
    static constexpr int kWindowTop = 36;
    static constexpr int kWindowHeight = 45;
    static constexpr int kLabelX = 4;
    static constexpr DWORD kRetractDelay = 2000;
    static constexpr DWORD kDrumKey = 0xFF0000;
    static constexpr int kDefaultScrollRate = 4;

    zoltControlPanelPicker();
    ~zoltControlPanelPicker() override;

    // Finds "panpick.bmp" and "labels_menu_inv.bmp", makes the drum and paints it; false when a
    // sprite is missing or the drum cannot be made.
    bool Create(zoltMessageTarget* owner, int extendedX, std::span<const int> itemFrames, rtzySprite* labels,
        int highlighted, zoltPanelSounds& sounds, int scrollRate = kDefaultScrollRate);

    void Extend();
    void Retract();
    bool IsRetracted() const;
    // Lights the face and turns the drum to show it at the top.
    void SetHighlight(int item);
    void ScrollForward();
    void ScrollBack();
    void RenderDrum();

    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool LButtonDown(int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;

    bool IsOut() const { return out; }
    bool IsMoving() const { return speed != 0; }
    int Width() const;

    bool mapOpening = false;
    zoltMessageTarget* owner = nullptr;
    bool out = false;
    int extendedX = 0;
    int clickOffset = 0;
    int x = 0;
    int y = 0;
    rtzySprite* labels = nullptr;
    rtzySprite* labelsHighlighted = nullptr;
    std::vector<int> itemFrames;
    int itemCount = 0;
    int pitch = 0;
    rtzySprite* sprite = nullptr;
    int target = 0;
    int speed = 0;
    DWORD retractDue = 0;
    bool retractPending = false;
    int topItem = 0;
    int highlighted = 0;
    std::unique_ptr<rtzyDirectDrawSurface4> drum;
    int scrollStep = 0;
    int scrollTicks = 0;
    int scrollOffset = 0;
    bool scrolling = false;
    int scrollRate = kDefaultScrollRate;

private:
    bool Select(int pointerMode, int x, int y, int originX, int originY, int data, bool click);
    int RetractedX() const { return extendedX - Width(); }

    zoltPanelSounds* m_sounds = nullptr;
};
