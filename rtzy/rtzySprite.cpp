/*
 * Loads a sprite sheet into a surface, splits its height into equal frames, and blits the current
 * frame three ways: a fast copy clipped to the destination, a stretched blit of part of a frame,
 * or a blit enlarged by whole factors. An animation writes the sprite's current frame on each
 * Update and steps forward or backward through a range, stopping or looping at the end.
 */
#include "rtzy/rtzySprite.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyLog.h"

rtzySprite::rtzySprite() = default;
rtzySprite::~rtzySprite() = default;

// The frame height comes from integer division, so a 100-pixel sheet with 3 frames gives 33-pixel
// frames and the last row is never drawn.
bool rtzySprite::CreateFromBMP(rtzyDirectDraw4& directDraw, ZyDataStore& store, std::string_view name,
    int frameCount, DWORD colorKey, bool videoMemory)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (videoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    m_surface = directDraw.CreateSurfaceFromBMP(store, name, desc);
    if (!m_surface)
        return false;

    // A count below one would divide by zero; the sheet is then one frame.
    m_frameCount = frameCount < 1 ? 1 : frameCount;
    m_width = m_surface->GetWidth();
    m_frameHeight = m_surface->GetHeight() / m_frameCount;

    // The colour is first converted to the surface's pixel value, and the same value is used as
    // both ends of the key range, so exactly one colour is transparent.
    const DWORD pixel = m_surface->MatchColor(colorKey);
    DDCOLORKEY key { pixel, pixel };
    // On failure the surface and frame sizes stay set, but the name and position are left as they
    // were.
    if (!m_surface->SetColorKey(DDCKEY_SRCBLT, &key)) {
        rtzyLog::Library().Log("\r\nrtzySprite::CreateFromBMP couldn't set ColorKey");
        return false;
    }
    m_name.assign(name);
    m_currentFrame = 0;
    m_x = 0;
    m_y = 0;
    return true;
}

void rtzySprite::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void rtzySprite::GetPosition(int& x, int& y) const
{
    x = m_x;
    y = m_y;
}

POINT rtzySprite::GetPosition() const
{
    return POINT { m_x, m_y };
}

// Overhang is cut from the right and bottom of the source. A 64-wide sprite at x 600 on a 640-wide
// surface loses 24 columns, leaving 40. A negative x of -10 skips 10 source columns and moves the
// sprite to x 0.
bool rtzySprite::Draw(rtzyDirectDrawSurface4& destination, bool colorKeyed)
{
    if (m_currentFrame == -1)
        return true;
    if (!m_surface)
        return false;
    const int top = m_currentFrame * m_frameHeight;
    RECT source { 0, top, m_width, top + m_frameHeight };
    const int destWidth = destination.GetWidth();
    const int destHeight = destination.GetHeight();
    if (m_x + m_width > destWidth)
        source.right -= m_x + m_width - destWidth;
    if (m_y + m_frameHeight > destHeight)
        source.bottom -= m_y + m_frameHeight - destHeight;
    if (m_x < 0) {
        source.left -= m_x;
        m_x = 0;
    }
    if (m_y < 0) {
        source.top -= m_y;
        m_y = 0;
    }
    const DWORD flags = DDBLTFAST_WAIT | (colorKeyed ? DDBLTFAST_SRCCOLORKEY : 0);
    return destination.BltFast(DWORD(m_x), DWORD(m_y), *m_surface, &source, flags);
}

// frameRect is given in frame coordinates and shifted down by the current frame's top; frame 2 of
// 32-pixel frames adds 64 to its top and bottom.
bool rtzySprite::DrawPart(rtzyDirectDrawSurface4& destination, RECT* destRect, RECT* frameRect, bool colorKeyed)
{
    if (m_currentFrame == -1)
        return true;
    if (!m_surface || frameRect == nullptr)
        return false;
    const int top = m_currentFrame * m_frameHeight;
    RECT source { frameRect->left, frameRect->top + top, frameRect->right, frameRect->bottom + top };
    DDBLTFX fx {};
    fx.dwSize = 100;
    const DWORD flags = DDBLT_WAIT | (colorKeyed ? DDBLT_KEYSRC : 0);
    return destination.Blt(destRect, *m_surface, &source, flags, &fx);
}

// A 32 by 32 frame with factors 2 and 3 fills 64 by 96 pixels from the sprite's position.
bool rtzySprite::DrawScaled(rtzyDirectDrawSurface4& destination, int factorX, int factorY, bool colorKeyed)
{
    if (m_currentFrame == -1)
        return true;
    if (!m_surface)
        return false;
    const int top = m_currentFrame * m_frameHeight;
    RECT source { 0, top, m_width, top + m_frameHeight };
    RECT dest { m_x, m_y, m_x + factorX * m_width, m_y + factorY * m_frameHeight };
    DDBLTFX fx {};
    fx.dwSize = 100;
    const DWORD flags = DDBLT_WAIT | (colorKeyed ? DDBLT_KEYSRC : 0);
    return destination.Blt(&dest, *m_surface, &source, flags, &fx);
}

rtzySprite* rtzySpriteList::Find(std::string_view name) const
{
    // Null entries are skipped; the first exact name match is returned.
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
        auto* sprite = static_cast<rtzySprite*>(GetNext(position));
        if (sprite != nullptr && sprite->m_name == name)
            return sprite;
    }
    rtzyLog::Library().Log("\r\nrtzySpriteList::Find error -- couldn't find sprite '%.*s'", int(name.size()), name.data());
    return nullptr;
}

bool rtzySpriteAnimation::SetSprite(rtzySprite* sprite)
{
    m_sprite = sprite;
    return true;
}

// A last of -1 is resolved to the sprite's last frame at call time, so a sprite set later does not
// change it.
bool rtzySpriteAnimation::Play(int first, int last, bool loop)
{
    m_start = first;
    m_end = last == -1 && m_sprite ? m_sprite->m_frameCount - 1 : last;
    m_current = first;
    m_forward = true;
    m_playing = true;
    m_loop = loop;
    return true;
}

bool rtzySpriteAnimation::PlayBackwards(int start, int end, bool loop)
{
    m_start = start == -1 && m_sprite ? m_sprite->m_frameCount - 1 : start;
    m_end = end;
    m_current = m_start;
    m_forward = false;
    m_playing = true;
    m_loop = loop;
    return true;
}

// The frame is written before stepping. Play(0, 2, false) shows 0, 1 and 2 on three updates; the
// third resets the current frame to 0 and stops, and the sprite keeps showing 2.
void rtzySpriteAnimation::Update()
{
    if (!m_playing || m_sprite == nullptr)
        return;
    m_sprite->m_currentFrame = m_current;
    if (m_forward) {
        if (++m_current > m_end) {
            m_current = m_start;
            m_playing = m_loop;
        }
    } else {
        if (--m_current < m_end) {
            m_current = m_start;
            m_playing = m_loop;
        }
    }
}
