#pragma once

// What the mascot pointer asks of the object that owns it: whether one of its 2D controls lies
// under a screen point. The main object answers from its controls; tests answer from a table.
class zoltCursorOwner {
public:
    virtual bool HitTestControls(int x, int y) = 0;

protected:
    ~zoltCursorOwner() = default;
};
