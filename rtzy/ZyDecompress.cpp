#include "rtzy/ZyDecompress.h"

#include "rtzy/store/ZyRecordFormat.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

// Deflate cannot expand one input byte to more than 1,032 output bytes (a 258-byte match in two
// bits). A full size beyond what the stored bytes can yield is never filled, so the block is
// only allocated as far as the stream could reach.
constexpr std::uint64_t kMaxInflateRatio = 1032;

}

ZyBlock CopyToZyBlock(std::span<const std::uint8_t> bytes)
{
    ZyBlock block;
    block.bytes.reset(static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(bytes.size(), 1))));
    if (!block.bytes)
        return {};
    if (!bytes.empty())
        std::memcpy(block.bytes.get(), bytes.data(), bytes.size());
    block.length = bytes.size();
    return block;
}

int ZyDecompressRecord(ZyBlock& block)
{
    auto header = ReadZyRecordHeader(block.View());
    if (!header || header->magic != kZyRecordMagic)
        return 1;
    if (header->compressed == 0)
        return 0;

    const std::size_t available = block.length - kZyRecordHeaderSize;
    if (header->fullSize < kZyRecordHeaderSize || header->storedSize > available)
        return 1;

    const std::uint64_t room = header->fullSize - kZyRecordHeaderSize;
    const std::uint64_t reachable = (std::uint64_t(header->storedSize) + 1) * kMaxInflateRatio;
    const std::size_t allocated = std::size_t(std::min(room, reachable));

    ZyBlock inflated;
    inflated.bytes.reset(static_cast<std::uint8_t*>(std::calloc(kZyRecordHeaderSize + allocated, 1)));
    if (!inflated.bytes)
        return 1;

    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return 1;
    stream.next_in = block.bytes.get() + kZyRecordHeaderSize;
    stream.avail_in = header->storedSize;
    stream.next_out = inflated.bytes.get() + kZyRecordHeaderSize;
    stream.avail_out = uInt(allocated);
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    // Only a stream that reached its end counts: a truncated one is an error, never a record
    // with a zero-filled tail.
    if (status != Z_STREAM_END)
        return 1;

    inflated.length = kZyRecordHeaderSize + produced;
    block = std::move(inflated);
    return 0;
}
