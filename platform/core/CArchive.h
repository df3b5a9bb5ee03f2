#pragma once
// An archive reads or writes a stream of values over a CFile, byte for byte in the class
// library's encodings:
//
//   integers and floats   little-endian, their own width (LONG and DWORD 32 bits; long and
//                         size_t are 64 bits here, so stored fields use the fixed-width types)
//   text                  length < 255: 1 byte; < 0xFFFE: 0xFF + 16-bit; else 0xFF, 0xFFFF +
//                         32-bit; then the bytes, no terminator. On reading, 0xFF 0xFFFE marks a
//                         text of 16-bit characters with its own prefix (converted to UTF-8).
//   count                 16-bit; 0xFFFF + 32-bit when the count is 0xFFFF or more
//   object                0x0000 null; 0xFFFF new class: 16-bit schema, 16-bit name length,
//                         name, then the object's own record; 0x8000|i a class already written
//                         (index i), then the record; i < 0x7FFF alone: the object already
//                         written as index i; 0x7FFF + 32-bit for indices from 0x7FFF on.
//                         Indices count classes and objects in the order written, from 1.
//
// Nothing throws. A read past the end of the input, or an inconsistent stream (unknown class,
// bad index, wrong schema), puts the archive into a failed state: the read and every later one
// give zero, empty or null, and Failed() / GetError() tell the caller. A failed write (disk
// full) fails the archive the same way. Callers check once at the end of a record or file.

#include "platform/core/CFile.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/CopyBytes.h"

#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

// The base of a loader's context carried by an archive; loaders find theirs with dynamic_cast.
class CArchiveContext {
public:
    virtual ~CArchiveContext() = default;
};

class CArchive {
public:
    enum Mode : UINT { store = 0,
        load = 1,
        bNoFlushOnDelete = 2 };

    // Why an archive failed: the values up to badSchema are the class library's archive error
    // causes; fileError and tooLarge are this archive's own.
    enum Error {
        none = 0,
        genericException = 1,
        readOnly = 2, // a write to a loading archive
        endOfFile = 3, // the input ended inside a value
        writeOnly = 4, // a read from a storing archive
        badIndex = 5, // an object or class index that was never given out
        badClass = 6, // an unknown class, one that cannot be created, or of the wrong kind
        badSchema = 7, // a stored schema this program cannot read
        fileError = 8, // the file refused a write or flush
        tooLarge = 9, // a length or count beyond what the input or a limit allows
    };

    // The default buffer is 4096 bytes, as the stored formats are written with.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Writes out what is buffered (storing) and detaches from the file. Answers false when the
    // archive had failed or the file refused the bytes.
    bool Close();
    // Detaches without writing anything more.
    void Abort();
    bool Flush();

    bool Failed() const { return m_error != none; }
    Error GetError() const { return m_error; }
    // Puts the archive into the failed state (a reader's own consistency checks use it).
    void Fail(Error error);

    // Raw bytes. Read answers the number of bytes read; a short read does not fail the archive
    // (the caller sees the count), but every typed read below does.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or fails the archive (and zero-fills the rest).
    bool ReadExact(void* buffer, UINT count);

    // Whether at least `bytes` more bytes can be read. Answers false and fails the archive with
    // tooLarge when the input is known to be shorter; used before allocating for a count.
    bool EnsureAvailable(ULONGLONG bytes);
    // The bytes left to read, when the file can tell (memory files and disk files can).
    ULONGLONG Remaining() const;
    // The longest text a load takes, in stored bytes: a reader whose texts are names and paths
    // fails a longer one as tooLarge before it reads it. Unlimited unless set.
    void SetLongestText(ULONGLONG bytes) { m_longestText = bytes; }

