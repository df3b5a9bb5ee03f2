#pragma once

// The clock overlay's text: "Tue, Dec 15, 2026 : 2:05 PM" (the hour without a leading zero).

#include <string>

#include "platform/win32/Types.h"

std::string ClockText(const SYSTEMTIME& local);
