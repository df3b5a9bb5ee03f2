#pragma once

// A floating sign with the name of a file, folder or drive, shown at the pointer: a left end, a
// one-pixel centre strip repeated across the name's width and a right end. It never takes a
// click; 5 seconds after it was made it asks its owner on every tick to remove it (message 69,
// CMDMSG_CLOSE_LABEL, data 205).

#include "zolt/world/MessageTarget.h"

#include "fslib/PlatformTypes.h"

#include <string>

class rtzySprite;

class zoltNameLabel : public zoltControl {
public:
    static constexpr DWORD kLifetime = 5000;
    static constexpr const char* kUnknownName = "INTERNAL ERROR";

    zoltNameLabel();

    // False when one of "2dsign_l.bmp", "2dsign_c.bmp" and "2dsign_r.bmp" is missing: such a
    // label draws nothing and asks to be removed at its first tick. An unknown key is named
    // "INTERNAL ERROR".
    bool Create(zoltMessageTarget* owner, LONG elementKey, int x, int y);

    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;

    const std::string& Name() const { return m_name; }
    int CentreCount() const { return m_centreCount; }

private:
    zoltMessageTarget* m_owner = nullptr;
    rtzySprite* m_left = nullptr;
    rtzySprite* m_centre = nullptr;
    rtzySprite* m_right = nullptr;
    std::string m_name;
    int m_x = 0;
    int m_y = 0;
    int m_centreCount = 0;
    DWORD m_removeTime = 0;
    bool m_built = false;
};
