// Bitmaps in memory: creating, copying, rows, depth changes and resizing of kit handles.

#include "platform/imaging/Picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {

// Returns IMG_ERROR_CORRUPT for a zero or negative dimension; otherwise gdi::PictureSizeAllowed
// decides between IMG_SUCCESS and IMG_ERROR_TOO_LARGE. Callers that take sizes from their own
// arguments turn CORRUPT into IMG_ERROR_INVALID_PARAMETER.
int CheckSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return IMG_ERROR_CORRUPT;
    return gdi::PictureSizeAllowed(width, height) ? IMG_SUCCESS : IMG_ERROR_TOO_LARGE;
}

// Sizes the buffer to three zeroed bytes per pixel. The product is formed in size_t, so 30000 by
// 30000 (2.7 billion bytes) does not wrap as int would. On allocation failure it returns false and
// leaves width and height as they were.
bool Allocate(Picture& picture, int width, int height)
{
    try {
        picture.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    picture.width = width;
    picture.height = height;
    return true;
}

// A picture already inside the box is kept. Otherwise one scale, the smaller of the two ratios,
// keeps the aspect: 400 by 200 in a 100 by 100 box gives min(0.25, 0.5) = 0.25 and so 100 by 50.
// Rounding adds 0.5, and the clamp keeps each side between 1 and the box.
Dimensions FitWithin(int width, int height, int boxWidth, int boxHeight)
{
    if (width <= boxWidth && height <= boxHeight)
        return { width, height };
    const double scale = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    return { std::clamp(static_cast<int>(width * scale + 0.5), 1, boxWidth),
        std::clamp(static_cast<int>(height * scale + 0.5), 1, boxHeight) };
}

// Rows are padded to a multiple of 4 bytes. For example, 13 pixels at 1 bit give (13 + 31) / 32 *
// 4 = 4 bytes, and 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16 bytes rather than 15.
std::size_t BytesPerLine(int width, int bitsPerPixel)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

bool IsSupportedDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

int AllocateHandle(BITMAPHANDLE& bitmap, int width, int height, int bitsPerPixel, int order)
{
    return AllocateHandle(bitmap, width, height, bitsPerPixel, order, nullptr);
}

// Overwrites bitmap only on success, so a failing call leaves the caller's handle as it was. When
// bits holds exactly stride times height bytes it is moved into the store; any other size leaves
// it with the caller and a zeroed buffer is made instead. Depths of 8 or fewer get a black palette
// of 2^bits entries (256 at 8 bits) and colors set to that count; deeper formats get an empty
// palette and colors 0.
int AllocateHandle(BITMAPHANDLE& bitmap, int width, int height, int bitsPerPixel, int order, std::vector<std::uint8_t>* bits)
{
    if (!IsSupportedDepth(bitsPerPixel) || (order != ORDER_RGB && order != ORDER_BGR))
        return IMG_ERROR_INVALID_PARAMETER;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size == IMG_ERROR_CORRUPT ? IMG_ERROR_INVALID_PARAMETER : size;
    // The handle keeps this pointer, and L_FreeBitmap deletes it.
    auto store = new (std::nothrow) PixelStore;
    if (!store)
        return IMG_ERROR_NO_MEMORY;
    const std::size_t stride = BytesPerLine(width, bitsPerPixel);
    try {
        if (bits && bits->size() == stride * static_cast<std::size_t>(height))
            store->bits = std::move(*bits);
        else
            store->bits.assign(stride * static_cast<std::size_t>(height), 0);
        if (bitsPerPixel <= 8)
            store->palette.assign(std::size_t { 1 } << bitsPerPixel, RGBQUAD { 0, 0, 0, 0 });
    } catch (const std::bad_alloc&) {
        delete store;
        return IMG_ERROR_NO_MEMORY;
    }
    bitmap = BITMAPHANDLE {};
    bitmap.structSize = sizeof(BITMAPHANDLE);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.bytesPerLine = static_cast<std::int32_t>(stride);
    bitmap.order = order;
    bitmap.colors = static_cast<std::int32_t>(store->palette.size());
    bitmap.store = store;
    return IMG_SUCCESS;
}

// Expands any supported depth into a blue-green-red Picture of three bytes per pixel. It returns
// an empty picture when there is no store or the buffer cannot be allocated, which callers treat
// as running out of memory.
Picture ToPicture(const BITMAPHANDLE& bitmap)
{
    Picture out;
    if (!bitmap.store || !Allocate(out, bitmap.width, bitmap.height))
        return out;
    const auto& store = *bitmap.store;
    const bool rgb = bitmap.order == ORDER_RGB;
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* in = store.bits.data() + static_cast<std::size_t>(y) * bitmap.bytesPerLine;
        std::uint8_t* o = out.Row(y);
        for (int x = 0; x < bitmap.width; ++x, o += 3) {
            switch (bitmap.bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                // Indexed rows pack the first pixel into the high bits. At 4 bits x = 0 uses shift
                // 4 and x = 1 shift 0; at 1 bit x = 0 uses shift 7. An index beyond the palette
                // reads as black.
                const int bits = bitmap.bitsPerPixel;
                const int perByte = 8 / bits;
                const int shift = (perByte - 1 - x % perByte) * bits;
                const unsigned index = (in[x / perByte] >> shift) & ((1u << bits) - 1);
                const RGBQUAD c = index < store.palette.size() ? store.palette[index] : RGBQUAD { 0, 0, 0, 0 };
                o[0] = c.rgbBlue;
                o[1] = c.rgbGreen;
                o[2] = c.rgbRed;
                break;
            }
            case 16: {
                // A 16-bit pixel is read low byte first as 5:5:5 with the top bit ignored. Each
                // 5-bit field is widened by repeating its top bits, so 31 becomes (31 << 3) | (31
                // >> 2) = 255 and 0 stays 0.
                const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                o[0] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
                o[1] = static_cast<std::uint8_t>((g << 3) | (g >> 2));
                o[2] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
                break;
            }
            default: {
                // 24- and 32-bit pixels step 3 or 4 bytes. In red-green-blue order bytes 0 and 2
                // are swapped into the picture's blue-first layout, and a 32-bit pixel's fourth
                // byte is not read.
                const std::uint8_t* p = in + static_cast<std::size_t>(x) * (bitmap.bitsPerPixel / 8);
                o[0] = rgb ? p[2] : p[0];
                o[1] = p[1];
                o[2] = rgb ? p[0] : p[2];
                break;
            }
            }
        }
    }
    return out;
}

