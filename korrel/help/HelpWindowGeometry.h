#pragma once

// Where the help window goes and how its client area is laid out, apart from the window itself so
// the rules can be checked without a screen.

#include "platform/gdi/GdiTypes.h"

namespace korrel {

// Window position and outer size as the profile keeps them.
struct HelpPlacement {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
};

// A fresh profile puts the window near the bottom right: at 90 % of the desktop less its size,
// kept on the desktop.
HelpPlacement DefaultHelpPlacement(int desktopWidth, int desktopHeight);
// The saved place, kept only when the whole window is on the desktop (a place saved on a larger
// screen would leave the window out of reach); else the fresh place.
HelpPlacement HelpPlacementOnDesktop(const HelpPlacement& saved, int desktopWidth, int desktopHeight);

inline constexpr int kHelpLeastClientWidth = 430;
inline constexpr int kHelpLeastClientHeight = 145;

// The window rectangle that keeps the client area at least 430 x 145. `frame` is what the frame
// and caption add to the client size. An edge that was dragged past the limit is pushed back; the
// opposite edge stays where it was.
RECT KeepHelpWindowLargeEnough(const RECT& previous, const RECT& current, SIZE frame);

// The parts of the client area (w x h), recomputed whenever the window is painted.
struct HelpLayout {
    RECT header;
    RECT headerHover; // the part of the header the hover test counts as the header
    RECT mainPane;
    RECT contextPane;
    RECT mainBar;
    RECT contextBar;
    RECT holdButton;
    RECT knownButton;
    int holdNotesLeft; // the hold button's two lines beside it
    int knownNotesLeft; // the known button's two lines beside it
    int notesTop; // where the buttons' lines begin: the header ends above them
};
// `holdNotesWidth` is the width of the hold button's wider line as drawn: the known button and
// its lines stand clear of it.
HelpLayout HelpLayoutFor(int width, int height, int holdNotesWidth = 0);

// What the mouse is over, as the help's control ids.
enum HelpWindowRegion : LONG {
    kHelpOverClient = -800,
    kHelpOverCaption = -801,
    kHelpOverFrame = -802,
    kHelpOverHeader = -803,
    kHelpOverMainPane = -804,
    kHelpOverScrollBar = -805,
    kHelpOverContextPane = -806,
    kHelpOverKnownButton = -807,
    kHelpOverHoldButton = -808,
};

// `client` is the point in client coordinates; `aboveClient` says whether a point outside the
// client area lies in the band above it (the caption).
LONG HelpHoverRegion(const HelpLayout& layout, POINT client, bool insideClient, bool aboveClient);

// One line of scrolling for the panes' text at the screen's vertical pixels per inch.
int HelpScrollLine(int pixelsPerInch);
// The pane's next scroll position for a scroll bar code; line and page steps stay within
// 0 .. limit - 1.
int NextHelpScrollPosition(UINT code, int position, int thumb, int limit, int line);

} // namespace korrel
