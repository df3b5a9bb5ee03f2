/*
 * Builds a database file's stamp from the host's stat record: device, inode, size and modification
 * time.
 */
#include "fslib/database/DatabaseStamp.h"

#include "platform/win32/Paths.h"

#include <sys/stat.h>

std::optional<fslib::DatabaseStamp> fslib::DatabaseStamp::Of(const CString& path)
{
    auto const host = win32::HostPathOf(path.view());
    struct stat file { };
    if (!host || ::stat(host->c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds join into one count, so 2 s and 5 ns give 2000000005.
    constexpr std::int64_t kNanoseconds = 1'000'000'000;
    return DatabaseStamp { std::uint64_t(file.st_dev), std::uint64_t(file.st_ino), std::uint64_t(file.st_size),
        std::int64_t(file.st_mtim.tv_sec) * kNanoseconds + file.st_mtim.tv_nsec };
}
