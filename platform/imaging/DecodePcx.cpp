// PCX: run-length rows of 1, 4 or 8 bits in one to four planes (two-colour, 16-colour EGA,
// 256-colour with the palette at the end, and 24-bit as three 8-bit planes).

#include "platform/imaging/ByteReader.h"
#include "platform/imaging/Decoders.h"

namespace imaging {

int DecodePcx(Bytes file, Picture& out)
{
    // The 128-byte header must be present, and byte 2 must be 1, the run-length encoding.
    if (file.size() < 128 || file[0] != 0x0A || file[2] != 1)
        return IMG_ERROR_CORRUPT;
    // The reader is limited to the header, and the file holds at least 128 bytes, so these reads
    // stay in range and their results are not checked.
    ByteReader header(file.first(128));
    header.Skip(3);
    const int bits = header.U8();
    // The bounds are inclusive: xMin 0 and xMax 639 give a width of 640.
    const int xMin = header.U16(), yMin = header.U16(), xMax = header.U16(), yMax = header.U16();
    header.Seek(65);
    const int planes = header.U8();
    const std::size_t planeBytes = header.U16();
    if (xMax < xMin || yMax < yMin)
        return IMG_ERROR_CORRUPT;
    const int width = xMax - xMin + 1, height = yMax - yMin + 1;
    const bool supported = (bits == 1 && (planes == 1 || planes == 4)) || (bits == 4 && planes == 1)
        || (bits == 8 && (planes == 1 || planes == 3));
    if (!supported)
        return IMG_ERROR_CORRUPT;
    // Each plane's line must hold a whole row of pixels; 640 pixels at 1 bit need at least 80
    // bytes.
    if (planeBytes < (static_cast<std::size_t>(width) * bits + 7) / 8)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size;

    // Expand the runs of every row; a run may carry on into the next row.
    const std::size_t lineBytes = planeBytes * static_cast<std::size_t>(planes);
    std::vector<std::uint8_t> line(lineBytes);
    ByteReader data(file.subspan(128));
    // Two bytes of runs give at most 63 bytes of rows.
    if (lineBytes * static_cast<std::size_t>(height) / 32 > file.size())
        return IMG_ERROR_CORRUPT;
    if (!Allocate(out, width, height))
        return IMG_ERROR_NO_MEMORY;
    std::uint8_t runValue = 0;
    std::size_t runLeft = 0;

    // The 256-colour palette sits in the last 769 bytes, after a 12 marker.
    std::span<const std::uint8_t> palette256;
    if (bits == 8 && planes == 1) {
        // The run reader is cut short of the palette, so the marker and colours are never expanded
        // as runs.
        if (file.size() < 128 + 769 || file[file.size() - 769] != 0x0C)
            return IMG_ERROR_CORRUPT;
        palette256 = file.subspan(file.size() - 768);
        data = ByteReader(file.subspan(128, file.size() - 128 - 769));
    }
    // The 16-colour palette is the 48 header bytes from offset 16, as red, green, blue triples.
    const std::uint8_t* ega = file.data() + 16;

    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < lineBytes; ++i) {
            if (runLeft == 0) {
                const std::uint8_t b = data.U8();
                // When the top two bits are set, the low six bits are a count and the next byte is
                // the value: 0xC3 0x7F gives three bytes of 0x7F. Any other byte stands for itself
                // once.
                if ((b & 0xC0) == 0xC0) {
                    runLeft = b & 0x3F;
                    runValue = data.U8();
                } else {
                    runLeft = 1;
                    runValue = b;
                }
                // Tested after both reads because a failed U8 answers 0, which would otherwise
                // look like a real byte.
                if (data.Overrun())
                    return IMG_ERROR_CORRUPT;
                if (runLeft == 0) {
                    // When i is 0, this wraps around and the loop's increment brings it back to 0,
                    // so the same byte is filled again.
                    --i; // an empty run adds nothing
                    continue;
                }
            }
            line[i] = runValue;
            --runLeft;
        }
        std::uint8_t* o = out.Row(y);
        for (int x = 0; x < width; ++x, o += 3) {
            if (planes == 3) {
                // Each line holds the red, green and blue planes in turn, and the picture is
                // stored blue first.
                o[0] = line[2 * planeBytes + x];
                o[1] = line[planeBytes + x];
                o[2] = line[x];
                continue;
            }
            unsigned index = 0;
            const std::uint8_t* colour = nullptr;
            if (bits == 8) {
                colour = palette256.data() + 3 * line[x];
            } else if (bits == 4) {
                // Two pixels share a byte, and the even x is in the high nibble.
                index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15;
                colour = ega + 3 * index;
            } else {
                for (int p = 0; p < planes; ++p)
                    index |= ((line[p * planeBytes + x / 8] >> (7 - x % 8)) & 1u) << p;
                if (planes == 1) {
                    const std::uint8_t v = index ? 255 : 0;
                    o[0] = o[1] = o[2] = v;
                    continue;
                }
                colour = ega + 3 * index;
            }
            o[0] = colour[2];
            o[1] = colour[1];
            o[2] = colour[0];
        }
    }
    out.format = FILE_FORMAT_PCX;
    // For example, 8 bits in 3 planes give 24.
    out.sourceBits = bits * planes;
    return IMG_SUCCESS;
}

} // namespace imaging
