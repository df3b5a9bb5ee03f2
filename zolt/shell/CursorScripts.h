#pragma once

// The mascot pointer's sheets and animation scripts. A script is a run of signed words read by
// zoltCursor's interpreter: a positive word shows that global frame, a negative one is an opcode
// with the operands that follow it. Global frames count the sheets' frames in the order below.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zolt::cursor {

struct SheetSpec {
    std::string_view name; // the name under which the resources keep the sprite
    int frames;
};

inline constexpr std::array<SheetSpec, 29> kSheets { {
    { "Hov_0.bmp", 4 },
    { "Hov_1.bmp", 8 },
    { "Hov_2.bmp", 2 },
    { "Hov_3.bmp", 2 },
    { "Hov_4a.bmp", 4 },
    { "Hov_4b.bmp", 14 },
    { "Hov_5a.bmp", 4 },
    { "Hov_5b.bmp", 14 },
    { "Pnt_1.bmp", 8 },
    { "Prs_1.bmp", 16 },
    { "Prs_2.bmp", 7 },
    { "Baz_1.bmp", 6 },
    { "Baz_2.bmp", 31 },
    { "Baz_3.bmp", 17 },
    { "Fly_1.bmp", 14 },
    { "Fly_2.bmp", 3 },
    { "Wrk_1.bmp", 6 },
    { "Wrk_2.bmp", 6 },
    { "Wrk_3.bmp", 54 },
    { "Wrk_4.bmp", 18 },
    { "Wrk_sh.bmp", 6 },
    { "Tarp1.bmp", 2 },
    { "Tarp2.bmp", 1 },
    { "Tip1.bmp", 1 },
    { "Target.bmp", 1 },
    { "Del_pointer.bmp", 1 },
    { "Snap_paste.bmp", 1 },
    { "Pnt_2.bmp", 8 },
    { "Pilot1.bmp", 1 },
} };

// The resting picture: the second frame of "Hov_1.bmp".
inline constexpr int kRestFrame = 5;
// The click point of the resting picture, from its top-left corner.
inline constexpr int kRestHotSpotX = 4;
inline constexpr int kRestHotSpotY = 23;

// Opcodes. Every word not listed (and every word below kShowAt) ends the script.
enum Op : std::int32_t {
    kShowAt = -15, // dx, dy, f: draw offset = (dx, dy), show frame f
    kHotSpot = -14, // hx, hy: hot-spot offset = (hx, hy)
    kNop13 = -13,
    kNop12 = -12,
    kNop11 = -11,
    kLoopForever4 = -10,
    kLoopForever3 = -9,
    kLoopPastRight = -8,
    kSyncCursor = -7, // the system pointer to (x, y), unlocked
    kLock = -6,
    kLoopPastLeft = -5,
    kLoopEnd = -4,
    kLoopCount = -3, // n: the body runs n + 1 times
    kMove = -2, // dx, dy, f: x += dx, y += dy, show frame f
    kEnd = -1,
};

// Loop kinds, as the loop starts set them.
enum LoopKind : int {
    kLoopCounted = 0,
    kLoopLeftEdge = 1,
    kLoopRightEdge = 2,
    kLoopEndless3 = 3,
    kLoopEndless4 = 4,
};

using Script = std::span<const std::int32_t>;

extern const Script kLeanLeft;
extern const Script kDriftLeft;
extern const Script kStopLeft;
extern const Script kLeanRight;
extern const Script kDriftRight;
extern const Script kStopRight;
extern const Script kPoint;
extern const Script kUnpoint;
extern const Script kTarget;
extern const Script kDelete;
extern const Script kTipsPointer;
extern const Script kAutopilotPointer;
extern const Script kFilmIn;
extern const Script kFilmOut;

} // namespace zolt::cursor
