/*
 * Implements disk files over POSIX descriptors and memory files over a byte vector or a caller's
 * block, and turns failures into a stored cause instead of an exception. Open passes the name
 * through the process-wide path mapper when one is installed, opens the host path and rejects
 * directories. Read, Write, Seek and the rest then work on that descriptor, and most failures
 * record a cause through CauseFromErrno or a fixed value. CMemFile reads and writes at m_position
 * within m_size, and Reserve decides whether the caller's block is big enough, must move into
 * owned storage, or cannot grow. Close and Detach drop the storage and reset size and position.
 */
#include "platform/core/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

// A function-local static is built on first use, so a mapper can be installed or consulted from
// any static initializer. Every CFile shares this single mapper.
CFile::PathMapper& Mapper()
{
    static CFile::PathMapper mapper;
    return mapper;
}

} // namespace

// Several unrelated errno values fold into one cause, so the exact value survives only in
// m_lOsError. Anything not listed, EINTR included, gives genericException.
int CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
        return badSeek;
    default:
        return genericException;
    }
}

void CFile::SetPathMapper(PathMapper mapper)
{
    Mapper() = std::move(mapper);
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // Closing first keeps a reused CFile from leaking its previous descriptor, and the cause is
    // cleared so a successful open leaves none.
    Close();
    m_lastCause = CFileException::none;
    // Each early exit goes through fail, which stores the cause and, when the caller passed an
    // exception object, fills it in too (with an empty name for a null name). It always answers
    // FALSE.
    auto fail = [&](int cause, int osError) {
        m_lastCause = cause;
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = osError;
            error->m_strFileName = fileName ? fileName : "";
        }
        return FALSE;
    };
    // No system call has been made at this point, yet ENOENT is reported as the OS error.
    if (!fileName || !*fileName)
        return fail(CFileException::badPath, ENOENT);

    int flags = O_CLOEXEC;
    bool writing = true;
    // Only the low two bits choose the access mode, and the value 3 is rejected. The share,
    // inherit and text/binary flags are not read.
    switch (openFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        writing = false;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        return fail(CFileException::genericException, EINVAL);
    }
    // modeCreate truncates unless modeNoTruncate is also given. It counts as writing for the
    // mapper even with modeRead, because the file may be created.
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
        writing = true;
    }

    std::string hostPath = fileName;
    // The mapper sees the name as given, while m_strFileName keeps that name rather than the host
    // path.
    if (Mapper()) {
        std::optional<std::string> mapped = Mapper()(fileName, writing);
        if (!mapped)
            return fail(CFileException::badPath, ENOENT);
        hostPath = std::move(*mapped);
    }

    // With O_CREAT, a new file gets mode 0666 less the process umask.
    int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        int e = errno;
        return fail(CFileException::CauseFromErrno(e), e);
    }
    struct stat st { };
    // Opening a directory read-only succeeds at the system level, so fstat catches it here. If
    // fstat itself fails, the descriptor is kept.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }
    m_fd = fd;
    m_strFileName = fileName;
    return TRUE;
}

void CFile::Close()
{
    if (m_fd >= 0) {
        // Close has no result, so a failing close can only be seen through GetLastCause. The
        // descriptor is marked closed either way.
        if (::close(m_fd) != 0)
            m_lastCause = CFileException::CauseFromErrno(errno);
        m_fd = -1;
    }
}

void CFile::Abort()
{
    // Unlike Close, this leaves m_lastCause untouched whatever close reports.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0) {
        m_lastCause = CFileException::invalidFile;
        return 0;
    }
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // The loop retries on EINTR and on short reads until count bytes arrive or end of file. After
    // an error, the bytes read before it are still returned and the cause is stored.
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_lastCause = CFileException::CauseFromErrno(errno);
            break;
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0) {
        m_lastCause = CFileException::invalidFile;
        return FALSE;
    }
    const BYTE* in = static_cast<const BYTE*>(buffer);
    UINT done = 0;
    // Bytes already written before an error stay in the file, and FALSE does not say how many
    // there were.
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_lastCause = CFileException::CauseFromErrno(errno);
            return FALSE;
        }
        done += static_cast<UINT>(n);
    }
    return TRUE;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR
        : from == end                                       ? SEEK_END
                                                            : -1;
    // A closed file gives invalidFile and an unknown origin gives badSeek. On success the new
    // absolute offset is returned.
    if (m_fd < 0 || whence < 0) {
        m_lastCause = m_fd < 0 ? CFileException::invalidFile : CFileException::badSeek;
        return -1;
    }
    off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (at < 0) {
        m_lastCause = CFileException::badSeek;
        return -1;
    }
    return at;
}

