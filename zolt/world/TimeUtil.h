#pragma once

// Millisecond times wrap at 2^32; they are compared by their unsigned difference, which holds
// across the wrap for times less than 24 days apart.

#include "platform/win32/Types.h"

#include <cstdint>

namespace zolt {

// Whether `now` has reached `when`.
constexpr bool TimeReached(DWORD now, DWORD when)
{
    return std::int32_t(now - when) >= 0;
}

} // namespace zolt
