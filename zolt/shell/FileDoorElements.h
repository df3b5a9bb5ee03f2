#pragma once

// The file doors of a corridor are mesh elements of its segments (IsFileDoorKind, one per door),
// not props. The panel, which lies below the building, asks the element's owner scene for the
// file behind a picked one.

#include "zolt/world/DoorIds.h"

#include "platform/win32/Types.h"

class zoltPropElement;

class zoltFileDoorElementOwner {
public:
    // The key of the file behind a file-door element of this owner; -1 for none (another kind,
    // a door without a file, an element this owner did not make).
    virtual LONG GetFileDoorKey(const zoltPropElement& door) const = 0;

protected:
    ~zoltFileDoorElementOwner() = default;
};
