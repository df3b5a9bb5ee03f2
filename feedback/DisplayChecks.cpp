/*
 * Turns the screen's colour depth and horizontal pixels per inch into the warnings the program
 * shows at start-up, each a caption and a text with the steps to change the setting.
 */
#include "feedback/DisplayChecks.h"

namespace feedback {

namespace {

// Given when the depth is below kLeastBitsPerPixel.
constexpr const char* kColourWarningText
    = "Your windows display is currently only delivering 256 colors to your monitor.\n\n"
      "This program uses colour extensively, and its pictures will look coarse and blotchy with so few colours. "
      "We recommend a setting of at least High Color (16 bit).\n\n"
      "To choose more colours, click the desktop with the right mouse button and choose Properties, then the "
      "Settings tab. In the Color palette (or Colors) box choose High Color (16 bit) or True Color, press OK and "
      "restart the computer if you are asked to.\n\n"
      "If no higher setting is offered, the driver of your display adapter may not be installed: install the "
      "driver that came with your display adapter, or ask its maker for a newer one.\n\n"
      "If your screen stays blank or unreadable after the change, restart the computer and hold down F8 (or "
      "CTRL) while it starts, choose Safe Mode, and set the colours back in the display properties.";

// Given when the horizontal pixels per inch exceed kSmallFontsPixelsPerInch.
constexpr const char* kFontsWarningText
    = "Your windows display is currently set to the 'Large Fonts' setting.\n\n"
      "This program is laid out for Small Fonts, and with Large Fonts some of its texts will overlap or be cut "
      "off.\n\n"
      "To choose Small Fonts, click the desktop with the right mouse button and choose Properties, then the "
      "Settings tab. In the Font size box (behind the Advanced button on some systems) choose Small Fonts, press "
      "OK and restart the computer if you are asked to.\n\n"
      "If there is no Font size setting, your display driver does not offer one: install the driver that came "
      "with your display adapter, or ask its maker for a newer one.";

} // namespace

// The two checks are independent, so zero, one or two warnings come back, the colour one first: 8
// bits at 120 pixels per inch give both, while 16 bits at 96 give none, because each limit itself
// passes.
std::vector<DisplayWarning> DisplayWarnings(int bitsPerPixel, int pixelsPerInchX)
{
    std::vector<DisplayWarning> warnings;
    if (bitsPerPixel < kLeastBitsPerPixel)
        warnings.push_back({ "Color-Palette warning", kColourWarningText });
    if (pixelsPerInchX > kSmallFontsPixelsPerInch)
        warnings.push_back({ "Large Fonts", kFontsWarningText });
    return warnings;
}

} // namespace feedback
