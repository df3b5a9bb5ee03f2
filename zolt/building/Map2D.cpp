/*
 * Drives each 2D map's frame. MessagePump turns an arrow's scroll data into a view step through
 * the subclass's Step and sets how many more steps a press runs. Animate moves the view's slides
 * towards zero in time-based steps and starts each repeated step as the last one lands. Render
 * redraws the off-screen surface only while dirty. Draw runs these in that order, then copies the
 * surface onto the target and draws the arrows.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Map2D.h"

#include "zolt/shell/ClipBlit.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/ui/Paint.h"
#include "platform/win32/Time.h"

#include <algorithm>

bool zoltMap2D::CreateMap(zoltMessageTarget* newOwner, int newX, int newY, int newWidth, int newHeight,
    rtzyDirectDraw4* directDraw, int arrowX, int arrowY, bool sideArrows)
{
    // The geometry is kept even when no surface can be made, so hit tests still work on a map that
    // draws nothing.
    owner = newOwner;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    if (directDraw == nullptr)
        return false;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    surface = directDraw->CreateSurface(desc);
    if (!surface)
        return false;
    dirty = true;
    scroll.Create(this, arrowX, arrowY, sideArrows);
    // Starting the clock here keeps the first slide from counting the time since startup.
    lastUpdate = timeGetTime();
    return true;
}

bool zoltMap2D::InsideMap(int px, int py, int originX, int originY) const
{
    const int left = originX + x;
    const int top = originY + y;
    // Edges are inclusive: a map 128 wide at x 0 takes points from 0 to 128.
    return px >= left && px <= left + width && py >= top && py <= top + height;
}

bool zoltMap2D::HitTest(int px, int py, int originX, int originY)
{
    return scroll.HitTest(px, py, originX, originY) || InsideMap(px, py, originX, originY);
}

bool zoltMap2D::LButtonDown(int px, int py, int originX, int originY)
{
    return scroll.LButtonDown(px, py, originX, originY);
}

int zoltMap2D::MessagePump(int, int data, MsgObject)
{
    // One press of up or down goes on for the map's rows; a press while they run adds none.
    if ((data == CMDDATA_SCROLL_UP || data == CMDDATA_SCROLL_DOWN) && repeat == 0)
        repeat = RepeatCount();
    // Example with the drive map's count of 5: this step scrolls the first row, and Animate starts
    // four more as each slide ends, five rows in all. The corridor map's 0 leaves one row per
    // press.
    if (!Step(data))
        return 0;
    // A step that met the end of the list slides nothing and leaves nothing to repeat.
    if (VerticalSlide() == 0)
        repeat = 0;
    dirty = true;
    // The owner is told of a centring, and the map control answers by setting all maps back on its
    // remembered element.
    if (data == CMDDATA_SCROLL_CENTRE && owner != nullptr)
        owner->MessagePump(CMDMSG_MAPCONTROL, CMDDATA_SCROLL_CENTRE, nullptr);
    return 1;
}

void zoltMap2D::Animate()
{
    const DWORD now = timeGetTime();
    const DWORD dt = now - lastUpdate;
    int& vertical = VerticalSlide();
    int& horizontal = HorizontalSlide();
    if (vertical == 0 && horizontal == 0) {
        // With nothing sliding, the clock moves on, so an idle spell is not spent as one large
        // step when the next slide starts.
        lastUpdate = now;
        return;
    }
    dirty = true;
    // Example for the drive map: 5 ms gives 5 * 145 / 1000 = 0 pixels and keeps its time, while 7
    // ms gives 1.
    const int down = VerticalStep(dt);
    const int across = HorizontalStep(dt);
    // Frames quicker than one pixel's worth of time keep their time for the next frame, so a
    // slide ends at any frame rate.
    if ((vertical == 0 || down == 0) && (horizontal == 0 || across == 0))
        return;
    lastUpdate = now;
    if (vertical != 0) {
        // A positive slide counts down to zero and a negative one counts up to it. Each time the
        // vertical slide ends during a run, repeat falls by one, and another Step starts while it
        // stays above zero.
        const bool up = vertical > 0;
        vertical = up ? std::max(vertical - down, 0) : std::min(vertical + down, 0);
        if (vertical == 0 && repeat > 0) {
            --repeat;
            if (repeat > 0) {
                Step(up ? CMDDATA_SCROLL_UP : CMDDATA_SCROLL_DOWN);
                // A step that met the end of the list ends the run.
                if (vertical == 0)
                    repeat = 0;
            }
        }
    }
    if (horizontal > 0)
        horizontal = std::max(horizontal - across, 0);
    else if (horizontal < 0)
        horizontal = std::min(horizontal + across, 0);
}

void zoltMap2D::Render()
{
    HDC dc = nullptr;
    // A surface whose DC cannot be had stays dirty and is tried again at the next Draw.
    if (!surface || !surface->GetDC(&dc))
        return;
    RECT all { 0, 0, width, height };
    View().DrawBackground(dc, all);
    DrawView(dc);
    DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT);
    surface->ReleaseDC(dc);
    dirty = false;
}

void zoltMap2D::Draw(rtzyDirectDrawSurface4* target, int originX, int originY)
{
    // Animation and the arrows' tick come first, so a slide's new position is rendered and copied
    // in the same frame.
    Animate();
    scroll.Tick();
    if (dirty)
        Render();
    if (target != nullptr && surface) {
        RECT destination { originX + x, originY + y, originX + x + width, originY + y + height };
        RECT source { 0, 0, width, height };
        // The copy is opaque, with no colour key, and happens only when ClipToSurface returns true
        // for the rectangles against the target's size.
        if (zolt::ClipToSurface(destination, source, target->GetWidth(), target->GetHeight()))
            target->BltFast(DWORD(destination.left), DWORD(destination.top), *surface, &source,
                DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
    }
    // The arrows are drawn after the map, so they lie over it.
    scroll.Draw(target, originX, originY);
}
