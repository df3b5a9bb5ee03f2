#pragma once

// A frame script played over the sprite player's table of mascot frames. One word (with its
// operands) runs per step; a step is due at `nextStepTime`. The words:
//
//   n >= 0       show frame n of the table
//   -1           end: notify CMDDATA_ANIM_END, the player then removes the animation
//   -2           abort: notify CMDDATA_ANIM_ABORT, the last frame stays until stopped
//   -3           loop end (kLoop* types below)
//   -4 n         counted loop start; the body runs n + 1 times
//   -5 .. -8     loop start of types 1 to 4
//   -9 dx dy f   move by (dx, dy) and show frame f
//   -10          draw without the colour key
//   -11 ms       wait
//   -12 sx sy    draw enlarged by whole factors
//   -13          hide
//   -14          the skid sound
//   below -14    as -1
//
// A script that runs out of words, or of operands, ends as if it held -1.

#include "zolt/common/CmdMsg.h"

#include "platform/core/CObject.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <span>

#include "zolt/world/Forward.h"

using zoltSpriteScript = std::span<const std::int32_t>;

class zoltAnimatedSprite : public CObject {
public:
    // Loop types of the loop-end word.
    static constexpr int kLoopCounted = 0;
    static constexpr int kLoopWhileRightOfLeftEdge = 1; // x >= -width
    static constexpr int kLoopWhileLeftOfRightEdge = 2; // x <= screen width + width
    static constexpr int kLoopWhileLeftOfCentre = 3; // x < screen width / 2 - width / 2
    static constexpr int kLoopForever = 4;

    // The script must outlive the animation (scripts are the callers' static tables).
    zoltAnimatedSprite(zoltSpriteScript script, int x, int y, DWORD startDelay);

    // Starts another script from its first word, shown from the first frame it names.
    void SetScript(zoltSpriteScript script);
    void GetPosition(int& outX, int& outY) const;
    void SetPosition(int newX, int newY);
    void SetOwners(zoltSpritePlayer* newPlayer, zoltMessageTarget* newEndOwner);
    // CMDMSG_ANIMATION_END with the data and this animation, to the player, then the end owner.
    void NotifyOwners(int notice);
    // Runs the next word when its time has come; screenWidth serves the loop conditions.
    void Tick(int screenWidth);

    int x = 0;
    int y = 0;
    int frame = -1;
    bool colourKeyed = true;
    bool scaled = false;
    int scaleX = 1;
    int scaleY = 1;
    // Stretched over the whole picture from its corner: a backdrop drawn for one picture size
    // covers the screen at either.
    bool fillsScreen = false;
    int id = -1;
    bool finished = false;
    int width = 0; // of the sheet last drawn; 0 before the first draw
    bool running = true;
    zoltSpriteScript start;
    std::size_t position = 0;
    std::size_t loopStart = 0;
    int loopCount = 0;
    int loopType = kLoopCounted;
    DWORD nextStepTime = 0;
    DWORD stepInterval = 0;
    zoltSpritePlayer* player = nullptr;
    zoltMessageTarget* endOwner = nullptr;

private:
    // Executes one word; false after a wait, which sets nextStepTime itself.
    bool Step(DWORD now, int screenWidth);
    bool Operand(std::int32_t& value);
    void End(int notice);
};
