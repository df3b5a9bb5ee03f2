/*
 * Decides whether the thumbnail store file may grow by one more record. Free space comes from the
 * caller's source or from statvfs on the file's folder, and is capped by the process's file-size
 * limit less the file's current size. The result must cover twice the record, the reserve and an
 * eighth of the file.
 */
#include "suite/thumbs/ThumbStoreRoom.h"

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace suite {

std::optional<std::uint64_t> ThumbStoreRoomLeft(const std::string& hostStore, const ThumbFreeSpace& freeSpace)
{
    if (hostStore.empty())
        return std::nullopt;
    std::optional<std::uint64_t> room;
    struct statvfs disk { };
    std::string const folder = std::filesystem::path(hostStore).parent_path().string();
    // A given source wins even when it answers nothing; statvfs is asked only when there is no
    // source.
    if (freeSpace)
        room = freeSpace();
    else if (statvfs(folder.c_str(), &disk) == 0)
        room = std::uint64_t(disk.f_bavail) * std::uint64_t(disk.f_frsize);
    rlimit limit {};
    struct stat file { };
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && stat(hostStore.c_str(), &file) == 0) {
        // A file already at or past the limit leaves 0 rather than a wrapped-around huge number.
        std::uint64_t const left = limit.rlim_cur > rlim_t(file.st_size) ? limit.rlim_cur - rlim_t(file.st_size) : 0;
        room = room ? std::min(*room, left) : left;
    }
    return room;
}

std::uint64_t ThumbStoreFileSize(const std::string& hostStore)
{
    struct stat file { };
    return !hostStore.empty() && stat(hostStore.c_str(), &file) == 0 ? std::uint64_t(file.st_size) : 0;
}

bool ThumbStoreHasRoomFor(const std::string& hostStore, std::size_t recordBytes, const ThumbFreeSpace& freeSpace)
{
    auto const room = ThumbStoreRoomLeft(hostStore, freeSpace);
    // A 100 KiB record in a 16 MiB file needs 200 KiB + 2 MiB + 2 MiB free, that is 4399104 bytes.
    return !room || *room >= 2 * std::uint64_t(recordBytes) + kThumbSpaceReserve + ThumbStoreFileSize(hostStore) / 8;
}

} // namespace suite
