#pragma once

// The scroll arrows under a 2D map: up, down and the centre button, with left and right where
// the map scrolls sideways, from the sheet "ScrollControls.bmp". Each arrow reports a scroll
// message to this control, which hands it on to its map; an arrow held down repeats.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/SpriteButton.h"

#include <memory>
#include <vector>

class zoltScrollControl : public zoltControl {
public:
    static constexpr const char* kSheet = "ScrollControls.bmp";

    // The arrows at their places relative to (x, y); 1 (an arrow without its sheet stays hidden).
    int Create(zoltMessageTarget* owner, int x, int y, bool sideArrows);

    // Passes (message, data) on to the owner, without a sender.
    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    // Every arrow gets the call; true when one lies under the pointer.
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool LButtonDown(int x, int y, int originX, int originY) override;

    int ArrowCount() const { return int(arrows.size()); }
    zoltSpriteButton* FindArrow(int data) const;

    zoltMessageTarget* owner = nullptr;

private:
    std::vector<std::unique_ptr<zoltSpriteButton>> arrows;
};
