#pragma once
// Where a picture is shown in a window of another size: scaled to fit with its shape kept, centred
// with bars where the shapes differ. Drawing, pointer events and pointer moves all go through this
// one rule, so a picture pixel and the window pixels that show it are one place for the pointer.

#include "platform/win32/Types.h"

namespace display {

struct PictureInWindow {
    // The picture's rectangle in the window.
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    // The picture's own size.
    int pictureWidth { 0 };
    int pictureHeight { 0 };

    static PictureInWindow Fit(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);
    // Shown smaller than it is: whole pixels would drop out (thin strokes of text vanish), so it is
    // drawn filtered.
    bool Shrunk() const { return width < pictureWidth || height < pictureHeight; }
    // The picture pixel shown at the centre of a window pixel (outside the picture over the bars).
    POINT ToPicture(int windowX, int windowY) const;
    // The first window pixel that shows a picture pixel.
    POINT ToWindow(int pictureX, int pictureY) const;
};

} // namespace display
