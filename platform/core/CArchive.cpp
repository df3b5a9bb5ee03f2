/*
 * Runs the archive's byte stream over a CFile and the class library's encodings for texts, counts,
 * classes and objects. Storing fills a buffer that FlushBuffer hands to the file. Loading either
 * walks a memory file's bytes in place (m_direct) or refills a buffer through FillBuffer; both use
 * the m_cur/m_end window that the header's inline Put and Get also use. Every error goes through
 * Fail, which keeps the first cause and empties the read window. Classes and objects share one
 * running index: storing maps each pointer to its index in m_storeMap, and loading appends entries
 * to m_loadArray so that later tags can refer back to them.
 */
#include "platform/core/CArchive.h"

#include "platform/core/TextEncoding.h"

#include <algorithm>

namespace {

constexpr WORD kNullTag = 0;
// A new class is announced by 0xFFFF. 0x8000 marks a reference to a class already written. 0x7FFF
// escapes to a 32-bit tag whose top bit, kBigClassTag, plays the class role.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Neither map stores an index past this value, so every index stays below kBigClassTag and can
// never be taken for the class bit.
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
// Stored class names are short; a longer one marks a damaged stream.
constexpr WORD kMaxClassNameLength = 64;
// Objects nest through their own records; a damaged stream must not nest without end.
constexpr int kMaxObjectDepth = 1024;
// A long text is read in pieces of this size.
constexpr ULONGLONG kTextPieceBytes = 1 << 20;

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::span<const BYTE> bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    // A trailing odd byte is dropped, because only whole 16-bit units are counted.
    size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
        // A high surrogate is joined with the next unit when that unit is a low surrogate; for
        // example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is
        // consumed.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            std::uint32_t low = bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                tarvik::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // This catches a lone low surrogate, a high surrogate at the end, or a high surrogate not
        // followed by a low one; the unit after it is still decoded on its own.
        if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD;
        tarvik::AppendUtf8(out, u);
    }
    return out;
}

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_file(file)
    , m_loading((mode & load) != 0)
    , m_flushOnDelete((mode & bNoFlushOnDelete) == 0)
{
    // With no file the archive starts failed, so every later read and write returns at once.
    if (!m_file) {
        m_error = genericException;
        return;
    }
    if (m_loading) {
        // A file with no bytes to peek at, including an empty memory file, takes the buffered path
        // below.
        std::span<const BYTE> all = m_file->PeekAll();
        if (!all.empty()) {
            // A memory file: read straight from its bytes.
            ULONGLONG pos = std::min<ULONGLONG>(m_file->GetPosition(), all.size());
            m_direct = true;
            m_bufStart = const_cast<BYTE*>(all.data());
            m_cur = m_bufStart + pos;
            m_end = m_bufStart + all.size();
            m_bufMax = m_end;
            // Slot 0 stays unused so that loaded indices start at 1, as they do when storing.
            m_loadArray.resize(1);
            return;
        }
        m_loadArray.resize(1);
    }
    // Anything below 128, including zero or a negative size, becomes 128; a caller's buffer must
    // hold at least this many bytes.
    size_t size = bufferSize < 128 ? 128 : static_cast<size_t>(bufferSize);
    if (buffer) {
        m_bufStart = static_cast<BYTE*>(buffer);
    } else {
        m_ownBuffer.resize(size);
        m_bufStart = m_ownBuffer.data();
    }
    m_bufMax = m_bufStart + size;
    m_cur = m_bufStart;
    // A loading buffer starts empty, so the first Get falls through to ReadExact and a refill; a
    // storing buffer offers all of its room.
    m_end = m_loading ? m_bufStart : m_bufMax;
}

CArchive::~CArchive()
{
    if (m_closed)
        return;
    // Unless the archive was opened with bNoFlushOnDelete, destruction writes out the buffered
    // bytes just as Close does.
    if (m_flushOnDelete) {
        Close();
    } else {
        Abort();
    }
}

void CArchive::Fail(Error error)
{
    if (m_error == none)
        m_error = error == none ? genericException : error;
    // Setting m_cur to m_end defeats the header's Get fast path, so later reads go through
    // ReadExact and give zero. When storing, Put may still fill the buffer, but FlushBuffer will
    // not write it once the archive has failed.
    if (m_loading)
        m_cur = m_end; // no fast-path read may succeed any more
}

