#include "platform/display/PictureInWindow.h"

namespace display {

namespace {

long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

// A window pixel shows the picture pixel under its centre: (w + 1/2) / scale, rounded down.
int ToPictureAxis(int window, int origin, int shown, int picture)
{
    if (shown <= 0 || picture <= 0)
        return window - origin;
    return static_cast<int>(FloorDiv((2LL * (window - origin) + 1) * picture, 2LL * shown));
}

// The first window pixel whose centre lies in the picture pixel: p * scale - 1/2, rounded up.
int ToWindowAxis(int picturePixel, int origin, int shown, int picture)
{
    if (shown <= 0 || picture <= 0)
        return picturePixel + origin;
    return origin + static_cast<int>(CeilDiv(2LL * picturePixel * shown - picture, 2LL * picture));
}

} // namespace

PictureInWindow PictureInWindow::Fit(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    PictureInWindow fit;
    fit.pictureWidth = pictureWidth;
    fit.pictureHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        fit.width = pictureWidth;
        fit.height = pictureHeight;
        return fit;
    }
    // The side that fills the window decides the scale.
    if (static_cast<long long>(windowWidth) * pictureHeight <= static_cast<long long>(windowHeight) * pictureWidth) {
        fit.width = windowWidth;
        fit.height = static_cast<int>(static_cast<long long>(pictureHeight) * windowWidth / pictureWidth);
    } else {
        fit.height = windowHeight;
        fit.width = static_cast<int>(static_cast<long long>(pictureWidth) * windowHeight / pictureHeight);
    }
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

POINT PictureInWindow::ToPicture(int windowX, int windowY) const
{
    return { ToPictureAxis(windowX, x, width, pictureWidth), ToPictureAxis(windowY, y, height, pictureHeight) };
}

POINT PictureInWindow::ToWindow(int pictureX, int pictureY) const
{
    return { ToWindowAxis(pictureX, x, width, pictureWidth), ToWindowAxis(pictureY, y, height, pictureHeight) };
}

} // namespace display
