#pragma once

// Sprites: a strip of equally tall frames stacked top to bottom in one surface, loaded from a
// bitmap record of an artwork store, with a source colour key, a current frame (-1 shows
// nothing) and a position on the destination surface. An animation steps a sprite's frames.

#include "rtzy/rtzyObList.h"

#include "platform/ddraw/DDraw.h"

#include <memory>
#include <string>
#include <string_view>

#include "rtzy/Forward.h"

class rtzySprite : public CObject {
public:
    rtzySprite();
    ~rtzySprite() override;

    // Loads the sheet (record = the name before its first "." in lower case; a missing record
    // gives a 1 by 1 sheet) into off-screen video or system memory and keys the colour
    // (0xRRGGBB). A frame count below 1 is taken as 1.
    bool CreateFromBMP(rtzyDirectDraw4& directDraw, ZyDataStore& store, std::string_view name, int frameCount,
        DWORD colorKey, bool videoMemory);

    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;
    POINT GetPosition() const;

    // The current frame at the sprite's position, clipped to the destination; a negative
    // position is drawn from the edge and the sprite stays there.
    bool Draw(rtzyDirectDrawSurface4& destination, bool colorKeyed);
    // Part of the current frame stretched into the destination rectangle (not clipped).
    bool DrawPart(rtzyDirectDrawSurface4& destination, RECT* destRect, RECT* frameRect, bool colorKeyed);
    // The current frame at the sprite's position, enlarged by whole factors.
    bool DrawScaled(rtzyDirectDrawSurface4& destination, int factorX, int factorY, bool colorKeyed);

    rtzyDirectDrawSurface4* GetSurface() const { return m_surface.get(); }
    int GetFrameCount() const { return m_frameCount; }
    int GetFrameWidth() const { return m_width; }
    int GetFrameHeight() const { return m_frameHeight; }
    const std::string& GetName() const { return m_name; }

    std::unique_ptr<rtzyDirectDrawSurface4> m_surface;
    int m_frameCount { 1 };
    int m_currentFrame { 0 };
    int m_x { 0 };
    int m_y { 0 };
    int m_width { 0 };
    int m_frameHeight { 0 };
    std::string m_name;
};

class rtzySpriteList : public rtzyObList {
public:
    // The first sprite of that exact name, else null (logged).
    rtzySprite* Find(std::string_view name) const;
};

class rtzySpriteAnimation : public CObject {
public:
    rtzySpriteAnimation() = default;

    bool SetSprite(rtzySprite* sprite);
    // From first to last (-1: the sprite's last frame).
    bool Play(int first, int last, bool loop);
    // From start (-1: the sprite's last frame) down to end.
    bool PlayBackwards(int start, int end, bool loop);
    // Shows the current frame and steps on.
    void Update();

    bool IsPlaying() const { return m_playing; }

    rtzySprite* m_sprite { nullptr };
    int m_current { 0 };
    int m_start { 0 };
    int m_end { 0 };
    bool m_playing { false };
    bool m_forward { true };
    bool m_loop { false };
};
