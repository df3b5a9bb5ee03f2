#pragma once

// Reading a whole file into memory, the one way every library does it: by a Windows path
// through the drive table, or by a host path. Only regular files are read (never a FIFO or a
// device), and a file larger than the caller's limit is refused before anything is allocated.

#include "platform/win32/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

// The size of an open regular file, or nothing (a FIFO, a device, a failed stat).
std::optional<std::size_t> RegularFileSize(std::FILE* file);
// Opens a host path for reading; nullptr with the last error set when it cannot.
std::FILE* OpenHostFileForRead(const std::string& hostPath);

// Reads an open file to its end into `bytes` (any container of bytes with reserve and insert)
// and closes it. Nothing when it is no regular file, is larger than `maxSize` or a read fails.
template<typename Bytes>
std::optional<Bytes> ReadAndClose(std::FILE* file, std::size_t maxSize)
{
    if (!file)
        return std::nullopt;
    const auto size = RegularFileSize(file);
    if (!size || *size > maxSize) {
        std::fclose(file);
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(*size);
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() + got <= maxSize)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0 || got > 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

// A whole file by its Windows path ("C:\...", or relative to the current folder).
template<typename Bytes = std::vector<std::uint8_t>>
std::optional<Bytes> ReadWholeFile(LPCSTR path, std::size_t maxSize = std::numeric_limits<std::size_t>::max())
{
    return ReadAndClose<Bytes>(::OpenFile(path, "rb"), maxSize);
}

// A whole file by its host path.
template<typename Bytes = std::vector<std::uint8_t>>
std::optional<Bytes> ReadWholeHostFile(const std::string& hostPath,
    std::size_t maxSize = std::numeric_limits<std::size_t>::max())
{
    return ReadAndClose<Bytes>(OpenHostFileForRead(hostPath), maxSize);
}

} // namespace win32
