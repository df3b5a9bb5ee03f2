/*
 * Runs a screen script word by word. Start resets the position, the loop state and the step time.
 * Tick gates each step on the 32-bit millisecond clock, and Step reads one operation with Next and
 * then its operands. Next returns 0 past the end, so a script that runs out stops. Only one loop
 * start and one count are kept, so a second op 2 replaces the first loop's start and count.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/ScreenScript.h"

#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SoundManager.h"

#include "platform/win32/Time.h"

namespace {

// Where the video wall's sound comes from, relative to its element.
constexpr float kSoundRise = 0.6675f;
constexpr float kSoundForward = 0.6675f;

} // namespace

void zoltScreenScript::Attach(zoltPropElement* boundElement, CObject* boundTarget)
{
    element = boundElement;
    target = boundTarget;
}

void zoltScreenScript::Start(std::span<const zoltScriptWord> script)
{
    start = script;
    position = 0;
    loopStart = 0;
    loopCount = 0;
    stepInterval = 0;
    // The step time is now, so the first step runs on the first Tick after the clock has moved on
    // past it.
    nextStepTime = timeGetTime();
    running = true;
}

zoltScriptWord zoltScreenScript::Next()
{
    if (position >= start.size())
        return 0;
    return start[position++];
}

void zoltScreenScript::Tick()
{
    if (!running)
        return;
    const std::uint32_t now = timeGetTime();
    // Strictly earlier, wrap-safe over the 32-bit millisecond clock.
    if (std::int32_t(now - nextStepTime) <= 0)
        return;
    nextStepTime = now;
    Step();
    // A wait (op 3) has already pushed nextStepTime forward before this addition. Start sets
    // stepInterval to 0, so the step time then stays as the wait left it.
    nextStepTime += stepInterval;
}

void zoltScreenScript::Step()
{
    switch (Next()) {
    case 1:
        // Example: op 2 with count 1 leaves loopCount at 1. The first op 1 makes it 0 and jumps
        // back; the second makes it -1 and falls through, so the body runs twice.
        --loopCount;
        if (loopCount >= 0)
            position = loopStart;
        break;
    case 2:
        loopCount = int(Next());
        loopStart = position;
        break;
    case 3:
        nextStepTime = timeGetTime() + std::uint32_t(Next());
        break;
    case 4: {
        const zoltScriptWord value = Next();
        if (element)
            element->link = value;
        break;
    }
    case 5: {
        const char* name = ScriptTextOf(Next());
        if (!name)
            break;
        rtzyTexture* texture = TheResourcer().textures.Find(name, true);
        if (texture && element)
            element->SetTexture(texture);
        break;
    }
    case 6: {
        const char* name = ScriptTextOf(Next());
        if (!name)
            break;
        zolt3DSound* sound = TheSoundManager().Get3DSound(name);
        if (!sound)
            break;
        D3DVECTOR at {};
        if (element)
            element->GetPosition(at);
        sound->SetPosition(at.x, at.y + kSoundRise, at.z + kSoundForward, 0);
        sound->SetMinDistance(3.0f);
        sound->SetMaxDistance(4.0f);
        sound->SetConeOutsideVolume(-10000);
        sound->Play(false);
        break;
    }
    default:
        running = false;
        break;
    }
}
