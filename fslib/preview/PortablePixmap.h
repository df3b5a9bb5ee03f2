#pragma once

#include "fslib/PlatformTypes.h"

// The preview's own reader of binary portable pixmaps ("P6"): the header is read line by line
// (a comment line is allowed before the size) and the pixels are taken from the end of the file.

#include "fslib/preview/LeadToolsLib.h"

// Fills `picture` with a 24-bit blue-green-red picture through the kit: 0 when read, 1 when the
// file is not a pixmap it can read (the picture is then left empty).
int LoadPortablePixmap(LeadToolsLib& kit, const char* path, BITMAPHANDLE* picture);
