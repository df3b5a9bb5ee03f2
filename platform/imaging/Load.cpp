// Loading: the format is told by the file's first bytes (TGA, which has none, by its name), the
// matching reader decodes it, and the picture is put into the handle at the depth asked.

#include "platform/gdi/Images.h"
#include "platform/imaging/Decoders.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace imaging {
namespace {

// True when name ends with suffix, with letters compared case-insensitively; a name shorter than
// the suffix never matches, so "PHOTO.TGA" matches ".tga" but "a" does not.
bool EndsWithNoCase(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Compares only the first magic.size() bytes, and a file shorter than the magic never matches, so
// an empty file is detected as nothing here.
bool StartsWith(Bytes file, std::string_view magic)
{
    return file.size() >= magic.size() && std::memcmp(file.data(), magic.data(), magic.size()) == 0;
}

// The first four bytes read little-endian, or 0 when fewer than four exist; 0 matches no case of
// DetectFormat's switch. For example, bytes 28 00 00 00 give 40.
std::uint32_t U32(Bytes file)
{
    return file.size() < 4 ? 0 : file[0] | (file[1] << 8) | (file[2] << 16) | (std::uint32_t { file[3] } << 24);
}

// The literal holds no NUL byte, so the view spans all eight bytes that DecodePngFromFile
// compares.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Deleter for FileHandle, so each early return in DecodePngFromFile closes the stream.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// A PNG is decoded as it is read from its file, so a large one is never held in memory; any
// other file, or one that cannot be opened here, answers false and is read whole.
bool DecodePngFromFile(const char* file, Picture& picture, int fitWidth, int fitHeight, int& result)
{
    if (!file || !*file)
        return false;
    // A name starting with '/' is used as a host path as given; any other is mapped by
    // win32::HostPathOf for reading, and a name with no mapping falls back to the whole-file path.
    std::optional<std::string> host;
    if (file[0] == '/')
        host = std::string(file);
    else
        host = win32::HostPathOf(file, win32::PathAccess::Read);
    if (!host)
        return false;
    FileHandle stream(std::fopen(host->c_str(), "rbe"));
    struct stat status { };
    char head[8];
    // Each rejection returns false, so Load reads the file whole and DecodeAny reports the real
    // error; non-regular files and files whose first eight bytes differ from the signature never
    // reach the streaming decoder.
    if (!stream || fstat(fileno(stream.get()), &status) != 0 || !S_ISREG(status.st_mode)
        || std::fread(head, 1, sizeof head, stream.get()) != sizeof head || kPngSignature != std::string_view(head, sizeof head))
        return false;
    // The signature check consumed eight bytes, so the decoder gets the stream back at its start,
    // with the size from fstat.
    std::rewind(stream.get());
    // Once the signature matched, true is returned even when decoding fails; the failure travels
    // in result, so the caller does not decode the file a second time.
    result = DecodePngFile(stream.get(), static_cast<std::uint64_t>(status.st_size), picture, fitWidth, fitHeight);
    return true;
}

} // namespace

// Order matters: every signature is tested before the TGA name check, and the header-size test
// comes last, so a file named .tga whose first four bytes equal a listed size is still taken as
// TGA. Answers 0 when nothing matches.
int DetectFormat(Bytes file, std::string_view name)
{
    if (StartsWith(file, "BM"))
        return FILE_FORMAT_BMP;
    if (StartsWith(file, kPngSignature))
        return FILE_FORMAT_PNG;
    if (StartsWith(file, "\xFF\xD8\xFF"))
        return FILE_FORMAT_JPEG_444;
    if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a"))
        return FILE_FORMAT_GIF;
    if (StartsWith(file, std::string_view("II*\0", 4)) || StartsWith(file, std::string_view("MM\0*", 4)))
        return FILE_FORMAT_TIF;
    if (StartsWith(file, "\xD7\xCD\xC6\x9A") || StartsWith(file, std::string_view("\x01\x00\x09\x00", 4))
        || StartsWith(file, std::string_view("\x02\x00\x09\x00", 4)))
        return FILE_FORMAT_WMF;
    if (file.size() >= 3 && file[0] == 'P' && (file[1] == '3' || file[1] == '5' || file[1] == '6')
        && std::isspace(file[2]))
        return FILE_FORMAT_PPM;
    // Only files of at least 128 bytes are considered, so a short file with a matching first byte
    // falls through to the later tests.
    if (file.size() >= 128 && file[0] == 0x0A && file[1] <= 5 && file[2] == 1)
        return FILE_FORMAT_PCX;
    if (EndsWithNoCase(name, ".tga"))
        return FILE_FORMAT_TGA;
    // Every listed value is reported as FILE_FORMAT_OS2_BMP2 and decoded by DecodePackedDibFile.
    switch (U32(file)) { // a packed DIB: the header's own size comes first
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return FILE_FORMAT_OS2_BMP2;
    default:
        return 0;
    }
}

// Only the PNG, JPEG and TIFF readers receive the fit box; the others decode at full size and Load
// resizes afterwards.
int DecodeAny(Bytes file, std::string_view name, Picture& out, int fitWidth, int fitHeight)
{
    switch (DetectFormat(file, name)) {
    case FILE_FORMAT_BMP:
        return DecodeBmp(file, out);
    case FILE_FORMAT_OS2_BMP2:
        return DecodePackedDibFile(file, out);
    case FILE_FORMAT_PNG:
        return DecodePng(file, out, fitWidth, fitHeight);
    case FILE_FORMAT_JPEG_444:
        return DecodeJpeg(file, out, fitWidth, fitHeight);
    case FILE_FORMAT_GIF:
        return DecodeGif(file, out);
    case FILE_FORMAT_TIF:
        return DecodeTiff(file, out, fitWidth, fitHeight);
    case FILE_FORMAT_PPM:
        return DecodePpm(file, out);
    case FILE_FORMAT_PCX:
        return DecodePcx(file, out);
    case FILE_FORMAT_TGA:
        return DecodeTga(file, out);
    default:
        return IMG_ERROR_FILE_FORMAT; // metafiles included: the kit draws no vector pictures
    }
}

// A null or empty name is an invalid parameter, and every read failure is reported as file not
// found; on success out holds the whole file.
int ReadFileBytes(const char* file, std::vector<std::uint8_t>& out)
{
    if (!file || !*file)
        return IMG_ERROR_INVALID_PARAMETER;
    auto bytes = gdi::ReadImageFile(file);
    if (!bytes)
        return IMG_ERROR_FILE_NOT_FOUND;
    out = std::move(*bytes);
    return IMG_SUCCESS;
}

} // namespace imaging