int FromPicture(BITMAPHANDLE& bitmap, Picture&& picture, int bitsPerPixel, int order, std::uint32_t colorFlags,
    std::span<const RGBQUAD> userPalette)
{
    // A 24-bit blue-green-red picture whose rows need no padding becomes the store as it is, so
    // a large picture is not held twice.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // The widths agree only when width is a multiple of 4; for example, 4 pixels take 12 bytes
    // either way, while 5 take 15 against a 16-byte stride. On this path the caller should not
    // rely on picture.bgr afterwards. Any other depth, order or width goes through the copying
    // overload.
    if ((bitsPerPixel == 0 || bitsPerPixel == 24) && order == ORDER_BGR && BytesPerLine(picture.width, 24) == rowBytes
        && picture.bgr.size() == rowBytes * static_cast<std::size_t>(picture.height))
        return AllocateHandle(bitmap, picture.width, picture.height, 24, order, &picture.bgr);
    return FromPicture(bitmap, static_cast<const Picture&>(picture), bitsPerPixel, order, colorFlags, userPalette);
}

// Builds into a local handle and assigns bitmap only at the end, so a failure leaves the caller's
// handle untouched; a depth of 0 means 24. Depths of 8 or fewer go through Reduce, whose palette
// is copied into the store and whose entry count becomes colors, possibly fewer than the 2^bits
// slots. Deeper depths are written straight from the picture's bytes.
int FromPicture(BITMAPHANDLE& bitmap, const Picture& picture, int bitsPerPixel, int order, std::uint32_t colorFlags,
    std::span<const RGBQUAD> userPalette)
{
    if (bitsPerPixel == 0)
        bitsPerPixel = 24;
    BITMAPHANDLE made {};
    if (const int result = AllocateHandle(made, picture.width, picture.height, bitsPerPixel, order);
        result != IMG_SUCCESS)
        return result;
    auto& store = *made.store;
    if (bitsPerPixel <= 8) {
        Indexed indexed = Reduce(picture, bitsPerPixel, colorFlags, userPalette);
        std::copy(indexed.palette.begin(), indexed.palette.end(), store.palette.begin());
        made.colors = static_cast<std::int32_t>(indexed.palette.size());
        const int perByte = 8 / bitsPerPixel;
        for (int y = 0; y < picture.height; ++y) {
            std::uint8_t* row = store.bits.data() + static_cast<std::size_t>(y) * made.bytesPerLine;
            const std::uint8_t* idx = indexed.indices.data() + static_cast<std::size_t>(y) * picture.width;
            for (int x = 0; x < picture.width; ++x) {
                const int shift = (perByte - 1 - x % perByte) * bitsPerPixel;
                // OR-ing into the row works because AllocateHandle zeroed it. The shifts mirror
                // ToPicture's unpacking, with the first pixel in the high bits.
                row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (idx[x] << shift));
            }
        }
    } else {
        const bool rgb = order == ORDER_RGB;
        for (int y = 0; y < picture.height; ++y) {
            std::uint8_t* row = store.bits.data() + static_cast<std::size_t>(y) * made.bytesPerLine;
            const std::uint8_t* in = picture.Row(y);
            for (int x = 0; x < picture.width; ++x, in += 3) {
                if (bitsPerPixel == 16) {
                    // Each channel keeps its top 5 bits, with red in bits 10 to 14. Pure red 255
                    // gives 31 << 10 = 0x7C00, stored low byte first, which ToPicture decodes back
                    // to 255.
                    const unsigned v = ((in[2] >> 3) << 10) | ((in[1] >> 3) << 5) | (in[0] >> 3);
                    row[2 * x] = static_cast<std::uint8_t>(v);
                    row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                } else {
                    std::uint8_t* p = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                    // The fourth byte of a 32-bit pixel keeps the zero that AllocateHandle wrote.
                    p[0] = rgb ? in[2] : in[0];
                    p[1] = in[1];
                    p[2] = rgb ? in[0] : in[2];
                }
            }
        }
    }
    bitmap = made;
    return IMG_SUCCESS;
}

} // namespace imaging

