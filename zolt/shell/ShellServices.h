#pragma once

// What the shell's overlays take from the rest of the 3D browser beside the resources' shelf
// (TheResourcer(): sprites, DIBs, the DirectDraw object and the display surfaces): the fonts, the
// display size of the settings and a way to play a sound. The main object's set-up fills it; tests
// fill it with their own.

#include "zolt/world/MessageTarget.h"

#include "platform/gdi/Gdi.h"

#include <functional>
#include <string_view>

namespace zolt {

struct ShellServices {
    ShellServices();

    HFONT fontSmall = nullptr; // Arial, 12 pixels
    HFONT fontBold = nullptr; // Arial, 14 pixels, bold
    HFONT fontTiny = nullptr; // Arial, 8 points
    int screenWidth = 640;
    int screenHeight = 480;
    // [Debug] PickerScrollRate: pixels per tick of the panel's face picker.
    int pickerScrollRate = 4;
    // Plays a stored sound once (or looping); its stop notice goes to the owner with the data.
    // The sound manager's Play unless a test listens instead.
    std::function<void(std::string_view sound, zoltMessageTarget* owner, int data, bool loop)> playSound;
};

ShellServices& Services();

}
