#pragma once

// What the library's long-job progress needs of the 3D progress overlay, which draws itself over
// the last frame while the main loop is blocked. The overlay of the shell fills it in; tests give
// their own.

#include "platform/core/CString.h"

#include <functional>
#include <memory>

class zoltProgressOverlay {
public:
    virtual ~zoltProgressOverlay() = default;
    // Shows the overlay; the answer is not relied on.
    virtual bool Create() = 0;
    virtual void SetText(const CString& caption) = 0;
    virtual void SetPicture(int picture) = 0;
    virtual void SetPercent(int percent) = 0;
    // Redraws when a redraw is due.
    virtual void Update() = 0;
};

// Makes the overlay of one job; may answer none (then nothing is shown and nothing cancels).
using ProgressOverlayFactory = std::function<std::unique_ptr<zoltProgressOverlay>()>;
