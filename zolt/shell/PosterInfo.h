#pragma once

// The credits of a wall poster (catalogue, title, credit line) written over a card centred on
// the screen. The control panel opens it when the user clicks a poster; it closes 3 seconds
// after opening, 2 seconds after the pointer last rested on it, or at a click (message 47,
// CMDMSG_CLOSE_POSTERINFO, data 195).

#include "zolt/shell/HoverOverlay.h"

#include <span>
#include <string>
#include <string_view>

class rtzySprite;

struct zoltPosterCredits {
    const char* picture; // the wall picture's file name
    const char* publisher;
    const char* catalogue;
    const char* title;
    const char* credit;
};

// The poster table: one row for every wall picture, landscape and portrait.
std::span<const zoltPosterCredits> PosterTable();
// The publisher whose posters have a card of their own.
inline constexpr const char* kSpecialPublisher = "Orvane Prints";

class zoltPosterInfo : public zoltHoverOverlay {
public:
    static constexpr DWORD kLifetime = 3000;
    static constexpr const char* kCard = "backgnd_tvk.bmp";
    static constexpr const char* kSpecialCard = "bckgnd_orvane.bmp";

    zoltPosterInfo();

    // False when no row has that picture name (case ignored) or the card is missing.
    bool Create(zoltMessageTarget* owner, std::string_view pictureName);
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;

    const zoltPosterCredits* Row() const { return m_row; }
    int LineOffset(int index) const { return m_offsets[index]; }

private:
    const zoltPosterCredits* m_row = nullptr;
    rtzySprite* m_background = nullptr;
    int m_offsets[3] = {};
};
