/*
 * Turns canvases and sample lists into BMP, ICO and WAVE byte images and writes them to disk; PNG
 * is kept for pages meant for a person. ArtOutput's methods first run GuardKey on keyed pictures,
 * then write the file through WriteFile, then record the guarded picture, so the contact sheets
 * show exactly what was written. Every multi-byte field goes through Put16 and Put32, so all three
 * formats come out little-endian and identical from run to run.
 */
#include "tools/artgen/ArtOutput.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace artgen::flat {

namespace {

// Low byte first: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, char const* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

// Keeps the top 5, 6 and 5 bits of red, green and blue, which is all a 16-bit surface holds.
std::uint32_t As565(Rgb c)
{
    return std::uint32_t((RedOf(c) >> 3) << 11 | (GreenOf(c) >> 2) << 5 | (BlueOf(c) >> 3));
}
std::uint32_t As555(Rgb c)
{
    return std::uint32_t((RedOf(c) >> 3) << 10 | (GreenOf(c) >> 3) << 5 | (BlueOf(c) >> 3));
}

// 24-bit bottom-up rows (no file header).
void PutRows(std::vector<std::uint8_t>& out, Canvas const& picture)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded to 16.
    std::size_t const stride = (std::size_t(picture.Width()) * 3 + 3) & ~std::size_t(3);
    // BMP stores the bottom row first.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        std::size_t const start = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb const c = picture.At(x, y);
            // Each pixel goes out as blue, green, red.
            out.push_back(std::uint8_t(BlueOf(c)));
            out.push_back(std::uint8_t(GreenOf(c)));
            out.push_back(std::uint8_t(RedOf(c)));
        }
        // Fills the row's padding with zeros.
        out.resize(start + stride, 0);
    }
}

// The 40-byte BITMAPINFOHEADER: size, width, height, one plane, bit depth, compression, image
// bytes, then the two resolution fields and the two palette counts.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits, std::uint32_t imageSize)
{
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, unsigned(bits));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    // Resolution in pixels per metre, the unit these fields use.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

} // namespace

// Only pixels that differ from the key yet match it once reduced to 5:6:5 or 5:5:5 are changed.
// With the red key 0xFF0000, 0xFC0000 reduces to the same value, so its green becomes 24 and it
// turns into 0xFC1800.
void GuardKey(Canvas& picture, Rgb key)
{
    for (auto& c : picture.Pixels()) {
        // The exact key stays, since it marks the pixels meant to be clear.
        if (c == key)
            continue;
        if (As565(c) == As565(key) || As555(c) == As555(key)) {
            // Step well away on the channel with the most room.
            int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
            auto away = [](int v) { return v >= 128 ? v - 24 : v + 24; };
            // Near black, such as 0x040404, becomes 0x181818, since moving one channel alone would
            // leave the others at the key.
            if (key == kKeyBlack)
                r = g = b = 24;
            else
                g = away(g);
            c = MakeRgb(r, g, b);
        }
    }
}

ArtOutput::ArtOutput(std::filesystem::path storeSources, std::filesystem::path programFolder)
    : m_stores(std::move(storeSources))
    , m_program(std::move(programFolder))
{
}

std::filesystem::path ArtOutput::StoreFolder(std::string const& store) const
{
    return m_stores / store;
}

std::filesystem::path ArtOutput::ResourceFolder() const
{
    return m_program / "res";
}

void ArtOutput::Sheet(std::string const& group, std::string const& store, std::string const& name, int frames,
    std::optional<Rgb> key, Canvas picture)
{
    if (key)
        GuardKey(picture, *key);
    // Whatever follows the first dot is dropped and ".bmp" put on, so "Camera.bmp" and "Camera"
    // both give Camera.bmp, while the record keeps the name as given.
    std::string file = name;
    if (auto const dot = file.find('.'); dot != std::string::npos)
        file.resize(dot);
    WriteFile(StoreFolder(store) / (file + ".bmp"), BmpFile(picture));
    m_sheets.push_back({ group, store, name, frames, key, std::move(picture) });
}

void ArtOutput::BitmapResource(int id, Canvas picture, std::optional<Rgb> key)
{
    if (key)
        GuardKey(picture, *key);
    std::string const name = "bitmap_" + std::to_string(id) + ".bmp";
    WriteFile(ResourceFolder() / name, BmpFile(picture));
    // The group is whatever SetResourceGroup last set when this is called.
    m_sheets.push_back({ m_resourceGroup, "", name, 1, key, std::move(picture) });
}

void ArtOutput::ProgramFile(std::string const& group, std::string const& name, std::optional<Rgb> key, Canvas picture)
{
    if (key)
        GuardKey(picture, *key);
    WriteFile(m_program / name, BmpFile(picture));
    m_sheets.push_back({ group, "", name, 1, key, std::move(picture) });
}

void ArtOutput::IconResource(int id, Canvas const& large, Canvas const& small, Rgb key)
{
    std::string const name = "icon_" + std::to_string(id) + ".ico";
    WriteFile(ResourceFolder() / name, IcoFile(large, small, key));
    // Only the large picture goes onto the contact sheet.
    m_sheets.push_back({ m_resourceGroup, "", name, 1, key, large });
}

