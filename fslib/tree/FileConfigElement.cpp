/*
 * Holds a named, versioned block whose length is m_size. SetData allocates its bytes on first use,
 * CopyFrom gives it a deep copy, and Serialize stores or loads it with a 0/1 flag that says
 * whether bytes follow.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileConfigElement.h"

#include "platform/core/CArchive.h"

#include <cstring>
#include <new>

IMPLEMENT_SERIAL(CFileConfigElement, CObject, 1)

CFileConfigElement::CFileConfigElement(const CString& name, int version, int size)
    : m_name(name)
    , m_version(version)
    , m_size(size)
{
}

int CFileConfigElement::AlwaysOne(void*)
{
    return 1;
}

int CFileConfigElement::SetData(const void* buffer)
{
    if (m_size <= 0)
        return 1;
    if (!m_data) {
        m_data.reset(new (std::nothrow) BYTE[std::size_t(m_size)]);
        if (!m_data)
            return 1;
    }
    std::memcpy(m_data.get(), buffer, std::size_t(m_size));
    return 0;
}

void CFileConfigElement::CopyFrom(const CFileConfigElement& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_version = other.m_version;
    m_size = other.m_size;
    m_data.reset();
    if (other.m_data) {
        // A source with data but no positive size still gives a non-null, empty buffer.
        std::size_t bytes = other.m_size > 0 ? std::size_t(other.m_size) : 0;
        m_data = std::make_unique<BYTE[]>(bytes);
        if (bytes)
            std::memcpy(m_data.get(), other.m_data.get(), bytes);
    }
}

std::span<const BYTE> CFileConfigElement::GetBytes() const
{
    if (!m_data || m_size <= 0)
        return {};
    return { m_data.get(), std::size_t(m_size) };
}

void CFileConfigElement::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        bool hasData = m_data != nullptr;
        ar << m_name << m_version << m_size << DWORD(hasData ? 1 : 0);
        if (hasData && m_size > 0)
            ar.Write(m_data.get(), UINT(m_size));
        return;
    }
    DWORD flag = 0;
    ar >> m_name >> m_version >> m_size >> flag;
    m_data.reset();
    if (ar.Failed())
        return;
    // A flag above 1 or a negative size fails the archive before anything is allocated.
    if (flag > 1 || m_size < 0) {
        ar.Fail(CArchive::tooLarge);
        return;
    }
    if (flag == 1) {
        // Memory is taken only after the archive vouches for that many bytes; a short read then
        // drops the data.
        if (!ar.EnsureAvailable(ULONGLONG(m_size)))
            return;
        // Memory is taken as the bytes are read into it, not zeroed ahead of them.
        m_data = std::make_unique_for_overwrite<BYTE[]>(std::size_t(m_size));
        if (m_size > 0 && !ar.ReadExact(m_data.get(), UINT(m_size)))
            m_data.reset();
    }
}
