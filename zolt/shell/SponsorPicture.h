#pragma once

// The full picture of a sponsor of the lobby's video wall, centred on the screen. The main
// object opens it when the user clicks the wall; it closes 5 seconds after opening, 2 seconds
// after the pointer last rested on it, or at a click (message 49, CMDMSG_CLOSE_SPONSOR,
// data 199).

#include "zolt/shell/HoverOverlay.h"

#include <array>

class rtzySprite;

class zoltSponsorPicture : public zoltHoverOverlay {
public:
    static constexpr DWORD kLifetime = 5000;
    // The sponsors' pictures in the "Artwork" store, by index.
    static constexpr std::array<const char*, 5> kPictures { "sponsor1.bmp", "sponsor2.bmp", "sponsor3.bmp",
        "sponsor4.bmp", "sponsor5.bmp" };

    zoltSponsorPicture();

    // False for an index outside 0-4, or a picture that is neither in the sprite list nor in
    // the store. A picture read from the store is added to the sprite list, so it is read once.
    bool Create(zoltMessageTarget* owner, int index);
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;

private:
    rtzySprite* m_picture = nullptr;
};
