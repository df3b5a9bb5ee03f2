/*
 * Holds an exclusive advisory flock on an open descriptor of a folder. Take polls for the lock
 * with a growing pause until a deadline, and the descriptor stays open in m_fd until the
 * destructor closes it, which lets the lock go.
 */
#include "platform/win32/FolderLock.h"

#include "platform/win32/Errors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace win32 {

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool FolderLock::Take(const std::string& hostFolder)
{
    // A second Take while the lock is held succeeds without opening anything, so the lock is not
    // counted and one destruction frees it.
    if (m_fd >= 0)
        return true;
    int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A missing path, or one that is not a folder, both report ERROR_PATH_NOT_FOUND; every
        // other open error goes through ErrorFromErrno.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return false;
    }
    // Polled rather than blocking, so a holder that hangs cannot hold us for ever.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            SetLastError(ErrorFromErrno(errno));
            break;
        }
        if (Clock::now() > deadline) {
            SetLastError(ERROR_SHARING_VIOLATION);
            break;
        }
        std::this_thread::sleep_for(pause);
        // The pause doubles from 50 µs (50, 100, 200, 400, 800, 1600) and then stays at 2000 µs.
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
    // Only the failure paths close fd here; on success it belongs to m_fd.
    close(fd);
    return false;
}

}
