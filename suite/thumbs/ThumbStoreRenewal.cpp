#include "fslib/PlatformTypes.h"

#include "suite/thumbs/ThumbStoreRenewal.h"

#include "suite/thumbs/ThumbIndex.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileConfigElement.h"
#include "rtzy/store/ZyHostPath.h"

#include "platform/win32/WholeFile.h"

#include <cstdio>
#include <random>
#include <fcntl.h>
#include <gdbm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kOutdatedSuffix = ".outdated";
// As the store's own writers open it.
constexpr int kRenewalBlockSize = 512;
constexpr int kRenewalCreateMode = 0664;

// The configuration block that holds a new database's token.
constexpr const char* kRenewalTokenBlock = "TVK_THUMBS_RENEWAL";
constexpr int kRenewalTokenVersion = 1;
constexpr std::size_t kRenewalTokenLength = 16;

// Made and flushed to the disk: the new database is saved later, and must never be found without
// it after a crash.
bool MakeOutdatedMarker(const std::string& marker, std::string_view token)
{
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, token.data(), token.size()) == ssize_t(token.size());
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && synced;
}

std::string NewRenewalToken()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    while (token.size() < kRenewalTokenLength)
        token += kDigits[source() % 16];
    return token;
}

bool RenewalFileExists(const std::string& hostPath)
{
    struct stat info { };
    return !hostPath.empty() && ::lstat(hostPath.c_str(), &info) == 0;
}

} // namespace

std::string suite::OutdatedThumbsMarker(std::string_view indexBase)
{
    return ZyHostPath(indexBase, kOutdatedSuffix, win32::PathAccess::WriteThrough);
}

bool suite::IsThumbStoreOutdated(std::string_view indexBase)
{
    const std::string marker = OutdatedThumbsMarker(indexBase);
    struct stat info { };
    return !marker.empty() && ::stat(marker.c_str(), &info) == 0;
}

std::string suite::DatabaseRenewalToken(const FileSystemRoot& root)
{
    CFileConfigElement block(kRenewalTokenBlock, kRenewalTokenVersion, 0);
    if (root.LoadConfig(block) != 0 || block.GetBytes().empty())
        return {};
    return std::string(reinterpret_cast<const char*>(block.GetBytes().data()), block.GetBytes().size());
}

bool suite::RenewThumbStoreFor(FileSystemRoot& root, std::string_view storePath, std::string_view indexBase)
{
    const std::string token = NewRenewalToken();
    CFileConfigElement block(kRenewalTokenBlock, kRenewalTokenVersion, int(token.size()));
    block.SetData(token.data());
    root.StoreConfig(block);
    return RenewThumbStore(storePath, indexBase, token);
}

bool suite::ThumbStoreOutdatedFor(std::string_view indexBase, const std::optional<std::string>& databaseToken)
{
    const std::string marker = OutdatedThumbsMarker(indexBase);
    struct stat info { };
    if (marker.empty() || ::stat(marker.c_str(), &info) != 0)
        return false;
    const auto content = win32::ReadWholeHostFile(marker);
    const std::string token = content ? std::string(content->begin(), content->end()) : std::string();
    if (!databaseToken || token.empty() || token == *databaseToken)
        return true;
    // Made for a database that is no longer the one in use.
    std::remove(marker.c_str());
    return false;
}

bool suite::RenewThumbStore(std::string_view storePath, std::string_view indexBase, std::string_view token)
{
    // Nothing stored, nothing to empty: a store made from now on holds only the new keys.
    if (!RenewalFileExists(ZyHostPath(storePath, "")) && !RenewalFileExists(ZyHostPath(indexBase, ".idx"))
        && !RenewalFileExists(ZyHostPath(indexBase, ".idx.journal")))
        return true;
    const std::string marker = OutdatedThumbsMarker(indexBase);
    if (marker.empty() || !MakeOutdatedMarker(marker, token))
        return false;
    return EmptyOutdatedThumbStore(storePath, indexBase);
}

bool suite::EmptyOutdatedThumbStore(std::string_view storePath, std::string_view indexBase)
{
    const std::string store = ZyHostPath(storePath, "", win32::PathAccess::WriteThrough);
    const std::string marker = OutdatedThumbsMarker(indexBase);
    if (store.empty() || marker.empty())
        return false;
    // A new file only for the one writer gdbm lets in: its lock is kept until the index is empty
    // too, so no other program writes a preview in between.
    GDBM_FILE fresh = gdbm_open(store.c_str(), kRenewalBlockSize, GDBM_NEWDB | GDBM_CLOEXEC, kRenewalCreateMode, nullptr);
    if (fresh == nullptr)
        return false;
    zoltThumbIndex empty;
    const bool emptied = empty.Save(indexBase) == 0 && gdbm_sync(fresh) == 0;
    gdbm_close(fresh);
    return emptied && std::remove(marker.c_str()) == 0;
}