void ArtOutput::Sound(SoundRecord sound)
{
    WriteFile(StoreFolder("Sounds") / (sound.name + ".wav"), WaveFile(sound));
    m_sounds.push_back(std::move(sound));
}

std::vector<std::uint8_t> BmpFile(Canvas const& picture)
{
    std::size_t const stride = (std::size_t(picture.Width()) * 3 + 3) & ~std::size_t(3);
    auto const imageSize = std::uint32_t(stride * std::size_t(picture.Height()));
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The 14-byte file header: total size, a reserved zero, and the offset 54 (14 + 40) where the
    // pixel rows start.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, picture.Width(), picture.Height(), 24, imageSize);
    PutRows(out, picture);
    return out;
}

std::vector<std::uint8_t> IcoFile(Canvas const& large, Canvas const& small, Rgb key)
{
    auto image = [key](Canvas const& picture) {
        std::vector<std::uint8_t> out;
        std::size_t const colourStride = (std::size_t(picture.Width()) * 3 + 3) & ~std::size_t(3);
        // The transparency mask is one bit per pixel, rows padded to four bytes: 16 or 32 pixels
        // both give 4 bytes.
        std::size_t const maskStride = ((std::size_t(picture.Width()) + 31) / 32) * 4;
        auto const size = std::uint32_t((colourStride + maskStride) * std::size_t(picture.Height()));
        // An icon image's height counts the colour rows and the mask rows together, hence twice
        // the picture's.
        PutInfoHeader(out, picture.Width(), picture.Height() * 2, 24, size);
        Canvas opaque = picture;
        opaque.Replace(key, 0); // clear pixels are black under a set mask bit
        PutRows(out, opaque);
        // Mask rows are bottom-up too; a set bit, the leftmost pixel in the high bit, marks a key
        // pixel as clear.
        for (int y = picture.Height() - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(maskStride, 0);
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.At(x, y) == key)
                    row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
            for (auto byte : row)
                out.push_back(byte);
        }
        return out;
    };
    auto const a = image(large), b = image(small);
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 2);
    // Images start after the 6-byte directory header and two 16-byte entries. A 32×32 image is 40
    // + (96 + 4) × 32 = 3240 bytes, so the small one starts at 38 + 3240 = 3278.
    std::uint32_t offset = 6 + 2 * 16;
    for (auto const* entry : { &large, &small }) {
        auto const& bytes = entry == &large ? a : b;
        // Width and height take one byte each in an entry.
        out.push_back(std::uint8_t(entry->Width()));
        out.push_back(std::uint8_t(entry->Height()));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 24);
        Put32(out, std::uint32_t(bytes.size()));
        Put32(out, offset);
        offset += std::uint32_t(bytes.size());
    }
    for (auto byte : a)
        out.push_back(byte);
    for (auto byte : b)
        out.push_back(byte);
    return out;
}

std::vector<std::uint8_t> WaveFile(SoundRecord const& sound)
{
    // Only 8 and 16 bits are written as such; any other depth goes through the 16-bit branch with
    // that byte count recorded in the header.
    int const bytesPerSample = sound.bits / 8;
    auto const dataSize = std::uint32_t(sound.samples.size() * std::size_t(bytesPerSample));
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size counts everything after its own field, including a pad byte when the data is
    // odd-sized.
    Put32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, std::uint32_t(sound.rate));
    // Byte rate and block alignment assume one channel.
    Put32(out, std::uint32_t(sound.rate * bytesPerSample));
    Put16(out, unsigned(bytesPerSample));
    Put16(out, unsigned(sound.bits));
    PutTag(out, "data");
    Put32(out, dataSize);
    for (float s : sound.samples) {
        // Samples outside −1..1 are clipped first.
        float const clipped = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f
                                                          : s;
        // 8-bit samples are unsigned around 128 (−1 gives 1, 0 gives 128, 1 gives 255); 16-bit
        // ones are signed, scaled by 32767.
        if (sound.bits == 8)
            out.push_back(std::uint8_t(std::lround(128.0f + clipped * 127.0f)));
        else
            Put16(out, unsigned(std::uint16_t(std::int16_t(std::lround(clipped * 32767.0f)))));
    }
    // RIFF chunks end on an even byte; the pad is not counted in the data size.
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

bool WriteFile(std::filesystem::path const& path, std::vector<std::uint8_t> const& bytes)
{
    // Without an error code this throws if the folders cannot be made.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

bool WritePng(std::filesystem::path const& path, Canvas const& picture)
{
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error during writing, and the structures and file are released
    // before returning false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // 8-bit RGB without alpha, rows written top to bottom.
    png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb const c = picture.At(x, y);
            row[std::size_t(x) * 3] = png_byte(RedOf(c));
            row[std::size_t(x) * 3 + 1] = png_byte(GreenOf(c));
            row[std::size_t(x) * 3 + 2] = png_byte(BlueOf(c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failure to flush on close still counts as a failed write.
    return std::fclose(file) == 0;
}

} // namespace artgen::flat
