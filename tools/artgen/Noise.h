#pragma once

// Deterministic value noise for the painters. Every lattice wraps with its period, so a texture
// painted over one period repeats without a seam.

#include <cstdint>

namespace artgen {

// A well-mixed 32-bit hash of three numbers.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// 0..1 from the hash.
float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

// Smooth noise in 0..1 at (x, y) in lattice cells; the lattice repeats every period cells.
float ValueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);
// A fractal sum of octaves (each twice the frequency, half the weight), normalised to 0..1.
// (u, v) run 0..1 over one repeat; cells is the first octave's lattice size.
float Fbm(float u, float v, int cells, int octaves, std::uint32_t seed);
// The same with different lattice sizes across and down (for stretched grains).
float FbmXY(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed);

}
