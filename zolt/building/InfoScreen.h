#pragma once

// The foyer's information screen: five pages of facts about the PC (processor, memory, screen
// size, colours, font size), each lettered in white over its own background picture into a
// 256 x 128 texture, turning every 5 seconds.

#include "zolt/building/Forward.h"
#include "zolt/world/Screen.h"

#include "rtzy/Forward.h"

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <array>
#include <functional>
#include <memory>

// What the screen says about the display.
struct zoltScreenFacts {
    int width = 640;
    int height = 480;
    int bitsPerPixel = 16;
    int logPixelsY = 96;
};

// Where the processor and memory texts come from: the program's start sets them; until then
// the screen shows those pages without text.
struct zoltSystemTexts {
    std::function<CString()> cpu;
    std::function<CString()> memory;
};
zoltSystemTexts& SystemTexts();

class zoltInfoScreen : public zoltScreen {
public:
    static constexpr int kPages = 5;
    static constexpr DWORD kPageTime = 5000;
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    struct Page {
        const char* background;
        int x;
        int y;
    };
    static constexpr std::array<Page, kPages> kPageTable { { { "Foyvid_1.bmp", 84, 42 }, { "Foyvid_2.bmp", 82, 60 },
        { "Foyvid_3.bmp", 108, 78 }, { "Foyvid_4.bmp", 125, 96 }, { "Foyvid_5.bmp", 81, 115 } } };

    zoltInfoScreen();
    ~zoltInfoScreen() override;

    // Keeps the foyer and the element and writes the five texts; the first page turn is due at
    // once (so page 1 comes first). The facts are the display's unless given.
    bool Create(zoltFoyer* foyer, zoltPropElement* onElement);
    bool Create(zoltFoyer* foyer, zoltPropElement* onElement, const zoltScreenFacts& facts);
    // When the page time has come: the next page, drawn onto the element.
    void Tick() override;
    // The next page comes 5 seconds from now.
    void Restart() override;
    int MessagePump(int, int, MsgObject) override { return 0; }

    // The display the program runs on, from the settings.
    static zoltScreenFacts DisplayFacts();

    const CString& Text(int page) const { return texts[std::size_t(page)]; }
    int page = 0;
    DWORD nextPageTime = 0;
    std::array<CString, kPages> texts;
    std::unique_ptr<rtzyTexture> texture;

private:
    // The page's picture as a new texture; null when it could not be drawn.
    std::unique_ptr<rtzyTexture> DrawPage(int number) const;
};
