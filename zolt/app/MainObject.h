#pragma once

// What the main window asks of the 3D browser's main object: its start-up, one pass of the main
// loop, the user's input, activation and closing. The program makes the object the window owns
// through a factory, so the window is tested with a recording object.

#include "platform/ui/WinUser.h"

#include <functional>
#include <memory>

class zoltMainObject {
public:
    virtual ~zoltMainObject() = default;

    // Sets up the devices and the world in the window; 0, or a start-up code (1 to 16).
    virtual unsigned Start(HWND window) = 0;
    // One pass of the main loop.
    virtual void Tick() = 0;
    // How long until the next pass is due (0: now); the window waits for input that long.
    virtual DWORD TimeToNextTick() const { return 0; }

    virtual void OnMouseMove(UINT flags, int x, int y) = 0;
    virtual void OnLButtonDown(UINT flags, int x, int y) = 0;
    virtual void OnLButtonDblClk(UINT flags, int x, int y) = 0;
    virtual void OnLButtonUp(UINT flags, int x, int y) = 0;
    virtual void OnRButtonDown(UINT flags, int x, int y) = 0;
    virtual void OnKeyDown(UINT character, UINT repeat, UINT flags) = 0;
    virtual void OnChar(UINT character, UINT repeat, UINT flags) = 0;

    virtual void OnActivateApp() = 0;
    virtual void OnDeactivateApp() = 0;
    // The window is closing: the display mode goes back and the loaded artwork is freed.
    virtual void Close() = 0;
    // A shortcut the launcher was asked to open leads nowhere (command message 101).
};

using zoltMainObjectFactory = std::function<std::unique_ptr<zoltMainObject>()>;
