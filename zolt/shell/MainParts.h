#pragma once

// The parts of the main object's state, one job each. The main object owns one of each; the
// files of the main loop write them, the program and the tests read them.

#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <memory>

class rtzyDirect3D3;
class rtzyDirect3DDevice3;
class rtzyDirect3DRMDevice3;
class rtzyDirect3DRMLight;
class rtzyDirectDraw4;
class rtzyDirectDrawSurface4;
class rtzyScene;
class rtzySprite;
class rtzyViewport;
class zoltBrowserPlace;
class zoltControl;
class zoltElevatorAnteroomPlace;
class zoltElevatorPlace;
class zoltFoyerPlace;
class zoltLobbyPlace;

// The action the main loop runs at its next pass, with its two arguments; its state is one of
// zoltMain's kState values. Only the main object posts actions, and its loop runs them.
class zoltMainDeferred {
public:
    int State() const { return m_state; }
    std::intptr_t FirstArgument() const { return m_firstArgument; }
    std::intptr_t SecondArgument() const { return m_secondArgument; }
    // A new action in place of any other.
    void Post(int state, std::intptr_t first = 0, std::intptr_t second = 0)
    {
        m_state = state;
        m_firstArgument = first;
        m_secondArgument = second;
    }
    // The running action goes on to its next state (or ends) with its arguments.
    void MoveTo(int state) { m_state = state; }
    // Counts down the passes an action waits, held in its second argument; true while it waits.
    bool CountDown() { return m_secondArgument-- > 0; }

private:
    int m_state = 0;
    std::intptr_t m_firstArgument = 0;
    std::intptr_t m_secondArgument = 0;
};

// The device chain made at start-up, from DirectDraw down to the viewport and its light, and
// what it keeps while the program is in the background.
struct zoltDeviceChain {
    std::unique_ptr<rtzyDirectDraw4> directDraw;
    std::unique_ptr<rtzyDirect3D3> direct3D;
    std::unique_ptr<rtzyDirectDrawSurface4> primarySurface;
    std::unique_ptr<rtzyDirectDrawSurface4> backBuffer;
    std::unique_ptr<rtzyDirectDrawSurface4> zBuffer;
    std::unique_ptr<rtzyDirect3DDevice3> device;
    std::unique_ptr<rtzyDirect3DRMDevice3> retainedDevice;
    std::unique_ptr<rtzyViewport> viewport;
    std::unique_ptr<rtzyDirect3DRMLight> ambientLight;
    bool softwareZBuffer = false;
    DWORD textureMemory = 0;
    int modeSet = 0;
    // The last frame, kept to redraw the screen while the program is in the background.
    std::unique_ptr<rtzyDirectDrawSurface4> suspendCache;
    bool suspended = false;
};

// The 3D view: the frame every place hangs under, its light level and back clip, and the size
// of the viewport on the screen.
struct zoltMainView {
    std::unique_ptr<rtzyScene> sceneFrame;
    float ambientLevel = 255.0f;
    float backClip = 0;
    int viewportSize = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    RECT screenRect {};
};

// The pace of the main loop: whether it renders, when it last ran, and the frame rate it
// measures and may show.
struct zoltFrameLoop {
    int rendering = 0;
    std::unique_ptr<rtzySprite> frameCounter;
    int frameRateCountdown = 0;
    // Until the first measure the rate shown (and the user's steps) take the lowest rate.
    double frameRate = 2.0;
    DWORD lastTick = 0;
    DWORD lastMinute = 0;
    int frameRateDisplay = 1;
    // Passes that rendered the 3D view.
    long long framesRendered = 0;
};

struct zoltMainFonts {
    HFONT boldFont = nullptr;
    HFONT largeFont = nullptr;
    HFONT symbolFont = nullptr;
};

// The user's walking: whether the keys move the user now, which of the walking keys were used
// (zoltMain's kKey bits), and the hint that shows until each was.
struct zoltWalkingState {
    bool movement = false;
    int keysUsed = 0;
    bool hintShown = false;
    bool hintDone = false;
};

// The places of the building the main object keeps at hand; the scenes own them.
struct zoltMainPlaces {
    zoltFoyerPlace* foyer = nullptr;
    zoltElevatorAnteroomPlace* liftLobby = nullptr;
    zoltElevatorPlace* lift = nullptr;
    zoltLobbyPlace* lobby = nullptr;
    zoltBrowserPlace* browser = nullptr;
};

// The overlays over the view that the main object keeps at hand (the controls own them), and
// the dialogs and notices it has shown or still has to show.
struct zoltMainOverlayState {
    zoltControl* toolTip = nullptr;
    zoltControl* walkThrough = nullptr;
    zoltControl* clock = nullptr;
    bool exitDialogShown = false;
    bool spritesUnderControls = false;
    bool skillModeDialogPending = false;
    bool lowDiskWarned = false;
};
