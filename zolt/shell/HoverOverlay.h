#pragma once

// The common behaviour of the overlays a click puts away (poster information, sponsor picture):
// a picture at a screen position that asks its owner to close it once its time is up, stays
// while the system pointer rests on it (and for a while after), and goes at a click on it. An
// overlay that could not be built asks to be closed at its first tick.

#include "zolt/world/MessageTarget.h"

#include "platform/win32/Types.h"

class zoltHoverOverlay : public zoltControl {
public:
    // The pointer resting on the overlay keeps it this long after it leaves.
    static constexpr DWORD kHoverGrace = 2000;

    // Inside the picture, both ends included; false when not built.
    bool HitTest(int x, int y, int originX, int originY) override;
    void Tick() override;
    // On the overlay: the close message, and the click is taken.
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;

    bool Built() const { return m_built; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    DWORD CloseTime() const { return m_closeTime; }

protected:
    zoltHoverOverlay(int closeMessage, int closeData);
    // Remembers the owner; until Built is set, the overlay asks to be closed at once.
    void Begin(zoltMessageTarget* owner);
    // Built: centred on the screen, closing `lifetime` ms from now.
    void Place(int width, int height, DWORD lifetime);
    void SendClose();

    zoltMessageTarget* m_owner = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;

private:
    int m_closeMessage;
    int m_closeData;
    DWORD m_closeTime = 0;
    bool m_built = false;
};
