/*
 * Wraps testkit's file helpers for string paths, turning an unreadable file into an empty vector.
 */
#include "TempFolder.h"

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    return testkit::ReadFileBytes(path).value_or(std::vector<std::uint8_t> {});
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    testkit::WriteFileBytes(path, bytes);
}
