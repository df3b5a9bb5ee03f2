#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ToolTempFolder {
public:
    ToolTempFolder();
    ~ToolTempFolder();
    ToolTempFolder(const ToolTempFolder&) = delete;
    ToolTempFolder& operator=(const ToolTempFolder&) = delete;

    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Runs a program with arguments (no shell) and answers its exit status, -1 when it did not exit.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);
