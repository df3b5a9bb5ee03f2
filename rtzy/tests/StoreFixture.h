#pragma once

// Builds artwork stores for tests with raw gdbm calls, so the reader is checked against bytes
// that did not come from its own code.

#include "TempFolder.h"

#include "rtzy/store/ZyRecordFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& payload);
std::vector<std::uint8_t> PlainRecord(const std::vector<std::uint8_t>& payload);
std::vector<std::uint8_t> CompressedRecord(const std::vector<std::uint8_t>& payload);
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b);
std::vector<std::uint8_t> Bytes(std::string_view text);

// Writes "<base>.zybf" with the given values under the given ids.
void WriteRawStore(const std::string& base, const std::map<std::uint32_t, std::vector<std::uint8_t>>& records);