using namespace imaging;

// Fills only the header fields and leaves store null. Row, copy, resize and colour-depth calls
// that read this handle then return IMG_ERROR_NO_BITMAP.
int L_InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel)
{
    if (!bitmap)
        return IMG_ERROR_INVALID_PARAMETER;
    *bitmap = BITMAPHANDLE {};
    bitmap->structSize = sizeof(BITMAPHANDLE);
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->order = ORDER_BGR;
    return IMG_SUCCESS;
}

int L_CreateBitmap(BITMAPHANDLE* bitmap, int memoryType, int width, int height, int bitsPerPixel, int order,
    const RGBQUAD* palette, int viewPerspective)
{
    if (!bitmap)
        return IMG_ERROR_INVALID_PARAMETER;
    const int result = AllocateHandle(*bitmap, width, height, bitsPerPixel, order);
    if (result == IMG_SUCCESS && palette)
        std::copy_n(palette, bitmap->store->palette.size(), bitmap->store->palette.begin());
    return result;
}

// Deletes the pixel store and nulls the pointer, so a second call deletes a null pointer, which
// does nothing. Width, height and depth fields stay as they were.
void L_FreeBitmap(BITMAPHANDLE* bitmap)
{
    if (!bitmap)
        return;
    delete bitmap->store;
    bitmap->store = nullptr;
    bitmap->accessCount = 0;
}

// Copies every header field, then points the destination at a newly allocated store assigned from
// the source's, with the access count reset to 0. On failure the destination is not touched.
int L_CopyBitmap(BITMAPHANDLE* destination, const BITMAPHANDLE* source)
{
    if (!destination || !source)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!source->store)
        return IMG_ERROR_NO_BITMAP;
    auto store = new (std::nothrow) PixelStore;
    if (!store)
        return IMG_ERROR_NO_MEMORY;
    try {
        *store = *source->store;
    } catch (const std::bad_alloc&) {
        delete store;
        return IMG_ERROR_NO_MEMORY;
    }
    *destination = *source;
    destination->accessCount = 0;
    destination->store = store;
    return IMG_SUCCESS;
}

// A counter of nested accesses. L_ReleaseBitmap stops at zero, so extra releases never make it
// negative.
void L_AccessBitmap(BITMAPHANDLE* bitmap)
{
    if (bitmap)
        ++bitmap->accessCount;
}

void L_ReleaseBitmap(BITMAPHANDLE* bitmap)
{
    if (bitmap && bitmap->accessCount > 0)
        --bitmap->accessCount;
}

