// Fuzz entry for the kit's inflater: any input is a zlib stream, read in pieces of a size taken
// from its first byte. Whatever zlib inflates whole (Adler-32 untested, as the kit does), the kit
// must inflate to the same bytes; where either stops, the bytes given so far must agree.
#include "platform/imaging/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

int ImagingFuzzInflate(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    ++data;
    --size;

    std::vector<std::uint8_t> theirs;
    bool theirsEnded = false;
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return 0;
    inflateValidate(&z, 0);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    std::uint8_t buffer[4096];
    for (int status = Z_OK; status == Z_OK && theirs.size() < (std::size_t { 1 } << 24);) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        theirs.insert(theirs.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        theirsEnded = status == Z_STREAM_END;
    }
    inflateEnd(&z);

    std::size_t at = 0;
    imaging::Inflater inflater([&](std::uint8_t* into, std::size_t capacity) {
        const std::size_t count = std::min({ capacity, piece, size - at });
        std::memcpy(into, data + at, count);
        at += count;
        return static_cast<long>(count);
    });
    std::vector<std::uint8_t> ours;
    bool failed = false;
    while (ours.size() < theirs.size() + sizeof buffer) {
        const long got = inflater.Inflate(buffer);
        if (got < 0) {
            failed = true;
            break;
        }
        ours.insert(ours.end(), buffer, buffer + got);
        if (got < static_cast<long>(sizeof buffer))
            break;
    }
    const std::size_t common = std::min(ours.size(), theirs.size());
    if (!std::equal(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(common), theirs.begin()))
        std::abort();
    if (theirsEnded && (failed || ours != theirs || !inflater.Ended()))
        std::abort();
    return 0;
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzInflate(data, size);
}
#endif
