#pragma once
// Resizing as the rows arrive: a reader hands over its picture's rows top to bottom and only the
// few source rows the next output row needs are kept (as horizontal sums), so a large picture is
// made into a small one without ever being held whole.

#include "platform/imaging/Picture.h"

#include <deque>
#include <vector>

namespace imaging {

class RowResizer {
public:
    // Prepares `out` as a width x height picture made from a source of sourceWidth x sourceHeight:
    // area average when shrinking, bilinear when enlarging, nearest when `smooth` is false. False
    // when memory is short.
    bool Start(int sourceWidth, int sourceHeight, int width, int height, bool smooth, Picture& out);
    // The next source row (sourceWidth pixels, blue-green-red); writes the output rows it completes.
    void Put(const std::uint8_t* row);
    // True once every output row is written.
    bool Done() const { return m_nextOut >= m_height; }

    // Weights of source positions for each output position: a run of positions from `first`
    // with fixed-point weights summing to 1 << 14.
    struct Taps {
        std::vector<int> first;
        std::vector<int> count;
        std::vector<int> offset; // into weights
        std::vector<int> weights;
    };

private:
    void EmitReadyRows();

    Picture* m_out { nullptr };
    int m_sourceWidth { 0 };
    int m_width { 0 };
    int m_height { 0 };
    bool m_copy { false }; // same size: rows are copied
    Taps m_columns;
    Taps m_rows;
    int m_nextIn { 0 };
    int m_nextOut { 0 };
    int m_windowFirst { 0 }; // source row of m_window.front()
    std::deque<std::vector<std::uint32_t>> m_window; // horizontal sums of the source rows still needed
    std::vector<std::vector<std::uint32_t>> m_spare;
};

} // namespace imaging
