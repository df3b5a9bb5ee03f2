/*
 * Interprets a prop script one tick at a time. Start points the cursor at the words, and Tick
 * either counts down a wait or runs ProcessScript until it answers 0. ProcessScript reads an
 * operation and its operands through Operand, which stops the script past the end. The words are
 * not copied, so they must outlive the run.
 */
#include "zolt/world/PropScript.h"

#include "zolt/world/Prop.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/PropSound.h"

#include <numbers>

void zoltPropScript::Start(std::span<const zoltScriptWord> script)
{
    start = script.data();
    position = start;
    m_end = start + script.size();
    running = true;
}

void zoltPropScript::Tick()
{
    if (!running)
        return;
    if (waitTicks > 0) {
        --waitTicks;
        return;
    }
    // Each operation that answers nonzero continues the run; 0 ends it, and so does a stop.
    while (ProcessScript() != 0) { }
}

bool zoltPropScript::Operand(zoltScriptWord& word)
{
    if (position == nullptr || position >= m_end) {
        running = false;
        return false;
    }
    word = *position++;
    return true;
}

int zoltPropScript::ProcessScript()
{
    zoltScriptWord op = 3;
    if (!running || prop == nullptr || !Operand(op)) {
        running = false;
        lastOp = 0;
        return 0;
    }
    lastOp = int(op);

    // Reads n operands; a script cut short stops.
    zoltScriptWord a[4] {};
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (!Operand(a[i]))
                return false;
        return true;
    };

    switch (op) {
    case 0:
        lastOp = 0;
        break;
    case 1:
        if (!take(1))
            break;
        loopCount = int(a[0]);
        // The body starts after the count word, and op 2 jumps back here.
        loopStart = position;
        break;
    case 2:
        // The count is tested before it drops. A count of 2 jumps back at counts 2 and 1, then
        // passes at 0, so the body runs 3 times.
        if (loopCount > 0)
            position = loopStart;
        --loopCount;
        lastOp = 0;
        break;
    case 4:
        if (!take(1))
            break;
        // Tick skips this many ticks before the next operation, and the run ends now.
        waitTicks = int(a[0]);
        lastOp = 0;
        break;
    case 5:
        if (take(3))
            prop->Translate(ScriptDistance(a[0]), ScriptDistance(a[1]), ScriptDistance(a[2]));
        break;
    case 6:
        if (take(3)) {
            D3DVECTOR at {};
            prop->GetPosition(&at);
            prop->SetPosition(at.x + ScriptDistance(a[0]), at.y + ScriptDistance(a[1]), at.z + ScriptDistance(a[2]));
        }
        break;
    case 7:
        prop->Translate(-prop->GetWidth() / 2, 0, 0);
        break;
    case 8:
        prop->Translate(prop->GetWidth() / 2, 0, 0);
        break;
    case 9:
        prop->Translate(0, 0, -prop->GetDepth() / 2);
        break;
    case 10:
        prop->Translate(0, 0, prop->GetDepth() / 2);
        break;
    case 11:
        if (!take(4))
            break;
        // The divisor word is read as a signed 32-bit value; for example, n = 4 turns by pi/4.
        if (std::int32_t(a[3]) == 0) {
            running = false; // no angle: stop rather than turn by infinity
            break;
        }
        prop->Rotate(ScriptDistance(a[0]), ScriptDistance(a[1]), ScriptDistance(a[2]),
            std::numbers::pi_v<float> / float(std::int32_t(a[3])));
        break;
    case 12:
        if (take(1)) {
            if (const char* name = ScriptTextOf(a[0]))
                if (rtzyTexture* texture = TheResourcer().textures.Find(name, true))
                    prop->SetTexture(texture);
        }
        // Op 12 ends the run whether or not the texture was found.
        lastOp = 0;
        break;
    case 13:
        if (take(1))
            prop->picture = a[0];
        break;
    case 14:
        break;
    case 15:
        if (take(1))
            if (const char* name = ScriptTextOf(a[0]))
                PlayPropSound(name);
        break;
    default:
        running = false;
        break;
    }
    // A stop on any operation, including a cut-short operand read, makes the answer 0, so Tick's
    // loop ends.
    if (!running)
        lastOp = 0;
    return lastOp;
}
