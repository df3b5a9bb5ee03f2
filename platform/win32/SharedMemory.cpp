/*
 * Backs file mappings with shared memory. Unnamed mappings use a memfd; named ones use a file in
 * the runtime "shm" subfolder whose name escapes the mapping name. Every handle on a named file
 * keeps a shared OFD lock, so an exclusive lock that succeeds means nobody else holds the name.
 * Creating, opening and the last close run under the folder lock, so these checks and the unlink
 * never interleave. Each view records its MappingObject in g_views, keeping the descriptor and its
 * lock alive until UnmapViewOfFile, however the handle is closed.
 */
#include "platform/win32/SharedMemory.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/FolderLock.h"
#include "platform/win32/KernelObjects.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace win32 {

namespace {

// Mapping names may hold any character; the file name keeps letters, digits,
// "." "_" "-" and escapes the rest as %XX.
std::string FileNameOf(std::string_view name)
{
    // Example: "Local\Block" becomes "Local%5CBlock". A leading '.' is escaped, so ".." becomes
    // "%2E." and no name can be "." or "..".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string file;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || (c == '.' && !file.empty());
        if (plain) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 15];
        }
    }
    return file;
}

// The zeroed start and length cover the whole file. OFD locks belong to the open description, so
// two handles in one process conflict like two processes, which holder detection relies on.
bool Lock(int fd, short type, bool wait)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0;
}

// Takes a shared lock, waiting a bounded time for a creator or a closer that
// holds the exclusive one for an instant.
bool TakeSharedLock(int fd)
{
    // EAGAIN or EACCES mean a conflicting lock, retried every millisecond for up to two seconds.
    // Any other error fails at once. A timeout leaves ETIMEDOUT for the caller to convert.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!Lock(fd, F_RDLCK, false)) {
        if (errno != EAGAIN && errno != EACCES)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            errno = ETIMEDOUT;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Comparing inode and device detects a file unlinked and re-created under the same path. It is
// false when the path is gone.
bool StillNamedBy(int fd, const std::string& path)
{
    struct stat held {
    }, named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino
        && held.st_dev == named.st_dev;
}

// Called once for each newly created named block, after sizing, while the creator still holds the
// exclusive and folder locks.
std::atomic<void (*)(const char*)> g_createdHook { nullptr };

std::string FolderOf(const std::string& path)
{
    // Paths come from MappingPath, which always joins with '/'.
    return path.substr(0, path.rfind('/'));
}

class MappingObject final : public KernelObject {
public:
    MappingObject(int fd, std::size_t size, std::string path)
        : m_fd(fd)
        , m_size(size)
        , m_path(std::move(path))
    {
    }
    ~MappingObject() override
    {
        // The last holder removes the name; a failed exclusive lock means
        // someone else still holds it. Decided under the folder's lock, as
        // creating and opening are, so nobody sees a name half gone.
        if (!m_path.empty()) {
            FolderLock folder;
            // Requesting an exclusive lock on its own descriptor converts this holder's shared
            // lock, so it succeeds only when no other description holds one. If the folder lock
            // fails, the name stays, and the next creator or opener finds it unheld and treats it
            // as a leftover.
            if (folder.Take(FolderOf(m_path)) && Lock(m_fd, F_WRLCK, false) && StillNamedBy(m_fd, m_path))
                unlink(m_path.c_str());
        }
        close(m_fd);
    }
    int Fd() const { return m_fd; }
    std::size_t Size() const { return m_size; }

private:
    int m_fd;
    std::size_t m_size;
    std::string m_path;
};

struct View {
    std::shared_ptr<MappingObject> mapping;
    // Kept for munmap, which needs the mapped length.
    std::size_t length;
};

std::mutex g_viewMutex;
std::map<const void*, View> g_views;

// Empty when there is no runtime subfolder; each caller turns that into its own failure.
std::string MappingPath(LPCSTR name)
{
    std::string folder = RuntimeSubfolder("shm");
    if (folder.empty())
        return {};
    return folder + "/" + FileNameOf(name);
}

HANDLE Refuse(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

}

void SetMappingCreatedHook(void (*hook)(const char* name))
{
    g_createdHook.store(hook);
}

// 0 for an unknown handle. An opened named mapping reports the file's size, not a requested one.
std::size_t MappingSize(HANDLE mapping)
{
    auto object = LookupHandleAs<MappingObject>(mapping);
    return object ? object->Size() : 0;
}

bool MappingHeld(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    std::string const path = MappingPath(name);
    if (path.empty())
        return false;
    // O_NOFOLLOW refuses a symbolic link planted at the path.
    int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Every holder keeps a shared lock, so an exclusive one could not be placed.
    struct flock probe { };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    struct stat info { };
    bool const held = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid()
        && fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

}

using namespace win32;

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
    DWORD maximumSizeLow, LPCSTR name)
{
    // Example: high 1 and low 0 give 4 GiB.
    std::size_t size = (static_cast<std::size_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    // Only memory-backed mappings are accepted, never a file handle.
    if (file != INVALID_HANDLE_VALUE || size == 0 || (protect != PAGE_READWRITE && protect != PAGE_READONLY))
        return Refuse(ERROR_INVALID_PARAMETER);
    if (name == nullptr || name[0] == '\0') {
        int fd = memfd_create("tarvik-block", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
            if (fd >= 0)
                close(fd);
            return Refuse(ErrorFromErrno(errno));
        }
        SetLastError(ERROR_SUCCESS);
        return NewHandle(std::make_shared<MappingObject>(fd, size, std::string()));
    }
    std::string path = MappingPath(name);
    if (path.empty())
        return Refuse(ERROR_ACCESS_DENIED);
    // Creating, opening and the last close of a name take turns on the
    // folder's lock: an opener never sees a block its creator has not
    // finished, and a creator killed half-way leaves a file nobody holds,
    // which the next comer takes for new.
    FolderLock folder;
    if (!folder.Take(FolderOf(path)))
        return Refuse(ERROR_BUSY);
    // Retries when the file at the path is swapped or released between open and lock.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Refuse(ErrorFromErrno(errno));
        struct stat info { };
        // The file must be a regular file owned by this user.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
            close(fd);
            return Refuse(ERROR_ACCESS_DENIED);
        }
        if (Lock(fd, F_WRLCK, false)) {
            // Nobody holds the name: a new block, whatever an earlier (crashed)
            // holder left in the file.
            if (!StillNamedBy(fd, path)) {
                close(fd);
                continue;
            }
            // Truncating to zero first discards a dead holder's contents, so the new block reads
            // as zeros.
            if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
                int error = errno;
                close(fd);
                return Refuse(ErrorFromErrno(error));
            }
            if (auto hook = g_createdHook.load())
                hook(name);
            // Converts the exclusive lock to shared on the same description, which makes this
            // handle a holder like any opener.
            if (!Lock(fd, F_RDLCK, false)) {
                int error = errno;
                close(fd);
                return Refuse(ErrorFromErrno(error));
            }
            SetLastError(ERROR_SUCCESS);
            return NewHandle(std::make_shared<MappingObject>(fd, size, path));
        }
        if (!TakeSharedLock(fd)) {
            int error = errno;
            close(fd);
            return Refuse(ErrorFromErrno(error));
        }
        // A size of 0 means a block not yet sized, which is treated as released and tried again.
        // An existing block keeps its own size whatever size was requested.
        if (!StillNamedBy(fd, path) || fstat(fd, &info) != 0 || info.st_size == 0) {
            // Its last holder let go meanwhile; start over.
            close(fd);
            continue;
        }
        HANDLE handle = NewHandle(std::make_shared<MappingObject>(fd, static_cast<std::size_t>(info.st_size), path));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    // Reached after 100 rounds of the name changing under us.
    return Refuse(ERROR_BUSY);
}

