#pragma once

#include "fslib/PlatformTypes.h"

// One named block of configuration bytes kept in the database, such as the 3D browser's main
// configuration "QUIB_MAIN_CONFIG_V1".

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <memory>
#include <span>

#include "platform/core/Forward.h"

class CFileConfigElement : public CObject {
    DECLARE_SERIAL(CFileConfigElement)

public:
    CFileConfigElement() = default;
    // A block with that name, version and size and no data yet.
    CFileConfigElement(const CString& name, int version, int size);

    void Serialize(CArchive& ar) override;

    // Answers 1 and does nothing else.
    virtual int AlwaysOne(void* unused);
    // Copies size bytes from the buffer into the data, allocating the block on first use;
    // answers 1 when the size is 0 or less (or memory is short), else 0.
    virtual int SetData(const void* buffer);

    // Takes the other block's name, version, size and a fresh copy of its data.
    void CopyFrom(const CFileConfigElement& other);

    const CString& GetName() const { return m_name; }
    int GetVersion() const { return m_version; }
    int GetSize() const { return m_size; }
    // The data bytes, or none.
    const BYTE* GetData() const { return m_data.get(); }
    std::span<const BYTE> GetBytes() const;

private:
    CString m_name;
    int m_version = 0;
    int m_size = 0;
    std::unique_ptr<BYTE[]> m_data;
};