bool CArchive::Close()
{
    if (m_closed)
        return !Failed();
    bool ok = true;
    if (m_file) {
        if (m_loading) {
            if (m_direct) {
                // In direct mode the file's own position never moved, so it is set to the bytes
                // actually consumed.
                m_file->Seek(m_cur - m_bufStart, CFile::begin);
            } else if (m_end > m_cur) {
                // Give back what was buffered but not read, so the file stands after the last value.
                m_file->Seek(-(m_end - m_cur), CFile::current);
            }
        } else {
            ok = FlushBuffer();
        }
    }
    // Closing detaches the file, so a second Close and the destructor do nothing more.
    m_closed = true;
    m_file = nullptr;
    return ok && !Failed();
}

// Buffered stored bytes are dropped, not written.
void CArchive::Abort()
{
    m_closed = true;
    m_file = nullptr;
}

bool CArchive::Flush()
{
    if (m_loading || m_closed)
        return !Failed();
    return FlushBuffer();
}

bool CArchive::FlushBuffer()
{
    size_t n = static_cast<size_t>(m_cur - m_bufStart);
    // The buffer is emptied before the checks, so a failed flush still leaves room for later Puts,
    // which then come to nothing.
    m_cur = m_bufStart;
    if (Failed() || !m_file)
        return false;
    if (n > 0 && !m_file->Write(m_bufStart, static_cast<UINT>(n))) {
        Fail(fileError);
        return false;
    }
    return true;
}

// The unread tail slides to the front and the file is read until at least wanted bytes are
// buffered or it gives 0. For example, 3 bytes left at offset 4093 of a 4096-byte buffer move to
// 0..2, leaving 4093 bytes of room.
bool CArchive::FillBuffer(size_t wanted)
{
    if (Failed() || m_closed || m_direct)
        return static_cast<size_t>(m_end - m_cur) >= wanted;
    size_t left = static_cast<size_t>(m_end - m_cur);
    if (left > 0 && m_cur != m_bufStart)
        std::memmove(m_bufStart, m_cur, left);
    m_cur = m_bufStart;
    m_end = m_bufStart + left;
    while (static_cast<size_t>(m_end - m_cur) < wanted) {
        UINT got = m_file->Read(m_end, static_cast<UINT>(m_bufMax - m_end));
        if (got == 0)
            break;
        m_end += got;
    }
    return static_cast<size_t>(m_end - m_cur) >= wanted;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading) {
        Fail(writeOnly);
        return 0;
    }
    if (Failed() || m_closed || count == 0)
        return 0;
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        size_t avail = static_cast<size_t>(m_end - m_cur);
        if (avail > 0) {
            size_t n = std::min<size_t>(avail, count - done);
            std::memcpy(out + done, m_cur, n);
            m_cur += n;
            done += static_cast<UINT>(n);
            continue;
        }
        if (m_direct)
            break;
        size_t want = count - done;
        // A request as large as the whole buffer skips it and reads once into the caller's memory;
        // a short result ends the read there.
        if (want >= static_cast<size_t>(m_bufMax - m_bufStart)) {
            // Large reads go straight to the caller's buffer.
            UINT got = m_file->Read(out + done, static_cast<UINT>(want));
            done += got;
            break;
        }
        if (!FillBuffer(1))
            break;
    }
    return done;
}

bool CArchive::ReadExact(void* buffer, UINT count)
{
    UINT got = Read(buffer, count);
    if (got == count)
        return true;
    // The whole target is zeroed, including any bytes already copied.
    std::memset(buffer, 0, count); // a failed read gives zero, not a half value
    Fail(m_loading ? endOfFile : writeOnly);
    return false;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading) {
        Fail(readOnly);
        return;
    }
    if (Failed() || m_closed || count == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    // When storing, m_end is always m_bufMax, so this tests the room left in the buffer.
    if (static_cast<size_t>(m_end - m_cur) >= count) {
        std::memcpy(m_cur, in, count);
        m_cur += count;
        return;
    }
    if (!FlushBuffer())
        return;
    // After the flush the buffer is empty; a block at least the buffer's size goes straight to the
    // file, and anything smaller is copied in.
    if (count >= static_cast<size_t>(m_bufMax - m_bufStart)) {
        if (!m_file->Write(in, count))
            Fail(fileError);
        return;
    }
    std::memcpy(m_cur, in, count);
    m_cur += count;
}

