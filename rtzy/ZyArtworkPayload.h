#pragma once

// Turns artwork files into store payloads: a BMP file loses its file header and becomes a packed
// DIB (header, colour table, pixels); a PNG file becomes a 24-bit bottom-up BI_RGB packed DIB
// (alpha is dropped: the programs use colour keys); a WAV file is kept whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ArtworkKind { Bitmap,
    Png,
    Wave };

// The kind of a file by its extension (case-insensitive), or nothing for other files.
std::optional<ArtworkKind> ArtworkKindOf(std::string_view fileName);

// The record name a file is stored under: the name cut at its first "." and lower-cased
// ("Wall1.BMP" -> "wall1").
std::string ArtworkRecordName(std::string_view fileName);

// The payload, or nothing with error set when the file is not a well-formed file of its kind.
std::optional<std::vector<std::uint8_t>> ArtworkPayload(
    ArtworkKind kind, std::span<const std::uint8_t> file, std::string& error);

std::optional<std::vector<std::uint8_t>> PackedDibFromBmp(std::span<const std::uint8_t> file, std::string& error);
std::optional<std::vector<std::uint8_t>> PackedDibFromPng(std::span<const std::uint8_t> file, std::string& error);
std::optional<std::vector<std::uint8_t>> WaveImage(std::span<const std::uint8_t> file, std::string& error);
