#pragma once

// A timed script bound to a mesh element: one operation per step, a step whenever its time has
// passed (so a script without waits advances once per main-loop tick).
//
//   op  operands     effect
//   1                loop end: the count goes down; while it is 0 or more, back to the loop start
//   2   count        loop start (a loop of count n runs its body n + 1 times)
//   3   ms           wait: the next step runs once now + ms has passed
//   4   value        the element's value word (its link)
//   5   name         the texture of that name (loaded when missing) onto the element
//   6   name         the 3D sound of that name, placed at the element, played once
//   0 or above 6     stop

#include "zolt/world/ScriptWord.h"

#include "platform/core/CObject.h"

#include <cstdint>
#include <span>

#include "platform/core/Forward.h"
#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

class zoltScreenScript : public CObject {
public:
    void Attach(zoltPropElement* element, CObject* target);
    void Start(std::span<const zoltScriptWord> script);
    // Nothing unless running; one step once the step time lies strictly in the past.
    void Tick();
    // Runs one operation.
    void Step();

    zoltPropElement* element = nullptr;
    CObject* target = nullptr;
    bool running = false;
    std::span<const zoltScriptWord> start;
    std::size_t position = 0;
    std::size_t loopStart = 0;
    int loopCount = 0;
    std::uint32_t nextStepTime = 0;
    std::uint32_t stepInterval = 0;

private:
    // The next word, or a stop past the end.
    zoltScriptWord Next();
};
