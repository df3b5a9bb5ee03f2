#pragma once
// The corridor drawn by Mesa's llvmpipe through OSMesa into a 5:6:5 buffer with a 16-bit depth
// buffer: fixed-function lighting per vertex, bilinear textures, one raster thread (the benchmark
// sets LP_NUM_THREADS=0 before the first context is made).

#include <cstdint>
#include <memory>
#include <vector>

class LlvmpipeCorridor {
public:
    LlvmpipeCorridor(int width, int height);
    ~LlvmpipeCorridor();
    bool Ok() const { return ok_; }
    // Clears and draws one frame, and waits until it is in the buffer.
    void Draw();
    const std::vector<std::uint16_t>& Pixels() const { return pixels_; }

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::vector<std::uint16_t> pixels_;
    bool ok_ = false;
};
