// Portable pixmaps and greymaps: P6 and P5 (binary, one or two bytes a sample) and P3 (text).

#include "platform/imaging/Decoders.h"

#include <algorithm>
#include <cctype>

namespace imaging {
namespace {

class Header {
public:
    explicit Header(Bytes data)
        : m_data(data)
    {
    }

    // A decimal number after white space and comments; -1 when there is none or it is too large.
    long Number()
    {
        SkipSpace();
        long value = -1;
        while (m_at < m_data.size() && std::isdigit(m_data[m_at])) {
            value = (value < 0 ? 0 : value) * 10 + (m_data[m_at++] - '0');
            if (value > 0xFFFFFF)
                return -1;
        }
        return value;
    }
    std::size_t Position() const { return m_at; }
    // The single white space between the maximum and binary samples; a comment there ends
    // with its line, and that line end is the white space.
    void SkipSampleSeparator()
    {
        if (m_at < m_data.size() && m_data[m_at] == '#')
            while (m_at < m_data.size() && m_data[m_at] != '\n' && m_data[m_at] != '\r')
                ++m_at;
        ++m_at;
    }

private:
    void SkipSpace()
    {
        while (m_at < m_data.size()) {
            if (m_data[m_at] == '#') {
                while (m_at < m_data.size() && m_data[m_at] != '\n' && m_data[m_at] != '\r')
                    ++m_at;
            } else if (std::isspace(m_data[m_at])) {
                ++m_at;
            } else {
                break;
            }
        }
    }

    Bytes m_data;
    std::size_t m_at { 0 };
};

} // namespace

int DecodePpm(Bytes file, Picture& out)
{
    if (file.size() < 3 || file[0] != 'P' || (file[1] != '3' && file[1] != '5' && file[1] != '6'))
        return IMG_ERROR_CORRUPT;
    const char kind = static_cast<char>(file[1]);
    Header header(file.subspan(2));
    const long width = header.Number(), height = header.Number(), maximum = header.Number();
    if (width < 0 || height < 0 || maximum < 1 || maximum > 65535)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size;
    const std::size_t channels = kind == '5' ? 1 : 3;
    const std::size_t samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
    auto scale = [maximum](long v) { return static_cast<std::uint8_t>(std::min(v, maximum) * 255 / maximum); };
    std::vector<std::uint8_t> values;
    if (kind == '3') {
        if (samples > file.size()) // every text sample takes at least one byte
            return IMG_ERROR_CORRUPT;
        values.reserve(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            const long v = header.Number();
            if (v < 0)
                return IMG_ERROR_CORRUPT;
            values.push_back(scale(v));
        }
    } else {
        header.SkipSampleSeparator();
        const std::size_t start = 2 + header.Position();
        const std::size_t sampleBytes = maximum > 255 ? 2 : 1;
        if (start > file.size() || (file.size() - start) / sampleBytes < samples)
            return IMG_ERROR_CORRUPT;
        values.resize(samples);
        const std::uint8_t* p = file.data() + start;
        for (std::size_t i = 0; i < samples; ++i, p += sampleBytes)
            values[i] = scale(sampleBytes == 2 ? (p[0] << 8) | p[1] : p[0]);
    }
    if (!Allocate(out, static_cast<int>(width), static_cast<int>(height)))
        return IMG_ERROR_NO_MEMORY;
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        const std::uint8_t* v = values.data() + i * channels;
        out.bgr[3 * i] = channels == 3 ? v[2] : v[0];
        out.bgr[3 * i + 1] = channels == 3 ? v[1] : v[0];
        out.bgr[3 * i + 2] = v[0];
    }
    out.format = FILE_FORMAT_PPM;
    out.sourceBits = kind == '5' ? 8 : 24;
    return IMG_SUCCESS;
}

} // namespace imaging
