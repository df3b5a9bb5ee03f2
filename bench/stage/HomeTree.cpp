#include "bench/stage/HomeTree.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace bench {

namespace {

// A fixed 64-bit generator, so the tree does not change with the standard library.
class HomeRandom {
public:
    std::uint64_t Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return m_state >> 17;
    }
    int Below(int bound) { return int(Next() % std::uint64_t(std::max(bound, 1))); }

private:
    std::uint64_t m_state = 0x5eed;
};

constexpr std::string_view kTopFolders[] = { ".cache", ".config", ".local", ".mozilla", ".ssh", "Documents",
    "Downloads", "Music", "Pictures", "Projects", "Videos", "Desktop" };
constexpr std::string_view kWords[] = { "notes", "report", "photo", "draft", "invoice", "song", "backup", "src",
    "build", "old", "letters", "holiday", "scan", "budget", "readme", "data" };
constexpr std::string_view kExtensions[] = { ".txt", ".jpg", ".png", ".doc", ".mp3", ".cpp", ".h", ".pdf", ".zip",
    "" };
// Deeper than this a new folder goes next to a top folder instead, so no path passes the
// 260-character limit of the program's paths (with the drive's own folder in front).
constexpr std::size_t kLongestFolderPath = 170;
constexpr int kLongNameEvery = 23;
constexpr int kDeepenPercent = 35;

std::string HomeName(HomeRandom& random, int serial, bool folder)
{
    std::string name(kWords[random.Below(int(std::size(kWords)))]);
    if (serial % kLongNameEvery == 0)
        name += " of the long and descriptive name kept from an older machine with its date 1998-04-17";
    name += ' ' + std::to_string(serial);
    if (!folder)
        name += kExtensions[random.Below(int(std::size(kExtensions)))];
    return name;
}

} // namespace

std::vector<HomeEntry> HomeEntries(const HomeShape& shape)
{
    HomeRandom random;
    std::vector<HomeEntry> entries;
    entries.reserve(std::size_t(shape.files + shape.folders));
    std::vector<std::size_t> folders; // indexes of the folders in `entries`
    for (std::string_view top : kTopFolders) {
        entries.push_back({ std::string(top), 0, true });
        folders.push_back(entries.size() - 1);
    }
    entries.push_back({ kHomeBigFolder, 0, true });
    const std::size_t bigFolder = entries.size() - 1;
    folders.push_back(bigFolder);
    // Each new folder either deepens the last one (chains) or goes into any folder (wide trees).
    for (int serial = int(folders.size()); serial < shape.folders; ++serial) {
        std::size_t parent = random.Below(100) < kDeepenPercent ? folders.back() : folders[random.Below(int(folders.size()))];
        if (parent == bigFolder || entries[parent].path.size() > kLongestFolderPath)
            parent = folders[random.Below(int(std::size(kTopFolders)))];
        entries.push_back({ entries[parent].path + '/' + HomeName(random, serial, true), 0, true });
        folders.push_back(entries.size() - 1);
    }
    const int bigFiles = std::min(shape.bigFolderFiles, shape.files);
    for (int serial = 0; serial < shape.files; ++serial) {
        const std::size_t folder = serial < bigFiles ? bigFolder : folders[random.Below(int(folders.size()))];
        // Most files small, some of a few hundred kilobytes.
        const auto bytes = std::uint32_t(random.Below(10) == 0 ? random.Below(400'000) : random.Below(4'000));
        entries.push_back({ entries[folder].path + '/' + HomeName(random, serial, false), bytes, false });
    }
    return entries;
}

bool WriteHome(const std::filesystem::path& root, const std::vector<HomeEntry>& entries)
{
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error)
        return false;
    for (const HomeEntry& entry : entries) {
        const std::filesystem::path path = root / entry.path;
        if (entry.folder) {
            std::filesystem::create_directories(path, error);
            if (error)
                return false;
            continue;
        }
        // The size without the blocks: the benchmarks read names and sizes, not contents.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0)
            return false;
        const bool sized = ::ftruncate(file, off_t(entry.bytes)) == 0;
        ::close(file);
        if (!sized)
            return false;
    }
    return true;
}

HomeShape HomeShapeFromEnvironment()
{
    HomeShape shape;
    if (const char* scale = std::getenv("TARVIK_HOME_SCALE")) {
        const double fraction = std::clamp(std::atof(scale), 0.001, 1.0);
        shape.files = std::max(1, int(shape.files * fraction));
        shape.folders = std::max(20, int(shape.folders * fraction));
        shape.bigFolderFiles = std::max(1, int(shape.bigFolderFiles * fraction));
    }
    return shape;
}

} // namespace bench
