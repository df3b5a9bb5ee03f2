#pragma once

#include "fslib/PlatformTypes.h"
