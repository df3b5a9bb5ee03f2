#pragma once

// The prop-script interpreter. A script is an array of words: an operation and its operands,
// distances in thousandths of a world unit. The owner ticks the runner every main-loop tick; a
// tick runs operations until one ends the tick's run. A counted loop of count n runs its body
// n + 1 times.
//
//   0            end this tick's run
//   1 n          loop start: count n, body from the next word
//   2            loop end: back to the body while the count was above 0; count - 1; ends the run
//   3            stop
//   4 n          skip the next n ticks; ends the run
//   5 x y z      translate in the prop's own coordinates
//   6 x y z      move the position in the parent's coordinates
//   7 / 8        translate by minus / plus half the prop's width along x
//   9 / 10       translate by minus / plus half its depth along z
//   11 x y z n   rotate about (x, y, z) by pi / n (n = 0 stops the script)
//   12 name      texture from the resources' list; ends the run
//   13 v         the prop's value word = v
//   14           nothing
//   15 name      play the sound once, restarted, no owner, data word 178
//   other        stop
//
// A script that runs out of words, or whose last operation lacks its operands, stops.

#include "zolt/world/ScriptWord.h"

#include "platform/core/CObject.h"

#include <span>

#include "zolt/world/Forward.h"

class zoltPropScript : public CObject {
public:
    zoltPropScript() = default;

    void Attach(zoltProp* moved) { prop = moved; }
    void Start(std::span<const zoltScriptWord> script);
    void Tick();
    // Runs one operation; its number, or 0 when this tick's run ends.
    int ProcessScript();

    zoltProp* prop = nullptr;
    const zoltScriptWord* start = nullptr;
    const zoltScriptWord* position = nullptr;
    const zoltScriptWord* loopStart = nullptr;
    int lastOp = 3;
    int loopCount = 0;
    int waitTicks = 0;
    bool running = false;

private:
    // Takes the next operand; false (and the script stops) past the end.
    bool Operand(zoltScriptWord& word);

    const zoltScriptWord* m_end = nullptr;
};

// Distance words are thousandths of a unit.
inline float ScriptDistance(zoltScriptWord word)
{
    return float(std::int32_t(word)) / 1000.0f;
}
