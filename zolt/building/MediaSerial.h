#pragma once

// The one volume serial number the maps remember for removable and CD-ROM drives: a map that
// picks such a drive compares the disc's serial with it and has the drive's contents read again
// when the disc has changed.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"

// The last serial seen, program-wide; 0 before any.
DWORD& zoltLastMediaSerial();
// For a drive on removable media: a serial other than the last one seen is remembered and the
// drive re-reads its contents ('UpdC'); true when it did. Fixed drives are left alone.
bool zoltCheckMediaChange(CFileElement* drive);