ULONGLONG CFile::GetPosition() const
{
    // Zero is returned for a closed file and for a failed lseek alike, so it cannot be told apart
    // from the start of the file.
    if (m_fd < 0)
        return 0;
    off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st { };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
    // ftruncate shortens the file or pads it with zero bytes. The file position is not moved.
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0) {
        m_lastCause = m_fd < 0 ? CFileException::invalidFile : CFileException::CauseFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Flush()
{
    if (m_fd < 0)
        return FALSE;
    // fsync failing with EINVAL or EROFS means this file cannot be synced, which is treated as
    // nothing to flush rather than as a failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        m_lastCause = CFileException::CauseFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

CString CFile::GetFileName() const
{
    // Cuts after the last separator of either kind. For "C:\DATA\A.TXT", ReverseFind('\\') gives 7
    // and '/' gives -1, so Mid(8) returns "A.TXT". With no separator, cut is -1 and the whole name
    // comes back.
    int cut = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(cut + 1);
}

// ---- CMemFile ----

CMemFile::CMemFile(UINT growBytes)
    : m_growBytes(growBytes ? growBytes : 1024)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes)
{
    Attach(buffer, size, growBytes);
}

// The size and capacity are the span's length. Writes fail because Reserve refuses whenever
// m_readOnly is set.
CMemFile::CMemFile(std::span<const BYTE> readOnly)
    : m_readOnly(readOnly.data())
    , m_capacity(readOnly.size())
    , m_size(readOnly.size())
    , m_growBytes(0)
{
}

BOOL CMemFile::Open(const char*, UINT, CFileException* error)
{
    // A memory file is always open; opening by name makes no sense for it.
    if (error)
        error->m_cause = CFileException::genericException;
    // Only the optional exception object is filled. m_lastCause stays unchanged.
    return FALSE;
}

void CMemFile::Close()
{
    // shrink_to_fit actually releases the owned memory. Caller blocks are forgotten but never
    // freed. Afterwards the file is an empty owned file, and writes grow m_own.
    m_own.clear();
    m_own.shrink_to_fit();
    m_external = nullptr;
    m_readOnly = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
}

// A read-only block wins over a caller's writable block, which wins over owned storage.
const BYTE* CMemFile::Base() const
{
    if (m_readOnly)
        return m_readOnly;
    if (m_external)
        return m_external;
    return m_own.data();
}

BYTE* CMemFile::MutableBase()
{
    // This is reached only after Reserve has succeeded, and Reserve refuses read-only files, so
    // the read-only block is never handed out as writable.
    return m_external ? m_external : m_own.data();
}

// On true, at least size bytes are writable from MutableBase(). Example with owned storage and
// growBytes 1024: needing 10 bytes from empty gives max(10, 0) = 10, rounded up to 1024. Later
// needing 1100 gives max(1100, 1536) = 1536, which rounds up to 2048.
bool CMemFile::Reserve(size_t size)
{
    if (m_readOnly)
        return false;
    if (m_external) {
        if (size <= m_capacity)
            return true;
        // growBytes 0 marks the caller's block as fixed, so the write or SetLength fails with
        // diskFull.
        if (m_growBytes == 0)
            return false;
        // A growable caller's block moves into our own storage.
        m_own.assign(m_external, m_external + m_size);
        m_external = nullptr;
    }
    // m_own.size(), not its capacity, is the writable room here, because resize makes every byte
    // up to it addressable.
    if (size > m_own.size()) {
        // Whole steps of growBytes, and never less than half again, so that many small writes
        // to a file with small steps still move its bytes only a few times.
        size_t grown = std::max(size, m_own.size() + m_own.size() / 2);
        if (m_growBytes > 0)
            grown = (grown + m_growBytes - 1) / m_growBytes * m_growBytes;
        m_own.resize(grown);
    }
    return true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // A position moved past the end by Seek reads nothing.
    if (m_position >= m_size)
        return 0;
    size_t n = std::min<size_t>(count, m_size - m_position);
    std::memcpy(buffer, Base() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

BOOL CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return TRUE;
    // Writing inside the data overwrites it without changing m_size. Writing past the end extends
    // m_size to endAt. When Reserve fails, nothing is written and the position stays where it was.
    size_t endAt = m_position + count;
    if (!Reserve(endAt)) {
        SetCause(CFileException::diskFull);
        return FALSE;
    }
    std::memcpy(MutableBase() + m_position, buffer, count);
    m_position = endAt;
    m_size = std::max(m_size, endAt);
    return TRUE;
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_position)
        : from == end                                   ? static_cast<LONGLONG>(m_size)
                                                        : -1;
    // Only a result below zero is rejected, so seeking past the end is allowed. With m_size 100,
    // Seek(-30, end) gives 70, while Seek(-101, end) fails.
    if (base < 0 || (offset < 0 && -offset > base)) {
        SetCause(CFileException::badSeek);
        return -1;
    }
    m_position = static_cast<size_t>(base + offset);
    return static_cast<LONGLONG>(m_position);
}

BOOL CMemFile::SetLength(ULONGLONG newLength)
{
    // Growth is zero-filled from the old size, and shrinking pulls the position back. With size 10
    // and position 8, SetLength(4) leaves the position at 4.
    if (newLength > std::numeric_limits<UINT>::max() || !Reserve(static_cast<size_t>(newLength))) {
        SetCause(CFileException::diskFull);
        return FALSE;
    }
    if (newLength > m_size)
        std::memset(MutableBase() + m_size, 0, static_cast<size_t>(newLength) - m_size);
    m_size = static_cast<size_t>(newLength);
    if (m_position > m_size)
        m_position = m_size;
    return TRUE;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    // Close drops any owned storage first. A nonzero growBytes lets the block be outgrown later,
    // at which point Reserve copies its data into owned storage.
    Close();
    m_external = buffer;
    m_capacity = size;
    // A block given with growBytes 0 holds data to read; otherwise it starts empty, as room.
    m_size = growBytes == 0 ? size : 0;
    m_growBytes = growBytes;
}

std::vector<BYTE> CMemFile::Detach()
{
    // Copies the m_size current bytes from whichever storage is active, then empties the file. A
    // caller's block is not freed.
    std::vector<BYTE> bytes(Base(), Base() + m_size);
    Close();
    return bytes;
}
