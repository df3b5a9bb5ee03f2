/*
 * Deterministic, tileable value noise built in layers. Hash scrambles a lattice coordinate pair
 * with a seed, and HashUnit scales that to 0..1. ValueNoise blends the four surrounding lattice
 * values with a smoothstep weight over a wrapping lattice, and FbmXY sums several ValueNoise
 * octaves. Nothing is stored between calls, so the same arguments give the same value.
 */
#include "tools/artgen/Noise.h"

#include <cmath>

namespace artgen {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    // The top 24 bits fit a float's mantissa exactly, giving 0 up to 1 - 2^-24, never 1.
    return float(Hash(a, b, seed) >> 8) / float(1u << 24);
}

namespace {

int Wrap(int i, int period)
{
    // % keeps the dividend's sign, so Wrap(-1, 8) first gives -1, then 7.
    i %= period;
    return i < 0 ? i + period : i;
}

float Smooth(float t)
{
    return t * t * (3 - 2 * t);
}

}

float ValueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = int(fx);
    const int y0 = int(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    auto at = [&](int i, int j) {
        return HashUnit(std::uint32_t(Wrap(i, periodX)), std::uint32_t(Wrap(j, periodY)), seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

float FbmXY(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed)
{
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell counts, so u and v over 0..1 still cover whole periods and
        // the sum tiles; the seed moves by 101 per octave.
        sum += weight * ValueNoise(u * float(cellsX), v * float(cellsY), cellsX, cellsY, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5f;
        cellsX *= 2;
        cellsY *= 2;
    }
    return sum / total;
}

float Fbm(float u, float v, int cells, int octaves, std::uint32_t seed)
{
    return FbmXY(u, v, cells, cells, octaves, seed);
}

}
