#pragma once
// All collection classes.

#include "platform/core/CArray.h"
#include "platform/core/CList.h"
#include "platform/core/CMap.h"
