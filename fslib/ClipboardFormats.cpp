#include "fslib/PlatformTypes.h"