// Access and inheritance are ignored. The file is opened read-write, and MapViewOfFile decides
// each view's protection.
HANDLE OpenFileMapping(DWORD, BOOL, LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
        return Refuse(ERROR_INVALID_PARAMETER);
    std::string path = MappingPath(name);
    if (path.empty())
        return Refuse(ERROR_FILE_NOT_FOUND);
    FolderLock folder;
    if (!folder.Take(FolderOf(path)))
        return Refuse(ERROR_BUSY);
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Refuse(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        close(fd);
        return Refuse(ERROR_ACCESS_DENIED);
    }
    // Taking the exclusive lock proves nobody holds the name. Closing the descriptor releases that
    // lock.
    if (Lock(fd, F_WRLCK, false)) {
        // A leftover of a holder that died: nobody holds the name.
        if (StillNamedBy(fd, path))
            unlink(path.c_str());
        close(fd);
        return Refuse(ERROR_FILE_NOT_FOUND);
    }
    if (!TakeSharedLock(fd) || !StillNamedBy(fd, path) || fstat(fd, &info) != 0 || info.st_size == 0) {
        close(fd);
        return Refuse(ERROR_FILE_NOT_FOUND);
    }
    SetLastError(ERROR_SUCCESS);
    return NewHandle(std::make_shared<MappingObject>(fd, static_cast<std::size_t>(info.st_size), path));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes)
{
    auto object = LookupHandleAs<MappingObject>(mapping);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::size_t offset = (static_cast<std::size_t>(offsetHigh) << 32) | offsetLow;
    // Example: with size 10000 and 4096-byte pages, offset 4096 and bytes 0 map 5904 bytes; offset
    // 100 is refused.
    if (offset % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) != 0 || offset > object->Size()
        || (bytes != 0 && bytes > object->Size() - offset)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::size_t length = bytes == 0 ? object->Size() - offset : bytes;
    // Read access is always granted; FILE_MAP_WRITE adds write.
    int protection = PROT_READ | ((desiredAccess & FILE_MAP_WRITE) ? PROT_WRITE : 0);
    void* address = mmap(nullptr, length, protection, MAP_SHARED, object->Fd(), static_cast<off_t>(offset));
    if (address == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    std::lock_guard lock(g_viewMutex);
    // The view shares ownership of the object, so closing the handle keeps the file and lock
    // alive.
    g_views.emplace(address, View { std::move(object), length });
    return address;
}

// address must be exactly what MapViewOfFile returned. Entries are removed under the lock, and
// munmap runs outside it. The view's object is released on return, after munmap, possibly running
// the destructor that unlinks the name.
BOOL UnmapViewOfFile(LPCVOID address)
{
    View view;
    {
        std::lock_guard lock(g_viewMutex);
        auto found = g_views.find(address);
        if (found == g_views.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        view = std::move(found->second);
        g_views.erase(found);
    }
    munmap(const_cast<void*>(address), view.length);
    return TRUE;
}
