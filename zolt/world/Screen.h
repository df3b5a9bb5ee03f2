#pragma once

// A screen: a mesh element of a place that shows changing content (the lobby's video wall, the
// foyer's information screen). The place ticks it, offers it picks and restarts it when the
// program becomes active again.

#include "zolt/world/MessageTarget.h"

#include "zolt/world/Forward.h"

class zoltScreen : public zoltMessageTarget {
public:
    virtual void Tick() { }
    virtual bool OnPick(zoltPropElement* element, int pointerMode) { return false; }
    virtual bool OnPick(zoltProp* prop, int pointerMode) { return false; }
    virtual void Restart() { }

    // Set by the subclass's create operation.
    zoltScene* owner = nullptr;
    zoltPropElement* element = nullptr;
};
