#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ToolTempFolder {
public:
    ToolTempFolder();
    ~ToolTempFolder();
    ToolTempFolder(ToolTempFolder const&) = delete;
    ToolTempFolder& operator=(ToolTempFolder const&) = delete;

    std::string operator/(std::string const& name) const { return m_path + "/" + name; }
    std::string const& Path() const { return m_path; }

private:
    std::string m_path;
};

std::vector<std::uint8_t> ReadBytes(std::string const& path);
void WriteBytes(std::string const& path, std::vector<std::uint8_t> const& bytes);

// Runs a program with arguments (no shell) and answers its exit status, -1 when it did not exit.
int RunProgram(std::string const& program, std::vector<std::string> const& arguments);
