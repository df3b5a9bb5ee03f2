/*
 * Makes a uniquely named folder under $TMPDIR (or /tmp) on construction and deletes it with all
 * its contents on destruction, aborting the process when the folder cannot be made. The file
 * helpers resolve paths relative to that folder and hand off to the free ReadFileBytes and
 * WriteFileBytes functions.
 */
#include "testkit/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace testkit {

TempFolder::TempFolder(std::string_view prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    // A set but empty TMPDIR is treated like an unset one.
    std::filesystem::path base = (tmp && *tmp) ? tmp : "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp rewrites the six X's in place, so afterwards pattern holds the name of the folder it
    // created.
    if (mkdtemp(pattern.data())) {
        m_path = pattern;
    } else {
        std::perror("TempFolder: mkdtemp");
        std::abort(); // a test cannot go on without its folder
    }
}

TempFolder::~TempFolder()
{
    // One error code serves every call, so the destructor never throws; a failed step is ignored
    // and removal is still tried.
    std::error_code ec;
    // Make read-only folders writable again so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are skipped so that adding permissions never reaches through a link to a folder
        // outside.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add, ec);
        }
    }
    // The iterator does not visit the top folder itself, so its permissions are restored here.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
        ec);
    std::filesystem::remove_all(m_path, ec);
}

bool TempFolder::WriteFile(std::string_view relative, std::span<const std::uint8_t> bytes) const
{
    return WriteFileBytes(m_path / relative, bytes);
}

bool TempFolder::WriteFile(std::string_view relative, std::string_view text) const
{
    return WriteFile(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> TempFolder::ReadFile(std::string_view relative) const
{
    return ReadFileBytes(m_path / relative);
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading up to the end sets eofbit, so only badbit marks a real read error.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::error_code ec;
    // A failure to make the folders is ignored here; opening the file then fails and returns
    // false.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed write leaves the stream in a failed state, so the result of flush also covers the
    // write.
    return static_cast<bool>(out.flush());
}

} // namespace testkit
