#pragma once

// Names of DirectDraw, Direct3D and Retained Mode result codes for the library's log.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The name of a result code; "Unknown Error #<n>" with n the low 16 bits of the code in decimal
// for a code the table lacks. 0 is "DD_OK".
void GetDirectXErrorName(std::int32_t code, std::string& name);

// The table itself, for tests and for the substitutes that want the numeric values by name.
struct DirectXErrorEntry {
    std::uint32_t code;
    std::string_view name;
};
std::span<const DirectXErrorEntry> DirectXErrorTable();
