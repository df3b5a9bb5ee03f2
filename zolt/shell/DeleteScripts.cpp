/*
 * Builds the mascot's delete-sequence animations as constant word arrays for the sprite player and
 * hands them out as script views. Frame numbers are worked out at compile time: First adds up each
 * sheet's frame count until it reaches the named sheet, so a script names a frame as a sheet's
 * first frame plus an index. The static_asserts fix the total at 282 and three known starting
 * frames, so counts that fall out of step with the player's sheet order stop the build. Every
 * array has static storage, so the returned views stay valid for the whole run.
 */
#include "zolt/shell/DeleteScripts.h"

#include "zolt/world/SpritePlayer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zolt::deletion {
namespace {

// Frames per sheet in the player's order (as the resources load them).
constexpr std::array<int, 28> kCounts { 4, 8, 2, 2, 4, 14, 4, 14, 8, 16, 7, 6, 31, 17, 14, 3, 6, 6, 54, 18, 6, 2, 1, 1,
    1, 31, 1, 1 };

// Sums the counts of the sheets before the named one, so kCounts must follow kSheetNames entry for
// entry. Example: before "Baz_1.bmp" come eleven sheets totalling 4+8+2+2+4+14+4+14+8+16+7 = 83,
// the value asserted for kBazWalk.
constexpr int First(std::string_view sheet)
{
    int frame = 0;
    for (std::size_t k = 0; k < zoltSpritePlayer::kSheetNames.size(); ++k) {
        if (zoltSpritePlayer::kSheetNames[k] == sheet)
            return frame;
        frame += kCounts[k];
    }
    // No sheet by that name.
    return -1;
}

constexpr int Total()
{
    int frames = 0;
    for (int count : kCounts)
        frames += count;
    return frames;
}
// Guards the counts: adding or dropping a frame anywhere changes the total.
static_assert(Total() == 282);

constexpr std::int32_t kBazWalk = First("Baz_1.bmp"); // 6 walking frames, facing right
constexpr std::int32_t kBazShot = First("Baz_2.bmp"); // 31 frames: aim, flash, recoil
constexpr std::int32_t kBazBack = First("Baz_3.bmp"); // walking left
constexpr std::int32_t kFly = First("Fly_1.bmp"); // 14 frames
constexpr std::int32_t kZoom = First("Fly_2.bmp"); // 3 frames
constexpr std::int32_t kWorkWalk = First("Wrk_1.bmp"); // 6 frames, facing right
constexpr std::int32_t kWork = First("Wrk_3.bmp"); // pulling 0-17, resting 18-29, drilling 30-53
constexpr std::int32_t kWorkBack = First("Wrk_4.bmp"); // walking left
constexpr std::int32_t kBlast = First("Expl_lo_8bit.bmp"); // 31 frames
constexpr std::int32_t kDust = First("Expl_screen.bmp");
constexpr std::int32_t kSurprised = First("Bazquib2.bmp");
// Pins a start near the front, one near the end and the last: 281 is the final index of 282, so
// "Bazquib2.bmp" is the last sheet and has exactly one frame.
static_assert(kBazWalk == 83 && kBlast == 249 && kSurprised == 281);

// The script words of zoltAnimatedSprite.
constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kStay = -2;
constexpr std::int32_t kLoopEnd = -3;
constexpr std::int32_t kCounted = -4;
constexpr std::int32_t kWhileOnScreenLeft = -5;
constexpr std::int32_t kUntilCentre = -7;
constexpr std::int32_t kForever = -8;
constexpr std::int32_t kMove = -9;
constexpr std::int32_t kWait = -11;
constexpr std::int32_t kHide = -13;

// Fourteen flying frames, each held for a wait of 40. The count 1 gives two passes, as kWalkerIn's
// six moves make its twelve steps.
constexpr std::int32_t kFlutter[] { kCounted, 1, kFly + 0, kWait, 40, kFly + 1, kWait, 40, kFly + 2, kWait, 40, kFly + 3,
    kWait, 40, kFly + 4, kWait, 40, kFly + 5, kWait, 40, kFly + 6, kWait, 40, kFly + 7, kWait, 40, kFly + 8, kWait, 40,
    kFly + 9, kWait, 40, kFly + 10, kWait, 40, kFly + 11, kWait, 40, kFly + 12, kWait, 40, kFly + 13, kWait, 40,
    kLoopEnd, kEnd };

// Up and off the top of the screen, faster each step.
constexpr std::int32_t kZoomWords[] { kZoom + 0, kWait, 60, kMove, 0, -4, kZoom + 1, kMove, 0, -8, kZoom + 2, kMove, 0,
    -16, kZoom + 1, kMove, 0, -32, kZoom + 2, kMove, 0, -48, kZoom + 1, kMove, 0, -64, kZoom + 2, kMove, 0, -96,
    kZoom + 1, kMove, 0, -128, kZoom + 2, kMove, 0, -160, kZoom + 1, kHide, kEnd };

// Twelve steps of 6 pixels (one walking cycle twice) bring him from -64 to 8.
constexpr std::int32_t kWalkerIn[] { kCounted, 1, kMove, 6, 0, kBazWalk + 0, kWait, 50, kMove, 6, 0, kBazWalk + 1, kWait,
    50, kMove, 6, 0, kBazWalk + 2, kWait, 50, kMove, 6, 0, kBazWalk + 3, kWait, 50, kMove, 6, 0, kBazWalk + 4, kWait, 50,
    kMove, 6, 0, kBazWalk + 5, kWait, 50, kLoopEnd, kBazShot + 0, kStay };

// Walks left 6 px a step through the six back-facing frames while the left-of-screen loop holds,
// then hides and ends. It is also the tail of kWalkerFiring.
constexpr std::int32_t kWalkerOff[] { kWhileOnScreenLeft, kMove, -6, 0, kBazBack + 0, kWait, 50, kMove, -6, 0,
    kBazBack + 1, kWait, 50, kMove, -6, 0, kBazBack + 2, kWait, 50, kMove, -6, 0, kBazBack + 3, kWait, 50, kMove, -6, 0,
    kBazBack + 4, kWait, 50, kMove, -6, 0, kBazBack + 5, kWait, 50, kLoopEnd, kHide, kEnd };

// Copies both arrays end to end into one compile-time array of N + M words, with no word added
// between them.
template<std::size_t N, std::size_t M>
constexpr auto Join(const std::int32_t (&first)[N], const std::int32_t (&second)[M])
{
    std::array<std::int32_t, N + M> words {};
    for (std::size_t k = 0; k < N; ++k)
        words[k] = first[k];
    for (std::size_t k = 0; k < M; ++k)
        words[N + k] = second[k];
    return words;
}

// The shot: 31 frames of aim, flash and recoil.
constexpr std::int32_t kShot[] { kBazShot + 0, kWait, 30, kBazShot + 2, kWait, 30, kBazShot + 4, kWait, 30, kBazShot + 6,
    kWait, 30, kBazShot + 8, kWait, 30, kBazShot + 10, kWait, 30, kBazShot + 12, kWait, 40, kBazShot + 13, kWait, 40,
    kBazShot + 14, kWait, 40, kBazShot + 15, kWait, 40, kBazShot + 16, kWait, 40, kBazShot + 17, kWait, 40,
    kBazShot + 18, kWait, 40, kBazShot + 19, kWait, 40, kBazShot + 22, kWait, 40, kBazShot + 26, kWait, 40,
    kBazShot + 30, kWait, 120 };
// kShot has no end or stay word, so after its last pose, held for 120, playback runs straight into
// kWalkerOff and the walker leaves to the left.
constexpr auto kWalkerFiring = Join(kShot, kWalkerOff);

// Shows the surprised frame, then rises 3 px and sinks 3 px forever, each after a wait of 250. The
// bob nets zero, so the porter never drifts from the item.
constexpr std::int32_t kWaiting[] { kSurprised, kForever, kWait, 250, kMove, 0, -3, kSurprised, kWait, 250, kMove, 0, 3,
    kSurprised, kLoopEnd };

// All 31 blast frames back to back with no waits, then hidden.
constexpr std::int32_t kBlastWords[] { kBlast + 0, kBlast + 1, kBlast + 2, kBlast + 3, kBlast + 4, kBlast + 5,
    kBlast + 6, kBlast + 7, kBlast + 8, kBlast + 9, kBlast + 10, kBlast + 11, kBlast + 12, kBlast + 13, kBlast + 14,
    kBlast + 15, kBlast + 16, kBlast + 17, kBlast + 18, kBlast + 19, kBlast + 20, kBlast + 21, kBlast + 22, kBlast + 23,
    kBlast + 24, kBlast + 25, kBlast + 26, kBlast + 27, kBlast + 28, kBlast + 29, kBlast + 30, kHide, kEnd };

// One dust frame, then an endless loop of waits of 1000 that keeps that frame up until the script
// is stopped.
constexpr std::int32_t kBackdrop[] { kDust, kForever, kWait, 1000, kLoopEnd };

// To the middle of the screen in 8-pixel steps, then stays.
constexpr std::int32_t kWorkmanIn[] { kUntilCentre, kMove, 8, 0, kWorkWalk + 0, kWait, 40, kMove, 8, 0, kWorkWalk + 1,
    kWait, 40, kMove, 8, 0, kWorkWalk + 2, kWait, 40, kMove, 8, 0, kWorkWalk + 3, kWait, 40, kMove, 8, 0, kWorkWalk + 4,
    kWait, 40, kMove, 8, 0, kWorkWalk + 5, kWait, 40, kLoopEnd, kWork + 18, kStay };

// Only the first six of the eighteen pulling frames, repeated forever at 50.
constexpr std::int32_t kPulling[] { kForever, kWork + 0, kWait, 50, kWork + 1, kWait, 50, kWork + 2, kWait, 50, kWork + 3,
    kWait, 50, kWork + 4, kWait, 50, kWork + 5, kWait, 50, kLoopEnd };

// Six resting frames at 120, two passes, then back to the first resting frame. kWorkmanIn also
// leaves him on that frame, so the pose does not jump between the two.
constexpr std::int32_t kResting[] { kCounted, 1, kWork + 18, kWait, 120, kWork + 19, kWait, 120, kWork + 20, kWait, 120,
    kWork + 21, kWait, 120, kWork + 22, kWait, 120, kWork + 23, kWait, 120, kLoopEnd, kWork + 18, kStay };

// Drilling frames 30-35 of the 30-53 range, repeated forever at 40.
constexpr std::int32_t kDrilling[] { kForever, kWork + 30, kWait, 40, kWork + 31, kWait, 40, kWork + 32, kWait, 40,
    kWork + 33, kWait, 40, kWork + 34, kWait, 40, kWork + 35, kWait, 40, kLoopEnd };

// Like kWalkerOff, but 8 px a step at 40, the pace of kWorkmanIn.
constexpr std::int32_t kWorkmanOff[] { kWhileOnScreenLeft, kMove, -8, 0, kWorkBack + 0, kWait, 40, kMove, -8, 0,
    kWorkBack + 1, kWait, 40, kMove, -8, 0, kWorkBack + 2, kWait, 40, kMove, -8, 0, kWorkBack + 3, kWait, 40, kMove,
    -8, 0, kWorkBack + 4, kWait, 40, kMove, -8, 0, kWorkBack + 5, kWait, 40, kLoopEnd, kHide, kEnd };

}

// Each accessor returns a view of a static array, so the words outlive any run.
zoltSpriteScript Flutter()
{
    return kFlutter;
}
zoltSpriteScript Zoom()
{
    return kZoomWords;
}
zoltSpriteScript WalkerIn()
{
    return kWalkerIn;
}
zoltSpriteScript WalkerFiring()
{
    return kWalkerFiring;
}
zoltSpriteScript WalkerLeaving()
{
    return kWalkerOff;
}
zoltSpriteScript Waiting()
{
    return kWaiting;
}
zoltSpriteScript Blast()
{
    return kBlastWords;
}
zoltSpriteScript Backdrop()
{
    return kBackdrop;
}
zoltSpriteScript WorkmanIn()
{
    return kWorkmanIn;
}
zoltSpriteScript WorkmanPulling()
{
    return kPulling;
}
zoltSpriteScript WorkmanResting()
{
    return kResting;
}
zoltSpriteScript WorkmanDrilling()
{
    return kDrilling;
}
zoltSpriteScript WorkmanLeaving()
{
    return kWorkmanOff;
}

// The same lookup the constants use, for callers at run time.
int FirstFrame(std::string_view sheet)
{
    return First(sheet);
}

}
