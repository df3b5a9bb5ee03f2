/*
 * Reads RIFF WAVE images into a format and a sample range, and loads them from an artwork store
 * record or from a file. ParseZyWave does all the checking and returns a view into the caller's
 * bytes. ZyWave::FromImage runs it and keeps the image together with the samples' offset and
 * length, so a ZyWave owns the bytes it points into. The two loaders only fetch bytes and hand
 * them to FromImage, and every failure leaves a reason in error when one is given.
 */
#include "rtzy/ZyWave.h"

#include "rtzy/ZyDataStore.h"
#include "platform/win32/WholeFile.h"

#include "platform/win32/Paths.h"

#include <cstring>

namespace {

// Little-endian 16-bit read; every call here lies inside a header or chunk whose size was already
// checked against the bytes.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// Little-endian 32-bit read, so the bytes 10 20 30 40 read as 0x40302010.
std::uint32_t Dword(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

// Compares four bytes only; the literal's fifth char is its terminator and is never compared.
bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5])
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Returns nullopt so that each check can return its result straight into any optional; error is
// left untouched when it is null.
std::nullopt_t Fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

}

std::optional<ZyWaveView> ParseZyWave(std::span<const std::uint8_t> image, std::string* error)
{
    if (image.size() < 12 || !Tag(image, 0, "RIFF") || !Tag(image, 8, "WAVE"))
        return Fail(error, "not a RIFF WAVE image");
    // The chunks end where the RIFF size says, or earlier where the bytes end.
    const std::uint64_t end = std::min<std::uint64_t>(8 + std::uint64_t(Dword(image, 4)), image.size());
    std::optional<ZyWaveFormat> format;
    std::optional<std::span<const std::uint8_t>> data;
    // The first chunk comes after the 12 bytes of "RIFF", the size and "WAVE".
    std::uint64_t at = 12;
    // The walk stops as soon as both chunks are found, so chunks after them are never checked.
    while (at < end && !(format && data)) {
        if (at + 8 > image.size())
            return Fail(error, "chunk header runs past the end");
        const std::uint32_t size = Dword(image, std::size_t(at) + 4);
        const std::uint64_t body = at + 8;
        // Subtracting from the size instead of adding to body cannot wrap, because the header
        // check keeps body at or below image.size().
        if (size > image.size() - body)
            return Fail(error, "chunk runs past the end");
        if (!format && Tag(image, std::size_t(at), "fmt ")) {
            // Fourteen bytes reach through blockAlign; the two later fields are read only when the
            // chunk is long enough for them.
            if (size < 14)
                return Fail(error, "format chunk shorter than 14 bytes");
            const std::size_t b = std::size_t(body);
            ZyWaveFormat f;
            f.formatTag = Word(image, b);
            f.channels = Word(image, b + 2);
            f.samplesPerSec = Dword(image, b + 4);
            f.avgBytesPerSec = Dword(image, b + 8);
            f.blockAlign = Word(image, b + 12);
            if (size >= 16)
                f.bitsPerSample = Word(image, b + 14);
            if (size >= 18)
                f.extraSize = Word(image, b + 16);
            format = f;
        } else if (!data && Tag(image, std::size_t(at), "data")) {
            data = image.subspan(std::size_t(body), size);
        }
        // Odd sizes carry one pad byte: a 3-byte chunk at 12 has its body at 20 and the next
        // header at 20 + 3 + 1 = 24.
        at = body + size + (size & 1);
    }
    if (!format)
        return Fail(error, "no format chunk");
    if (!data)
        return Fail(error, "no data chunk");
    return ZyWaveView { *format, *data };
}

std::optional<ZyWave> ZyWave::FromImage(std::vector<std::uint8_t> image, std::string* error)
{
    const auto view = ParseZyWave(image, error);
    if (!view)
        return std::nullopt;
    ZyWave wave;
    wave.m_format = view->format;
    // An offset and a length stay right even after the vector is moved into the object or the
    // ZyWave is copied, where a stored span would point at the old buffer.
    wave.m_dataOffset = std::size_t(view->data.data() - image.data());
    wave.m_dataLength = view->data.size();
    wave.m_image = std::move(image);
    return wave;
}

std::optional<ZyWave> LoadZyWaveFromStore(ZyDataStore& store, std::string_view name, std::string* error)
{
    // A name with no "." is used whole, because find returns npos.
    const std::string_view key = name.substr(0, name.find('.'));
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (store.Get(key, data, size) != 0) {
        if (error)
            *error = "no such record";
        return std::nullopt;
    }
    std::vector<std::uint8_t> image(data, data + size);
    // The store's buffer is freed only after its bytes have been copied into the image.
    store.Free(data);
    return ZyWave::FromImage(std::move(image), error);
}

std::optional<ZyWave> LoadZyWaveFromFile(std::string_view path, std::string* error)
{
    std::optional<std::string> host;
    // A path that starts with "/" is taken as a host path and skips the drive table.
    if (!path.empty() && path.front() == '/')
        host = std::string(path);
    else
        host = win32::HostPathOf(path, win32::PathAccess::Read);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (host)
        bytes = win32::ReadWholeHostFile(*host);
    if (!bytes) {
        if (error)
            *error = "file cannot be read";
        return std::nullopt;
    }
    return ZyWave::FromImage(std::move(*bytes), error);
}
