#pragma once

// The lines of the panel's notices that name a file and its folder, fitted to the generic
// notice's four lines.

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The width in pixels of a text in the notice's font.
using zoltNoticeTextWidth = std::function<int(std::string_view)>;

// The generic notice (300 pixels wide) draws its lines from 60 pixels in; a few are kept spare.
inline constexpr int kNoticeTextWidth = 232;

// `text` itself when it fits `maxWidth`, else its start and its end around "...", cut between
// whole characters.
std::string ShortenedToFit(std::string_view text, int maxWidth, const zoltNoticeTextWidth& width);

// A new file (its Windows path) that no room shows: its name, why, and its folder as this computer
// names it (as the drive does where it has no host folder), broken after a separator over the
// last two lines.
std::array<std::string, 4> RoomNotShownLines(std::string_view file, const zoltNoticeTextWidth& width);