ULONGLONG CArchive::Remaining() const
{
    if (!m_loading || m_closed || Failed())
        return 0;
    ULONGLONG buffered = static_cast<ULONGLONG>(m_end - m_cur);
    if (m_direct || !m_file)
        return buffered;
    ULONGLONG length = m_file->GetLength();
    ULONGLONG pos = m_file->GetPosition();
    // This is the buffered bytes plus the file's tail past its position, which the buffer has not
    // read yet.
    return buffered + (length > pos ? length - pos : 0);
}

bool CArchive::EnsureAvailable(ULONGLONG bytes)
{
    if (Failed())
        return false;
    if (Remaining() < bytes) {
        Fail(tooLarge);
        return false;
    }
    return true;
}

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b = 0;
    Get(b);
    // Any non-zero byte reads as true.
    v = b != 0;
    return *this;
}

// ---- Texts ----

CArchive& CArchive::WriteText(const CString& text)
{
    size_t length = text.str().size();
    // A 16-bit length stops below 0xFFFE because a reader takes 0xFFFE as the wide marker and
    // 0xFFFF as the 32-bit escape. For example, 300 writes FF 2C 01 and 70000 writes FF, FFFF,
    // then 70000 as a DWORD.
    if (length < 255) {
        Put(static_cast<BYTE>(length));
    } else if (length < 0xFFFE) {
        Put(static_cast<BYTE>(0xFF));
        Put(static_cast<WORD>(length));
    } else if (length < 0xFFFFFFFFu) {
        Put(static_cast<BYTE>(0xFF));
        Put(static_cast<WORD>(0xFFFF));
        Put(static_cast<DWORD>(length));
    } else {
        Fail(tooLarge);
        return *this;
    }
    Write(text.c_str(), static_cast<UINT>(length));
    return *this;
}

