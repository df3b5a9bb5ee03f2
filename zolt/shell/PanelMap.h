#pragma once

// The 2D map overlay that the control panel opens with its map button. The building's map
// control implements it beside its `zoltControl` base; the panel makes it through its children's
// `mapControl` factory and finds this interface on the made control.
//
// The map closes itself: it switches the kept button off and sends the panel command 60 to the
// panel; a teleport chosen on the map goes to the panel as message 59 (data 202 drive, 203 folder,
// 204 file, the key as object), and 61, 62 and 63 (rendering and movement) go to the panel too.

#include "platform/win32/Types.h"

class zoltControlPanelButton;
class zoltMessageTarget;

class zoltPanelMap {
public:
    virtual ~zoltPanelMap() = default;

    // Keeps the panel button that opened the map, to switch it off when the map closes.
    virtual void SetButton(zoltControlPanelButton* button) = 0;
    // The main object, set when the map opens.
    virtual void SetMain(zoltMessageTarget* main) = 0;
    // While shown the map is drawn and takes input.
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;
    // Shows the current element again, or the first drive when it no longer exists.
    virtual void Refresh() = 0;
    // Shows an element in the corridor, folder and drive maps, making it current when forced;
    // 0 when the key is unknown.
    virtual int SetElement(LONG key, bool force) = 0;
};
