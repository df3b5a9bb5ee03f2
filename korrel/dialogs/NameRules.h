#pragma once

// What a name typed for a new or renamed item must be: one plain name of the folder it goes
// into, never a path, never the folder itself or its parent.

#include <string_view>

namespace korrel {

// The message that says why the name cannot be used; null when it can.
const char* PlainNameProblem(std::string_view name);

// True when the name holds one of the characters the explorer's own callers refuse with their
// messages (: \ / * ? ;).
bool HasCallerRefusedCharacter(std::string_view name);

} // namespace korrel