ULONGLONG CArchive::ReadTextLength(bool& wide)
{
    wide = false;
    // There are at most two passes: the first may meet 0xFF 0xFFFE, the wide marker, and the
    // second reads the real prefix. For example, FF FE FF 05 gives wide, 5 characters.
    for (int marker = 0; marker < 2; ++marker) {
        BYTE b = 0;
        Get(b);
        if (b < 0xFF)
            return b;
        WORD w = 0;
        Get(w);
        if (w == 0xFFFE) {
            if (wide)
                break; // a second marker: not a text
            wide = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        DWORD d = 0;
        Get(d);
        return d;
    }
    // A second marker where a prefix belongs fails the archive.
    Fail(genericException);
    return 0;
}

CArchive& CArchive::ReadText(CString& text)
{
    text.Empty();
    if (!m_loading) {
        Fail(writeOnly);
        return *this;
    }
    bool wide = false;
    ULONGLONG length = ReadTextLength(wide);
    if (Failed() || length == 0)
        return *this;
    // A wide length counts 16-bit units, so the byte count is twice the length.
    ULONGLONG bytes = length * (wide ? 2 : 1);
    // The in-place copy is used only for narrow text; wide text must be converted from the raw
    // bytes.
    if (!wide && bytes <= static_cast<ULONGLONG>(m_end - m_cur) && bytes <= m_longestText) {
        // The whole text is buffered (always so for memory files).
        text = std::string_view(reinterpret_cast<const char*>(m_cur), static_cast<size_t>(bytes));
        m_cur += bytes;
        return *this;
    }
    // Both limits are checked before any memory is reserved for the claimed length.
    if (bytes > Remaining()) {
        Fail(endOfFile);
        return *this;
    }
    if (bytes > m_longestText) {
        Fail(tooLarge);
        return *this;
    }
    // A piece at a time: the memory follows the bytes read, whatever length the file claims.
    std::string raw;
    while (raw.size() < bytes) {
        const size_t at = raw.size();
        // A piece is at most 1 MiB, so a damaged length costs memory only as far as bytes actually
        // arrive.
        const size_t piece = static_cast<size_t>(std::min<ULONGLONG>(bytes - at, kTextPieceBytes));
        raw.resize(at + piece);
        if (!ReadExact(raw.data() + at, static_cast<UINT>(piece)))
            return *this;
    }
    if (wide) {
        text = WideToUtf8(std::span(reinterpret_cast<const BYTE*>(raw.data()), raw.size()));
    } else {
        text = std::move(raw);
    }
    return *this;
}

void CArchive::WriteString(const char* text)
{
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

bool CArchive::ReadString(CString& line)
{
    line.Empty();
    if (Failed() || !m_loading)
        return false;
    std::string out;
    bool any = false;
    BYTE b = 0;
    // Bytes are read one by one through Read, and a short read ends the line without failing the
    // archive.
    while (Read(&b, 1) == 1) {
        any = true;
        if (b == '\n')
            break;
        out += static_cast<char>(b);
    }
    // Only one \r directly before the line end is removed.
    if (!out.empty() && out.back() == '\r')
        out.pop_back();
    line = std::move(out);
    // True when any byte was read, so an empty line before "\n" still counts; false only at the
    // end of the input.
    return any;
}

// ---- Counts ----

void CArchive::WriteCount(DWORD_PTR count)
{
    // A count of exactly 0xFFFF takes the escape; for example, 70000 writes FFFF, then 70000 as a
    // DWORD.
    if (count < 0xFFFF) {
        Put(static_cast<WORD>(count));
    } else if (count <= 0xFFFFFFFFu) {
        Put(static_cast<WORD>(0xFFFF));
        Put(static_cast<DWORD>(count));
    } else {
        Fail(tooLarge);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w = 0;
    Get(w);
    if (w != 0xFFFF)
        return w;
    DWORD d = 0;
    Get(d);
    return d;
}

// ---- Objects and classes ----

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    if (Failed())
        return;
    if (m_loading) {
        Fail(readOnly);
        return;
    }
    if (!cls || cls->m_wSchema == kNoSchema) {
        Fail(badClass);
        return;
    }
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag) {
            Put(static_cast<WORD>(kClassTag | index));
        } else {
            Put(kBigObjectTag);
            Put(static_cast<DWORD>(kBigClassTag | index));
        }
        return;
    }
    size_t nameLength = std::strlen(cls->m_lpszClassName);
    if (nameLength >= kMaxClassNameLength) {
        Fail(badClass);
        return;
    }
    if (m_mapCount >= kMaxMapCount) {
        Fail(tooLarge);
        return;
    }
    Put(kNewClassTag);
    // The stored schema drops the VERSIONABLE_SCHEMA flag.
    Put(static_cast<WORD>(cls->m_wSchema & ~VERSIONABLE_SCHEMA));
    Put(static_cast<WORD>(nameLength));
    Write(cls->m_lpszClassName, static_cast<UINT>(nameLength));
    // The index comes from the counter that objects share, taken after the class record is
    // written.
    m_storeMap.emplace(cls, m_mapCount++);
}

