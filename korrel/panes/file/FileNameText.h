#pragma once

// How a file's name is put on screen in the file pane: made printable, and split over the two
// lines a room element has beside its icon.

#include <functional>
#include <string>
#include <string_view>

namespace korrel {

// The width in pixels of a text in the pane font.
using TextWidthFn = std::function<int(std::string_view)>;

// The name as it can be shown: bytes that are no UTF-8 become "\xNN" escapes, and the stand-ins
// the drive table uses for characters a Windows name cannot hold (a host name's backslash, colon,
// quote...) show those characters, a control character escaped. Only the shown text changes; the
// element keeps its name.
std::string PrintableFileName(std::string_view name);

// The name laid out for `available` pixels: the name itself when it fits, else two lines joined
// by "\n". The break goes before the name's last dot when that dot lies within the part that
// fits, else at the first character that does not fit; a second line still too wide is cut and
// ends with "..." and the extension. Characters are never split inside their UTF-8 bytes.
std::string SplitFileName(std::string_view name, int available, const TextWidthFn& width);

} // namespace korrel
