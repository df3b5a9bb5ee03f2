#pragma once
// A fresh folder under the system's temporary folder ($TMPDIR or /tmp), removed with
// everything in it when the object goes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

class TempFolder {
public:
    // The prefix shows up in the folder name to tell leftovers apart.
    explicit TempFolder(std::string_view prefix = "tarvik");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A path inside the folder (not created).
    std::filesystem::path operator/(std::string_view relative) const { return m_path / relative; }

    // Writes a file (making its folders); false when that fails.
    bool WriteFile(std::string_view relative, std::span<const std::uint8_t> bytes) const;
    bool WriteFile(std::string_view relative, std::string_view text) const;
    // The bytes of a file, nothing when it cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

// Reads a whole file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace testkit
