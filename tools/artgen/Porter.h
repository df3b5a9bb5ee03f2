#pragma once

// The mascot: a small cartoon hotel porter in a burgundy jacket and pillbox cap. One drawing,
// posed by a handful of numbers, serves the pointer and every animation the porter appears in.

#include "tools/artgen/Canvas.h"

namespace artgen::flat {

enum class PorterTool { None,
    Bazooka,
    Drill,
    Wheel,
    Question,
    Film };

struct PorterPose {
    // The hand: where the (pointing) glove is, in the 40 by 44 design box; the shoulder is
    // at (18, 22).
    int handX { 6 };
    int handY { 23 };
    bool finger { true }; // index finger out to the left of the glove
    int lean { 0 }; // pixels the top leans to the left (negative: right), at design scale
    int bob { 0 }; // the body's drop, in pixels
    int step { -1 }; // walking phase 0-5, -1 standing
    bool blink { false };
    bool hardHat { false }; // the workman's helmet instead of the cap
    bool faceRight { false }; // mirrored
    bool surprised { false };
    PorterTool tool { PorterTool::None };
    double scale { 1.0 };
};

// Draws the porter with the design box's corner at (x, y); the frame's background is key and
// stays so wherever the porter is not.
void DrawPorter(Canvas& frame, int x, int y, PorterPose const& pose, Rgb key);

} // namespace artgen::flat
