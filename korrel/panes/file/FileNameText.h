#pragma once

// How a file's name is put on screen in the file pane: split over the two lines a room element
// has beside its icon (the name is made printable first, ShownName.h).

#include <functional>
#include <string>
#include <string_view>

namespace korrel {

// The width in pixels of a text in the pane font.
using TextWidthFn = std::function<int(std::string_view)>;

// The name laid out for `available` pixels: the name itself when it fits, else two lines joined
// by "\n". The break goes before the name's last dot when that dot lies within the part that
// fits, else at the first character that does not fit; a second line still too wide is cut and
// ends with "..." and the extension. Characters are never split inside their UTF-8 bytes.
std::string SplitFileName(std::string_view name, int available, const TextWidthFn& width);

} // namespace korrel
