#pragma once

// How the corridor view letters a file's name in a column: one line when it fits, else two,
// the first broken before the extension's dot where it can be, the second shortened to "..."
// and the extension when the rest is still too wide.

#include <functional>
#include <string>
#include <string_view>

// The width in pixels of a text in the font the label is drawn in.
using zoltTextWidth = std::function<int(std::string_view)>;

// The label for `name` in a column `maxWidth` pixels wide: the name itself, or two lines joined
// by "\r\n". Names are cut between whole characters (UTF-8), never inside one.
std::string zoltFitLabel(std::string_view name, int maxWidth, const zoltTextWidth& width);
