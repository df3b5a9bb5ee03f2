#pragma once

#include "testkit/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// The tests' temporary folder is testkit's; this keeps the string paths the tools' tests pass.
class ToolTempFolder {
public:
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    testkit::TempFolder m_folder { "tools-test" };
    std::string m_path { m_folder.Path().string() };
};

// The bytes of a file, empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Runs a program with arguments (no shell) and answers its exit status, -1 when it did not exit.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);
// The same, with the files it writes limited to `bytes` (as on a full disk, its writes come up
// short and fail).
int RunProgramWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments, std::uint64_t bytes);
