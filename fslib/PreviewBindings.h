#pragma once

#include "fslib/PlatformTypes.h"

// The program-wide imaging kit binding and viewer host, made at first use and gone at exit.

#include "fslib/LeadToolsLib.h"
#include "fslib/QuickViewHost.h"

LeadToolsLib& ImagingKit();
QuickViewHost& ViewerHost();
