#pragma once

// A record block as gdbm and the inflater hand it out: one malloc'd run of bytes, released
// with free(), so that ZyDataStore::Free can release either kind from the payload pointer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

struct ZyBlockFree {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};

struct ZyBlock {
    std::unique_ptr<std::uint8_t, ZyBlockFree> bytes;
    std::size_t length { 0 };

    std::span<const std::uint8_t> View() const { return { bytes.get(), length }; }
};

// Copies the bytes into a new malloc'd block; an empty block when allocation fails.
ZyBlock CopyToZyBlock(std::span<const std::uint8_t>);
