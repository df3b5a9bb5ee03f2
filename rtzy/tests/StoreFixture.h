#pragma once

// Builds artwork stores for tests with raw gdbm calls, so the reader is checked against bytes
// that did not come from its own code.

#include "TempFolder.h"

#include "rtzy/ZyRecordFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

std::vector<std::uint8_t> Deflate(std::vector<std::uint8_t> const& payload);
std::vector<std::uint8_t> PlainRecord(std::vector<std::uint8_t> const& payload);
std::vector<std::uint8_t> CompressedRecord(std::vector<std::uint8_t> const& payload);
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, std::vector<std::uint8_t> const& b);
std::vector<std::uint8_t> Bytes(std::string_view text);

// Writes "<base>.zybf" with the given values under the given ids.
void WriteRawStore(std::string const& base, std::map<std::uint32_t, std::vector<std::uint8_t>> const& records);
