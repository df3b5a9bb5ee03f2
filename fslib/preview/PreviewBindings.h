#pragma once

#include "fslib/PlatformTypes.h"

// The program-wide imaging kit binding and viewer host, made at first use and gone at exit.

#include "fslib/preview/LeadToolsLib.h"
#include "fslib/preview/QuickViewHost.h"

LeadToolsLib& ImagingKit();
QuickViewHost& ViewerHost();
