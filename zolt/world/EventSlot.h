#pragma once

// One pending event that the control panel leaves for the main object, which takes it at a fixed
// point of its tick (after input, before its state machine). Main thread only.

#include "platform/core/CObject.h"

// Event types.
inline constexpr int kEventNone = -1;
inline constexpr int kEventFrameRate = 0; // data 1 show, 0 hide the frame-rate display
inline constexpr int kEventSpeedMode = 1; // data: the user's speed mode 1 to 5

class zoltEventSlot : public CObject {
public:
    // True when the slot was empty and now holds the event; false, changing nothing, while an
    // event is pending.
    bool Post(int eventType, int eventData, int eventValue)
    {
        if (type != kEventNone)
            return false;
        type = eventType;
        data = eventData;
        value = eventValue;
        return true;
    }
    // Empties the slot after the main object has carried the event out.
    void Clear() { type = kEventNone; }

    int type = kEventNone;
    int data = 0;
    int value = 0; // kept with the event; no type reads it
};

// The program's one slot.
zoltEventSlot& TheEventSlot();