// Copies raw stored bytes for one row, padding included. At most bytesPerLine bytes are copied and
// that count is returned, so a shorter buffer fills only the start of the row. The row must lie in
// 0 to height - 1.
int L_PutBitmapRow(BITMAPHANDLE* bitmap, const std::uint8_t* data, int row, std::uint32_t bytes)
{
    if (!bitmap || !data)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!bitmap->store)
        return IMG_ERROR_NO_BITMAP;
    if (row < 0 || row >= bitmap->height)
        return IMG_ERROR_INVALID_PARAMETER;
    const std::uint32_t count = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(bitmap->bytesPerLine));
    std::memcpy(bitmap->store->bits.data() + static_cast<std::size_t>(row) * bitmap->bytesPerLine, data, count);
    return static_cast<int>(count);
}

// Reads one row the same way L_PutBitmapRow writes it, with the same bounds and return value.
int L_GetBitmapRow(const BITMAPHANDLE* bitmap, std::uint8_t* data, int row, std::uint32_t bytes)
{
    if (!bitmap || !data)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!bitmap->store)
        return IMG_ERROR_NO_BITMAP;
    if (row < 0 || row >= bitmap->height)
        return IMG_ERROR_INVALID_PARAMETER;
    const std::uint32_t count = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(bitmap->bytesPerLine));
    std::memcpy(data, bitmap->store->bits.data() + static_cast<std::size_t>(row) * bitmap->bytesPerLine, count);
    return static_cast<int>(count);
}

// Goes through a blue-green-red Picture: the bitmap is expanded, resized and converted back at its
// own depth and order. Indexed bitmaps reuse their old palette as a user palette without
// dithering, so each resized pixel maps to one of the existing entries. The handle is replaced
// only once the new one is built, so on any failure the original remains.
int L_SizeBitmap(BITMAPHANDLE* bitmap, int width, int height, std::uint32_t flags)
{
    if (!bitmap)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!bitmap->store)
        return IMG_ERROR_NO_BITMAP;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size == IMG_ERROR_CORRUPT ? IMG_ERROR_INVALID_PARAMETER : size;
    Picture picture = ToPicture(*bitmap);
    if (picture.bgr.empty())
        return IMG_ERROR_NO_MEMORY;
    // Indexed pictures keep their palette: resampling would make colours it does not hold.
    const bool indexed = bitmap->bitsPerPixel <= 8;
    Picture sized = Resize(picture, width, height, (flags & SIZE_RESAMPLE) != 0 && !indexed);
    if (sized.bgr.empty())
        return IMG_ERROR_NO_MEMORY;
    const std::vector<RGBQUAD> palette = bitmap->store->palette;
    BITMAPHANDLE made {};
    const int result = FromPicture(made, sized, bitmap->bitsPerPixel, bitmap->order,
        indexed ? (COLORRES_USER_PALETTE | COLORRES_NO_DITHERING) : 0, palette);
    if (result != IMG_SUCCESS)
        return result;
    // The old store is deleted before the handle is overwritten, since the new handle does not
    // refer to it.
    L_FreeBitmap(bitmap);
    *bitmap = made;
    return IMG_SUCCESS;
}

// The source's order is kept, and a user palette, when asked for, must hold 1 to 256 entries. The
// picture is taken from the source before anything is freed. That lets destination and source be
// the same handle, in which case the old store is freed just before the new handle replaces it.
int L_ColorResBitmap(const BITMAPHANDLE* source, BITMAPHANDLE* destination, int bitsPerPixel, std::uint32_t flags,
    const RGBQUAD* palette, HPALETTE hpalette, std::uint32_t colors, void* reserved)
{
    if (!source || !destination)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!source->store)
        return IMG_ERROR_NO_BITMAP;
    if (!IsSupportedDepth(bitsPerPixel))
        return IMG_ERROR_UNSUPPORTED;
    if ((flags & COLORRES_USER_PALETTE) && (!palette || colors == 0 || colors > 256))
        return IMG_ERROR_INVALID_PARAMETER;
    const Picture picture = ToPicture(*source);
    if (picture.bgr.empty())
        return IMG_ERROR_NO_MEMORY;
    std::span<const RGBQUAD> user;
    if (flags & COLORRES_USER_PALETTE)
        user = std::span<const RGBQUAD>(palette, colors);
    BITMAPHANDLE made {};
    const int result = FromPicture(made, picture, bitsPerPixel, source->order, flags, user);
    if (result != IMG_SUCCESS)
        return result;
    if (destination == source)
        L_FreeBitmap(destination);
    *destination = made;
    return IMG_SUCCESS;
}
