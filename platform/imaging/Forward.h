#pragma once

// The imaging kit's types by name, for headers that only pass them around.

struct BITMAPHANDLE;
struct FILEINFO;

namespace imaging {
class ByteReader;
class RowResizer;
struct Dimensions;
struct Picture;
struct PixelStore;
}
