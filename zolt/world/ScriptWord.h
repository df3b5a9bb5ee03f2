#pragma once

// The words of the animation scripts (prop, screen and sprite scripts): an operation followed by
// its operands, in a static array. Names are pointers to texts held in the array, so a word is
// as wide as a pointer; numbers keep their 32-bit meaning.

#include <cstdint>

using zoltScriptWord = std::intptr_t;

// A text as a script operand.
inline zoltScriptWord ScriptText(const char* text)
{
    return reinterpret_cast<zoltScriptWord>(text);
}

// The text a name operand points to (null for a word of 0).
inline const char* ScriptTextOf(zoltScriptWord word)
{
    return reinterpret_cast<const char*>(word);
}
