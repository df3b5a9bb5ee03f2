#pragma once
// The file readers. Each takes the whole file, checks the claimed size against the kit's limits
// and every size against the bytes given before it allocates, and fills a 24-bit picture or
// answers a negative result code. `fitWidth`/`fitHeight` (0: none) let a reader decode straight
// into the fitted size (PNG, TIFF) or at a reduced scale that still covers it (JPEG); such a picture
// records the size stored in the file.

#include "platform/imaging/Picture.h"

#include <cstdio>

namespace imaging {

using Bytes = std::span<const std::uint8_t>;

int DecodeBmp(Bytes file, Picture& out); // "BM" files
int DecodePackedDibFile(Bytes file, Picture& out); // a packed DIB stored as a file (.dib without "BM")
int DecodePng(Bytes file, Picture& out, int fitWidth, int fitHeight);
// A PNG read from an open file of `size` bytes as it is decoded, so its bytes are never held.
int DecodePngFile(std::FILE* file, std::uint64_t size, Picture& out, int fitWidth, int fitHeight);
int DecodeJpeg(Bytes file, Picture& out, int fitWidth, int fitHeight);
int DecodeGif(Bytes file, Picture& out);
int DecodeTiff(Bytes file, Picture& out, int fitWidth, int fitHeight);
int DecodePcx(Bytes file, Picture& out);
int DecodeTga(Bytes file, Picture& out);
int DecodePpm(Bytes file, Picture& out);

// The format of a file from its first bytes (and, for TGA, which has no signature, its name).
int DetectFormat(Bytes file, std::string_view name);
// Decodes whatever DetectFormat recognised.
int DecodeAny(Bytes file, std::string_view name, Picture& out, int fitWidth, int fitHeight);

} // namespace imaging
