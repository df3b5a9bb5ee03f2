// JPEG through libjpeg-turbo. When the caller only needs a small picture the decoder works at
// 1/2, 1/4 or 1/8 scale (as long as the result still covers the size asked), which is most of
// the speed of making thumbnails of photos.

#include "platform/imaging/Decoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace imaging {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are quiet, but a file that ends early is damaged rather than a picture with a grey end.
void OnMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && errors->base.msg_code == JWRN_JPEG_EOF)
        errors->truncated = true;
}

int SubsamplingFormat(const jpeg_decompress_struct& info)
{
    if (info.num_components != 3)
        return FILE_FORMAT_JPEG_444;
    const auto& y = info.comp_info[0];
    if (y.h_samp_factor == 2 && y.v_samp_factor == 2)
        return FILE_FORMAT_JPEG_411;
    if (y.h_samp_factor == 2 && y.v_samp_factor == 1)
        return FILE_FORMAT_JPEG_422;
    return FILE_FORMAT_JPEG_444;
}

// Kept apart from the setjmp frame so no local with a destructor lives across the jump.
int Decode(jpeg_decompress_struct& info, ErrorManager& errors, Bytes file, Picture& out, int fitWidth,
    int fitHeight, std::vector<std::uint8_t>& cmyk)
{
    if (setjmp(errors.jump))
        return IMG_ERROR_CORRUPT;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(info.image_width, info.image_height); size != IMG_SUCCESS)
        return size;
    // Huffman-coded scans spend at least a bit on every 8 x 8 block, so a file this short cannot
    // hold the picture it claims (arithmetic coding can, and is left to the decoder).
    const std::uint64_t blocks = (info.image_width + 7ull) / 8 * ((info.image_height + 7ull) / 8);
    if (!info.arith_code && blocks > 8 * static_cast<std::uint64_t>(file.size()))
        return IMG_ERROR_CORRUPT;
    out.format = SubsamplingFormat(info);
    out.sourceBits = info.num_components == 1 ? 8 : 24;
    info.out_color_space = JCS_EXT_BGR;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    info.scale_num = 1;
    info.scale_denom = 1;
    if (fitWidth > 0 && fitHeight > 0) {
        const Dimensions fit = FitWithin(static_cast<int>(info.image_width), static_cast<int>(info.image_height), fitWidth, fitHeight);
        for (unsigned denom : { 8u, 4u, 2u }) {
            // Large enough that the fitted picture is made by shrinking, never by enlarging.
            const unsigned w = (info.image_width + denom - 1) / denom;
            const unsigned h = (info.image_height + denom - 1) / denom;
            if (w >= static_cast<unsigned>(fit.width) && h >= static_cast<unsigned>(fit.height)) {
                info.scale_denom = denom;
                break;
            }
        }
    }
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    if (!Allocate(out, static_cast<int>(info.output_width), static_cast<int>(info.output_height)))
        return IMG_ERROR_NO_MEMORY;
    if (info.out_color_space == JCS_CMYK)
        cmyk.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = cmyk.empty() ? out.Row(y) : cmyk.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return IMG_ERROR_CORRUPT;
        if (!cmyk.empty()) {
            // Adobe files store inverted CMYK; black is multiplied in.
            std::uint8_t* o = out.Row(y);
            for (unsigned x = 0; x < info.output_width; ++x) {
                const unsigned k = cmyk[4 * x + 3];
                o[3 * x] = static_cast<std::uint8_t>(cmyk[4 * x + 2] * k / 255);
                o[3 * x + 1] = static_cast<std::uint8_t>(cmyk[4 * x + 1] * k / 255);
                o[3 * x + 2] = static_cast<std::uint8_t>(cmyk[4 * x] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    out.sourceWidth = static_cast<int>(info.image_width);
    out.sourceHeight = static_cast<int>(info.image_height);
    return errors.truncated ? IMG_ERROR_CORRUPT : IMG_SUCCESS;
}

} // namespace

int DecodeJpeg(Bytes file, Picture& out, int fitWidth, int fitHeight)
{
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    jpeg_create_decompress(&info);
    std::vector<std::uint8_t> cmyk;
    const int result = Decode(info, errors, file, out, fitWidth, fitHeight, cmyk);
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace imaging
