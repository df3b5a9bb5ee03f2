#pragma once

// The lobby's video wall: nine sponsor pictures in turn, five seconds each, with a chime at each
// change. The element's value word says which sponsor is on screen; a pick asks the lobby to show
// that sponsor's picture.

#include "zolt/building/Forward.h"
#include "zolt/world/ScreenScript.h"
#include "zolt/world/Screen.h"

#include <array>
#include <vector>

class zoltVideoWall : public zoltScreen {
public:
    static constexpr int kPickVideoWall = 13;
    static constexpr int kPictureTime = 5000;
    static constexpr const char* kChime = "35_vidcycle_22-16";

    // What the element's value word says while each picture shows, and the picture. The values
    // are the sponsor pictures' numbers (the main object shows sponsor picture n for value n; it
    // has five, 0 to 4): each picture sits at the value of its own sponsor's picture, so a click
    // never shows another sponsor than the one on the wall; the pictures at 5 to 9 have none.
    struct Slide {
        int value;
        const char* texture;
    };
    static constexpr std::array<Slide, 9> kSlides { { { 0, "Tarvik video wall.bmp" }, { 2, "Zolt video wall.bmp" },
        { 3, "Korrel video wall.bmp" }, { 4, "Pixmill video wall.bmp" }, { 5, "Quib video wall.bmp" },
        { 6, "Ostrel video wall.bmp" }, { 7, "Pivmark video wall.bmp" }, { 8, "Mirrin video wall.bmp" },
        { 9, "Orvane video wall.bmp" } } };

    // Gives the element its pick code and starts the pictures. True.
    bool Create(zoltLobby* lobby, zoltPropElement* onElement);
    void Tick() override;
    // A pick on the wall's own element: the lobby is asked for the sponsor's picture. True then.
    bool OnPick(zoltPropElement* picked, int pointerMode) override;
    int MessagePump(int, int, MsgObject) override { return 0; }

    zoltLobby* lobby = nullptr;
    zoltScreenScript script;

private:
    std::vector<zoltScriptWord> m_words;
};
