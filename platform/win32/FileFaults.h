#pragma once

#include "platform/win32/Files.h"

namespace win32 {

// Counts one call of the operation; true (with the errno to report) when an
// injected fault is due on this call.
bool TakeFileFault(FileOperation operation, int& hostErrno);
// True (with the errno to report) when listings of the host folder are made to fail.
bool ListingFault(const std::string& hostFolder, int& hostErrno);

}
