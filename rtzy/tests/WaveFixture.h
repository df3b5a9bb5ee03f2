#pragma once

// RIFF WAVE images for the tests, built chunk by chunk.

#include <cstdint>
#include <string>
#include <vector>

struct WaveChunk {
    std::string tag;
    std::vector<std::uint8_t> body;
    std::uint32_t declaredSize { 0xFFFFFFFF }; // the body's size unless set
};

std::vector<std::uint8_t> RiffImage(const std::vector<WaveChunk>& chunks, std::uint32_t riffSizeAdjust = 0);
// A PCM "fmt " body of 16 bytes (or cut to the given length).
std::vector<std::uint8_t> PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
    std::size_t length = 16);
// A whole 16-bit mono PCM image of the given number of data bytes.
std::vector<std::uint8_t> PcmWave(std::uint32_t rate, std::size_t dataBytes, std::uint8_t fill = 0x40);
