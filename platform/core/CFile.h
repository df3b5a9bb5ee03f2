#pragma once
// Files as the class library presents them: a disk file (CFile) and a file in memory
// (CMemFile). Failures are results, never exceptions: Open answers FALSE and fills an optional
// CFileException; Read answers the bytes read; Write, Flush, SetLength answer FALSE; Seek
// answers -1. GetLastCause() keeps the cause of the last failure.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The cause of a file failure, filled by CFile::Open (no exception is ever thrown).
struct CFileException {
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    int m_cause = none;
    LONG m_lOsError = 0; // errno of the failing call, 0 when none
    CString m_strFileName;

    static int CauseFromErrno(int error);
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0x0,
        current = 0x1,
        end = 0x2 };

    // Maps a path as the system's code spells it to a host path. Installed once by the kernel
    // substitute (drive letters, "\" separators); without one, paths are used as they are.
    // Answers nothing when the path cannot be mapped (the open then fails with badPath).
    using PathMapper = std::function<std::optional<std::string>(std::string_view path, bool forWriting)>;
    static void SetPathMapper(PathMapper mapper);

    CFile() = default;
    ~CFile() override;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without reporting anything (used on failure paths).
    virtual void Abort();
    virtual bool IsOpen() const { return m_fd >= 0; }

    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    LONGLONG SeekToBegin() { return Seek(0, begin); }
    LONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG newLength);
    virtual BOOL Flush();

    const CString& GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    int GetLastCause() const { return m_lastCause; }

    // Memory files hand out their bytes directly so an archive can skip a copy; a disk file has
    // none (empty span).
    virtual std::span<const BYTE> PeekAll() const { return {}; }

protected:
    void SetCause(int cause) { m_lastCause = cause; }

private:
    int m_fd = -1;
    CString m_strFileName;
    int m_lastCause = CFileException::none;
};

// A file held in memory: either its own growing block or a caller's fixed block.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)

public:
    explicit CMemFile(UINT growBytes = 1024);
    // Works on the caller's block; with growBytes 0 it cannot grow beyond size.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Reads from a fixed block of bytes that it never changes; writes fail.
    explicit CMemFile(std::span<const BYTE> readOnly);

    BOOL Open(const char*, UINT, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_size; }
    BOOL SetLength(ULONGLONG newLength) override;
    BOOL Flush() override { return TRUE; }

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands back the caller's block (or a copy of its own) and empties the file.
    std::vector<BYTE> Detach();

    // The bytes of the file.
    std::span<const BYTE> Data() const { return { Base(), m_size }; }
    std::span<const BYTE> PeekAll() const override { return Data(); }

private:
    const BYTE* Base() const;
    BYTE* MutableBase();
    bool Reserve(size_t size);

    std::vector<BYTE> m_own; // used unless the file works on a caller's block
    BYTE* m_external = nullptr; // caller's writable block
    const BYTE* m_readOnly = nullptr; // caller's read-only block
    size_t m_capacity = 0; // of the caller's block
    size_t m_size = 0;
    size_t m_position = 0;
    UINT m_growBytes = 1024;
};