using namespace imaging;

namespace {

// A box of 0 x 0 means a plain load. The arguments are checked before the file is touched, and a
// depth of 0 is passed on to FromPicture, which takes it as 24.
int Load(const char* file, BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel, int order)
{
    if (!bitmap || (bitsPerPixel != 0 && !IsSupportedDepth(bitsPerPixel)) || (order != ORDER_RGB && order != ORDER_BGR))
        return IMG_ERROR_INVALID_PARAMETER;
    Picture picture;
    int decoded = IMG_SUCCESS;
    if (!DecodePngFromFile(file, picture, width, height, decoded)) {
        std::vector<std::uint8_t> bytes;
        if (const int read = ReadFileBytes(file, bytes); read != IMG_SUCCESS)
            return read;
        // The name is passed as well, because TGA is recognised only by its extension.
        decoded = DecodeAny(bytes, file, picture, width, height);
    }
    if (decoded != IMG_SUCCESS)
        return decoded;
    // For example, a 4000 x 3000 JPEG fitted to 400 x 400 gives 400 x 300; a reader that decoded
    // it at 500 x 375 still reports 4000 x 3000 as its source size, and Resize brings it down to
    // 400 x 300.
    if (width > 0 && height > 0) {
        // Sized from the picture as stored, not from a reader's reduced-scale decode.
        const Dimensions fit = FitWithin(picture.sourceWidth ? picture.sourceWidth : picture.width,
            picture.sourceHeight ? picture.sourceHeight : picture.height, width, height);
        if (fit.width != picture.width || fit.height != picture.height) {
            // An empty result from Resize is taken as memory running short.
            picture = Resize(picture, fit.width, fit.height, true);
            if (picture.bgr.empty())
                return IMG_ERROR_NO_MEMORY;
        }
    }
    // The picture is moved, so FromPicture can take over its pixels when they already match the
    // store; any depth that needs a palette gets one chosen from the picture.
    return FromPicture(*bitmap, std::move(picture), bitsPerPixel, order, COLORRES_OPTIMIZED_PALETTE, {});
}

} // namespace

int L_LoadBitmap(const char* file, BITMAPHANDLE* bitmap, int bitsPerPixel, int order)
{
    return Load(file, bitmap, 0, 0, bitsPerPixel, order);
}

int L_LoadBitmapFit(const char* file, BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel, int order)
{
    // Both sides must be positive; otherwise Load would silently treat the call as a plain load.
    if (width <= 0 || height <= 0)
        return IMG_ERROR_INVALID_PARAMETER;
    return Load(file, bitmap, width, height, bitsPerPixel, order);
}

int L_FileInfo(const char* file, FILEINFO* info)
{
    if (!info)
        return IMG_ERROR_INVALID_PARAMETER;
    std::vector<std::uint8_t> bytes;
    if (const int read = ReadFileBytes(file, bytes); read != IMG_SUCCESS)
        return read;
    *info = FILEINFO {};
    info->sizeDisk = static_cast<std::int64_t>(bytes.size());
    if (DetectFormat(bytes, file) == FILE_FORMAT_WMF) {
        info->format = FILE_FORMAT_WMF; // known, though the kit cannot load it
        return IMG_SUCCESS;
    }
    // Every pixel is still decoded (a damaged file fails), but into the smallest picture the
    // readers allow: the size comes from the stored one.
    Picture picture;
    // A 1 x 1 box asks the fitting readers for their smallest decode; the other readers still
    // decode at full size.
    if (const int decoded = DecodeAny(bytes, file, picture, 1, 1); decoded != IMG_SUCCESS)
        return decoded;
    info->format = picture.format;
    info->width = picture.sourceWidth ? picture.sourceWidth : picture.width;
    info->height = picture.sourceHeight ? picture.sourceHeight : picture.height;
    info->bitsPerPixel = picture.sourceBits;
    // Sources of up to 8 bits are counted at 8 bits per pixel and all others at 24, with padded
    // rows: a 101-pixel-wide 24-bit picture needs 303 bytes per row, padded to 304, times its
    // height.
    info->sizeMem = static_cast<std::int64_t>(BytesPerLine(info->width, picture.sourceBits <= 8 ? 8 : 24))
        * info->height;
    return IMG_SUCCESS;
}
