#include "zolt/shell/CursorScripts.h"

namespace zolt::cursor {

namespace {

constexpr std::int32_t kLeanLeftWords[] { 34, 35, 36, 37, kEnd };
constexpr std::int32_t kDriftLeftWords[] { 12, 13, kEnd };
// Ends 9 px to the right: the stop sways back over the drift.
constexpr std::int32_t kStopLeftWords[] { 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, kMove, 9, 0,
    kRestFrame, kEnd };
constexpr std::int32_t kLeanRightWords[] { 16, 17, 18, 19, kEnd };
constexpr std::int32_t kDriftRightWords[] { 14, 15, kEnd };
constexpr std::int32_t kStopRightWords[] { 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, kRestFrame,
    kEnd };
constexpr std::int32_t kPointWords[] { kMove, -21, 1, 251, 252, 253, 254, 255, kHotSpot, 7, 10, kEnd };
constexpr std::int32_t kUnpointWords[] { 256, 257, 258, kRestFrame, kHotSpot, kRestHotSpotX, kRestHotSpotY, kEnd };
constexpr std::int32_t kTargetWords[] { kHotSpot, 26, 26, 248, kEnd };
constexpr std::int32_t kDeleteWords[] { kHotSpot, 12, 11, 249, kEnd };
constexpr std::int32_t kTipsPointerWords[] { kHotSpot, 7, 10, 247, kEnd };
constexpr std::int32_t kAutopilotPointerWords[] { kHotSpot, 2, 18, 259, kEnd };
// The film's paste picture rises 8 px a step for 16 steps, locked meanwhile.
constexpr std::int32_t kFilmInWords[] { kLock, kLoopCount, 15, kMove, 0, -8, 250, kLoopEnd, kSyncCursor, kEnd };
// Falls 10 px a pass until its owner sets another state: x never passes the right edge.
constexpr std::int32_t kFilmOutWords[] { kLock, kLoopPastRight, 50, kMove, 0, 10, 250, kLoopEnd, kSyncCursor,
    kEnd };

} // namespace

const Script kLeanLeft { kLeanLeftWords };
const Script kDriftLeft { kDriftLeftWords };
const Script kStopLeft { kStopLeftWords };
const Script kLeanRight { kLeanRightWords };
const Script kDriftRight { kDriftRightWords };
const Script kStopRight { kStopRightWords };
const Script kPoint { kPointWords };
const Script kUnpoint { kUnpointWords };
const Script kTarget { kTargetWords };
const Script kDelete { kDeleteWords };
const Script kTipsPointer { kTipsPointerWords };
const Script kAutopilotPointer { kAutopilotPointerWords };
const Script kFilmIn { kFilmInWords };
const Script kFilmOut { kFilmOutWords };

} // namespace zolt::cursor
