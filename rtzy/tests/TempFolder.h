#pragma once

// The tests' temporary folder is testkit's; this keeps the string paths rtzy's tests pass around.

#include "testkit/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    testkit::TempFolder m_folder { "rtzy-test" };
    std::string m_path { m_folder.Path().string() };
};

// The bytes of a file, empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
