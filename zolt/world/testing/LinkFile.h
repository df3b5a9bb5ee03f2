#pragma once

// Shortcut files for the tests that show or open them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zolt::test {

// A ".lnk" file whose link information names a local path (the documented binary layout).
std::vector<std::uint8_t> LinkFileTo(std::string_view target);

} // namespace zolt::test
