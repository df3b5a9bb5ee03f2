#pragma once

// The start-up screen: the splash picture in the middle of the screen with the version, two
// status lines and a progress bar, drawn straight onto the visible surface at every step while
// the main object sets itself up (the main loop does not run yet). One for the whole run.

#include "zolt/world/LoadProgress.h"

#include <memory>
#include <string>

class rtzyDirectDraw4;
class rtzyDirectDrawSurface4;
class rtzySprite;

class zoltSplash : public zoltLoadProgress {
public:
    zoltSplash();
    // Logs the steps taken, so the total can be matched to the real count.
    ~zoltSplash() override;
    zoltSplash(const zoltSplash&) = delete;
    zoltSplash& operator=(const zoltSplash&) = delete;

    // Loads "splash.bmp" from the store "Artwork1".
    bool Create(rtzyDirectDraw4* directDraw);
    // The same with a picture already made (one frame).
    bool Create(rtzyDirectDraw4& directDraw, std::unique_ptr<rtzySprite> picture);

    void SetTotal(int count) { m_total = count; }
    // The first line moves to the second; the text becomes the first.
    void SetStatusText(const char* text) override;
    // One progress step; redraws onto the visible surface when that changes what it shows.
    void Increment() override;

    int Steps() const { return m_steps; }
    int Percent() const { return m_percent; }
    int X() const { return m_x; }
    int Y() const { return m_y; }

    static constexpr const char* kVersion = "1.3b";

private:
    void Draw(rtzyDirectDrawSurface4& primary);
    int FilledWidth() const;

    // What the last drawing put on which screen.
    struct Shown {
        const rtzyDirectDrawSurface4* screen = nullptr;
        int filled = -1;
        std::string firstLine;
        std::string secondLine;
    };

    std::unique_ptr<rtzySprite> m_picture;
    std::unique_ptr<rtzyDirectDrawSurface4> m_surface;
    int m_x = 0;
    int m_y = 0;
    std::string m_firstLine;
    std::string m_secondLine;
    int m_steps = 0;
    int m_percent = 0;
    int m_total = 0;
    Shown m_shown;
};

zoltSplash& TheSplash();
