#pragma once

#include "fslib/PlatformTypes.h"

// The binding to the imaging kit. So far it answers which names the kit is asked to load; the
// kit's calls join it with the previews.

#include "platform/core/CString.h"

class LeadToolsLib {
public:
    // True when the part of the name from its last "." is one of the kit's picture types, spelt
    // exactly so: ".JPG" is not loaded through the kit.
    BOOL CanLoad(const CString& path) const;
};