    // Little-endian values.
    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(DWORD v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(long v) { return Put(static_cast<std::int64_t>(v)); }
    CArchive& operator<<(unsigned long v) { return Put(static_cast<std::uint64_t>(v)); }
    CArchive& operator<<(long long v) { return Put(v); }
    CArchive& operator<<(unsigned long long v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(bool v) { return Put(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(const CString& text)
    {
        // Short texts that fit the buffer take the inline path; the rest WriteText.
        size_t n = text.str().size();
        if (n < 255 && !m_loading && static_cast<size_t>(m_end - m_cur) > n) {
            *m_cur = static_cast<BYTE>(n);
            tarvik::detail::CopyBytes(m_cur + 1, text.c_str(), n);
            m_cur += n + 1;
            return *this;
        }
        return WriteText(text);
    }
    CArchive& operator<<(const char* text) { return *this << CString(text); }
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }
    // A raw pointer would otherwise be written as a bool.
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(DWORD& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(long& v) { return GetAs<std::int64_t>(v); }
    CArchive& operator>>(unsigned long& v) { return GetAs<std::uint64_t>(v); }
    CArchive& operator>>(long long& v) { return Get(v); }
    CArchive& operator>>(unsigned long long& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(CString& text)
    {
        if (m_loading && m_cur < m_end && *m_cur < 255 && static_cast<size_t>(m_end - m_cur) > *m_cur) {
            size_t n = *m_cur;
            text = std::string_view(reinterpret_cast<const char*>(m_cur + 1), n);
            m_cur += n + 1;
            return *this;
        }
        return ReadText(text);
    }
    // Any stored object (null for a stored null). Typed reads come from DECLARE_SERIAL.
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    // Collection counts.
    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    // Objects and classes with the shared index map. ReadObject answers null for a stored null,
    // and null with the archive failed for anything that cannot be read; an object created by
    // this read whose own record fails is deleted again. The caller owns a new object; an object
    // read again by reference is the same pointer as before.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    // Every object this loading archive created and did not delete again, in the order read.
    // A loader whose objects do not own one another can delete these after a failed read.
    std::vector<CObject*> GetLoadedObjects() const;
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
        DWORD* objectTag = nullptr);
    // The schema of the object being loaded (for classes with VERSIONABLE_SCHEMA); (UINT)-1 when
    // there is none. Reading it clears it, as the class library does.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_schema = schema; }

    // Text lines (for text files written through an archive): WriteString writes the bytes as
    // they are; ReadString reads up to and without the line end ("\n" or "\r\n").
    void WriteString(const char* text);
    bool ReadString(CString& line);

    // The document being read or written (the class library's UI half sets it).
    void* m_pDocument = nullptr;

    // What a loader reading a larger structure keeps while the archive runs (the file-system
    // database's root and checks, for instance); none unless a loader sets one.
    CArchiveContext* GetContext() const { return m_context; }
    void SetContext(CArchiveContext* context) { m_context = context; }

private:
    CArchiveContext* m_context = nullptr;
    ULONGLONG m_longestText = ~ULONGLONG(0);

    template<typename T>
    CArchive& Put(T v)
    {
        if (m_cur + sizeof(T) <= m_end && !m_loading) {
            std::memcpy(m_cur, &v, sizeof(T));
            m_cur += sizeof(T);
        } else {
            Write(&v, sizeof(T));
        }
        return *this;
    }
    template<typename T>
    CArchive& Get(T& v)
    {
        if (m_cur + sizeof(T) <= m_end && m_loading) {
            std::memcpy(&v, m_cur, sizeof(T));
            m_cur += sizeof(T);
        } else {
            v = T {};
            ReadExact(&v, sizeof(T));
        }
        return *this;
    }
    template<typename Stored, typename T>
    CArchive& GetAs(T& v)
    {
        Stored s {};
        Get(s);
        v = static_cast<T>(s);
        return *this;
    }

    CArchive& WriteText(const CString& text);
    CArchive& ReadText(CString& text);
    bool FillBuffer(size_t wanted);
    bool FlushBuffer();
    void ReadTextBytes(std::string& out, ULONGLONG length, bool wide);
    ULONGLONG ReadTextLength(bool& wide);

    struct LoadEntry {
        const CRuntimeClass* cls = nullptr; // set for class entries
        CObject* object = nullptr; // set for object entries
        UINT schema = 0;
    };

    CFile* m_file;
    bool m_loading;
    bool m_flushOnDelete;
    bool m_closed = false;
    Error m_error = none;
    UINT m_schema = static_cast<UINT>(-1);

    std::vector<BYTE> m_ownBuffer;
    BYTE* m_bufStart = nullptr;
    BYTE* m_bufMax = nullptr; // end of the buffer's room
    BYTE* m_cur = nullptr;
    BYTE* m_end = nullptr; // loading: end of buffered bytes; storing: end of room
    // Loading directly from a memory file's bytes (no copy): m_cur/m_end walk that block.
    bool m_direct = false;

    // Storing: what has been written, with its index. Loading: index -> entry (slot 0 unused).
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    DWORD m_mapCount = 1;
    int m_depth = 0; // objects being loaded inside one another
};
