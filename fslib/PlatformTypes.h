#pragma once

// The class-library substitute and the kernel substitute each declare the basic Windows types.
// Included first everywhere in this library, this lets them meet: the kernel's declarations come
// first and the class library's FILETIME stands back.

#include "platform/win32/Types.h"

#ifndef TARVIK_FILETIME_DEFINED
#define TARVIK_FILETIME_DEFINED
#endif

#include "platform/core/Types.h"
