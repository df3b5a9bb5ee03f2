#pragma once

// The program's bitmap resources that the world kit loads (the no-preview picture and the two
// name boards), entered into the resource tables from the files the artwork generator writes
// beside the program: "<folder>/res/bitmap_<id>.bmp".

#include <string_view>

void zoltAddWorldResources(std::string_view programHostFolder);