void CArchive::WriteObject(const CObject* object)
{
    if (Failed())
        return;
    if (m_loading) {
        Fail(readOnly);
        return;
    }
    if (!object) {
        Put(kNullTag);
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag) {
            Put(static_cast<WORD>(index));
        } else {
            Put(kBigObjectTag);
            // This is the 32-bit form of an object index, written without kBigClassTag.
            Put(index);
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    if (Failed())
        return;
    if (m_mapCount >= kMaxMapCount) {
        Fail(tooLarge);
        return;
    }
    // The index is given before Serialize, so a reference back to this object from inside its own
    // record is written as a back-reference.
    m_storeMap.emplace(object, m_mapCount++);
    // Storing does not change the object; the record interface is shared with loading.
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    if (objectTag)
        *objectTag = 0;
    if (Failed())
        return nullptr;
    if (!m_loading) {
        Fail(writeOnly);
        return nullptr;
    }
    WORD tag = 0;
    Get(tag);
    if (Failed())
        return nullptr;

    const CRuntimeClass* cls = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        WORD wSchema = 0;
        WORD nameLength = 0;
        Get(wSchema);
        Get(nameLength);
        char name[kMaxClassNameLength];
        if (Failed())
            return nullptr;
        // Because the length is checked to be below 64 here, the name fits the buffer.
        if (nameLength == 0 || nameLength >= kMaxClassNameLength) {
            Fail(badClass);
            return nullptr;
        }
        if (!ReadExact(name, nameLength))
            return nullptr;
        cls = CRuntimeClass::FromName(std::string_view(name, nameLength));
        if (!cls || cls->m_wSchema == kNoSchema) {
            Fail(badClass);
            return nullptr;
        }
        // A class without VERSIONABLE_SCHEMA must match the stored schema exactly.
        if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && (cls->m_wSchema & 0xFFFF) != wSchema) {
            Fail(badSchema);
            return nullptr;
        }
        if (m_loadArray.size() > kMaxMapCount) {
            Fail(tooLarge);
            return nullptr;
        }
        storedSchema = wSchema;
        m_loadArray.push_back({ cls, nullptr, storedSchema });
    } else {
        DWORD obTag = 0;
        if (tag == kBigObjectTag) {
            Get(obTag);
            if (Failed())
                return nullptr;
        } else {
            // A 16-bit tag is widened, moving its 0x8000 bit to kBigClassTag: 0x8003 becomes class
            // index 3, and 0x0005 stays object index 5.
            obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & 0x7FFF);
        }
        // Object tags, including 0 for null, go back through objectTag with a null class.
        if (!(obTag & kBigClassTag)) {
            // An object tag: the caller resolves it.
            if (objectTag)
                *objectTag = obTag;
            return nullptr;
        }
        DWORD index = obTag & ~kBigClassTag;
        // Index 0 is the unused slot, so it is never a valid class.
        if (index == 0 || index >= m_loadArray.size()) {
            Fail(badIndex);
            return nullptr;
        }
        const LoadEntry& entry = m_loadArray[index];
        if (!entry.cls) {
            Fail(badClass);
            return nullptr;
        }
        cls = entry.cls;
        storedSchema = entry.schema;
    }
    if (requested && !cls->IsDerivedFrom(requested)) {
        Fail(badClass);
        return nullptr;
    }
    if (schema)
        *schema = storedSchema;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    if (Failed())
        return nullptr;
    UINT schema = 0;
    DWORD objectTag = 0;
    const CRuntimeClass* cls = ReadClass(requested, &schema, &objectTag);
    if (Failed())
        return nullptr;

    if (!cls) {
        if (objectTag == kNullTag)
            return nullptr;
        if (objectTag >= m_loadArray.size()) {
            Fail(badIndex);
            return nullptr;
        }
        CObject* object = m_loadArray[objectTag].object;
        if (!object) {
            // An index that names a class entry fails as badClass; an entry whose object was
            // deleted after a failed load fails as badIndex.
            Fail(m_loadArray[objectTag].cls ? badClass : badIndex);
            return nullptr;
        }
        if (requested && !object->IsKindOf(requested)) {
            Fail(badClass);
            return nullptr;
        }
        return object;
    }

    // The depth limit counts ReadObject calls nested through Serialize.
    if (m_depth >= kMaxObjectDepth) {
        Fail(tooLarge);
        return nullptr;
    }
    CObject* object = cls->CreateObject();
    if (!object) {
        Fail(badClass);
        return nullptr;
    }
    // The entry is pushed before Serialize so that references inside the record can resolve to
    // this object.
    size_t index = m_loadArray.size();
    m_loadArray.push_back({ nullptr, object, schema });
    // The outer object's schema is saved and put back after the nested load.
    UINT savedSchema = m_schema;
    m_schema = schema;
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    m_schema = savedSchema;
    if (Failed()) {
        // The slot is cleared so that GetLoadedObjects and later references never see the deleted
        // object; objects created inside its record keep their entries.
        m_loadArray[index].object = nullptr;
        delete object;
        return nullptr;
    }
    return object;
}

std::vector<CObject*> CArchive::GetLoadedObjects() const
{
    std::vector<CObject*> objects;
    for (const LoadEntry& entry : m_loadArray) {
        if (entry.object)
            objects.push_back(entry.object);
    }
    return objects;
}

UINT CArchive::GetObjectSchema()
{
    UINT schema = m_schema;
    // The schema can be read once per object; later calls give (UINT)-1 until the next load or a
    // SetObjectSchema call.
    m_schema = static_cast<UINT>(-1);
    return schema;
}
