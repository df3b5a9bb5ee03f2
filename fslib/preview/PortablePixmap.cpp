#include "fslib/PlatformTypes.h"

#include "fslib/preview/PortablePixmap.h"

#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Width and height from the header; false when it is not a binary pixmap.
bool ReadHeader(std::FILE* file, int& width, int& height)
{
    char word[16] = {};
    if (std::fscanf(file, "%15s\n", word) != 1 || strcasecmp(word, "P6") != 0)
        return false;
    char line[1001] = {};
    if (!std::fgets(line, sizeof line, file))
        return false;
    if (line[0] == '#') {
        if (std::fscanf(file, "%d %d\n", &width, &height) != 2)
            return false;
    } else if (std::sscanf(line, "%d %d", &width, &height) != 2) {
        return false;
    }
    int maximum = 0;
    if (std::fscanf(file, "%d\n", &maximum) != 1)
        return false;
    return true;
}

} // namespace

int LoadPortablePixmap(LeadToolsLib& kit, const char* path, BITMAPHANDLE* picture)
{
    auto host = win32::HostPathOf(path);
    if (!host)
        return 1;
    File file(std::fopen(host->c_str(), "rbe"));
    if (!file)
        return 1;
    int width = 0, height = 0;
    if (!ReadHeader(file.get(), width, height))
        return 1;
    if (static_cast<WORD>(width) == 0 || static_cast<WORD>(height) == 0)
        return 1;
    // A negative or enormous size in a damaged header must not size the pixel buffer.
    if (width < 0 || height < 0 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE
        || static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > IMG_MAX_PIXELS)
        return 1;

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<BYTE> pixels(rowBytes * static_cast<std::size_t>(height), 0);
    // The pixels are the last bytes of the file. In a file too short for them the seek fails and
    // what follows the header is taken; the rest of the picture stays black.
    std::fseek(file.get(), -static_cast<long>(pixels.size()), SEEK_END);
    std::size_t got = 0;
    for (int c; got < pixels.size() && (c = std::fgetc(file.get())) != EOF; ++got)
        pixels[got] = static_cast<BYTE>(c);
    file.reset();
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        std::swap(pixels[i], pixels[i + 2]);

    if (kit.CreateBitmap(picture, 1, width, height, 24, ORDER_BGR, nullptr, 0) != 1)
        return 1;
    kit.AccessBitmap(picture);
    int result = 0;
    for (int row = 0; row < height && result == 0; ++row) {
        if (kit.PutBitmapRow(picture, pixels.data() + row * rowBytes, row, static_cast<DWORD>(rowBytes)) <= 0)
            result = 1;
    }
    kit.ReleaseBitmap(picture);
    if (result != 0)
        kit.FreeBitmap(picture);
    return result;
}
