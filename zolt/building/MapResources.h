#pragma once

// The program's bitmaps and icons the map views draw with (the paper, the hotel front's storeys,
// the folder tree's pictures and boxes, the special drives' icons), entered into the resource
// tables from the files the artwork generator writes beside the program:
// "<folder>/res/bitmap_<id>.bmp" and "<folder>/res/icon_<id>.ico".

#include <string_view>

void zoltAddMapResources(std::string_view programHostFolder);
