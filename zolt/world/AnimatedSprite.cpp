/*
 * Plays a frame script word by word. Tick checks the clock and calls Step, which reads one word
 * and its operands through Operand and changes the frame, the position, the drawing flags or the
 * loop state. position indexes the script span, and loopStart marks where a loop-end word jumps
 * back to. Ending stops running and sends CMDMSG_ANIMATION_END through NotifyOwners, whether it
 * comes from an end word, an unknown word or running out of words. NotifyOwners skips any owner
 * that is null.
 */
#include "zolt/world/AnimatedSprite.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/SpritePlayer.h"
#include "zolt/world/TimeUtil.h"

#include "platform/win32/Time.h"

// The first word runs no sooner than startDelay milliseconds after construction, not after the
// first Tick.
zoltAnimatedSprite::zoltAnimatedSprite(zoltSpriteScript script, int startX, int startY, DWORD startDelay)
    : x(startX)
    , y(startY)
    , start(script)
    , nextStepTime(timeGetTime() + startDelay)
{
}

void zoltAnimatedSprite::SetScript(zoltSpriteScript script)
{
    // Only frame, position, running and colourKeyed are reset: loop state, scale, timing and
    // owners carry over from the previous script.
    frame = -1;
    start = script;
    position = 0;
    running = true;
    colourKeyed = true;
}

void zoltAnimatedSprite::GetPosition(int& outX, int& outY) const
{
    outX = x;
    outY = y;
}

void zoltAnimatedSprite::SetPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}

void zoltAnimatedSprite::SetOwners(zoltSpritePlayer* newPlayer, zoltMessageTarget* newEndOwner)
{
    player = newPlayer;
    endOwner = newEndOwner;
}

void zoltAnimatedSprite::NotifyOwners(int notice)
{
    if (player != nullptr)
        player->MessagePump(CMDMSG_ANIMATION_END, notice, this);
    if (endOwner != nullptr)
        endOwner->MessagePump(CMDMSG_ANIMATION_END, notice, this);
}

void zoltAnimatedSprite::Tick(int screenWidth)
{
    if (!running)
        return;
    const DWORD now = timeGetTime();
    if (!zolt::TimeReached(now, nextStepTime))
        return;
    // A step that did not wait schedules the next word stepInterval later; with stepInterval 0 the
    // next word runs on the following Tick.
    if (Step(now, screenWidth))
        nextStepTime = now + stepInterval;
}

bool zoltAnimatedSprite::Operand(std::int32_t& value)
{
    // Running out of words gives false, which Step treats as an end; position only advances past a
    // word that was actually read.
    if (position >= start.size())
        return false;
    value = start[position++];
    return true;
}

void zoltAnimatedSprite::End(int notice)
{
    running = false;
    NotifyOwners(notice);
}

bool zoltAnimatedSprite::Step(DWORD now, int screenWidth)
{
    std::int32_t word = -1;
    if (!Operand(word)) {
        End(CMDDATA_ANIM_END);
        return true;
    }
    if (word >= 0) {
        frame = word;
        return true;
    }
    switch (word) {
    case -1:
        End(CMDDATA_ANIM_END);
        return true;
    case -2:
        End(CMDDATA_ANIM_ABORT);
        return true;
    case -3: {
        bool again = false;
        switch (loopType) {
        case kLoopCounted:
            // With n = 2 stored by -4, successive loop-end words decrement it to 1, 0 and then -1,
            // so the body runs three times before the script falls through.
            again = --loopCount >= 0;
            break;
        case kLoopWhileRightOfLeftEdge:
            again = x >= -width;
            break;
        case kLoopWhileLeftOfRightEdge:
            again = x <= screenWidth + width;
            break;
        case kLoopWhileLeftOfCentre:
            // With screenWidth 640 and width 100, the loop repeats while x < 270.
            again = x < screenWidth / 2 - width / 2;
            break;
        // kLoopForever and any unlisted type always jump back.
        default:
            again = true;
            break;
        }
        if (again)
            position = loopStart;
        return true;
    }
    case -4: {
        std::int32_t count = 0;
        if (!Operand(count))
            break;
        loopCount = count;
        loopStart = position;
        loopType = kLoopCounted;
        return true;
    }
    case -5:
    case -6:
    case -7:
    case -8:
        // Maps -5 to type 1 through -8 to type 4; unlike -4, it reads no operand and leaves
        // loopCount as it was.
        loopType = -word - 4;
        loopStart = position;
        return true;
    case -9: {
        std::int32_t dx = 0, dy = 0, next = 0;
        if (!Operand(dx) || !Operand(dy) || !Operand(next))
            break;
        x += dx;
        y += dy;
        frame = next;
        return true;
    }
    case -10:
        colourKeyed = false;
        return true;
    case -11: {
        std::int32_t wait = 0;
        if (!Operand(wait))
            break;
        // Returning false keeps Tick from replacing this deadline with now + stepInterval.
        nextStepTime = now + DWORD(wait);
        return false;
    }
    case -12: {
        std::int32_t sx = 1, sy = 1;
        if (!Operand(sx) || !Operand(sy))
            break;
        scaled = true;
        scaleX = sx;
        scaleY = sy;
        return true;
    }
    case -13:
        frame = -1;
        return true;
    case -14:
        TheSoundManager().Play(kSkidSound, nullptr, CMDDATA_EFFECT_SOUND, false);
        return true;
    default:
        End(CMDDATA_ANIM_END);
        return true;
    }
    // A word whose operands are missing.
    End(CMDDATA_ANIM_END);
    return true;
}
