#pragma once

// The basic Windows types of the kernel substitute (which stand on the class library's own),
// included first everywhere in this library.

#include "platform/win32/Types.h"
