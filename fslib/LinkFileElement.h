#pragma once

#include "fslib/PlatformTypes.h"

// An entry of a categorised drive, standing for a real folder or file. This holds what the
// database stores of it.

#include "fslib/FileElement.h"

class CLinkFileElement : public CFileElement {
    DECLARE_SERIAL(CLinkFileElement)

public:
    CLinkFileElement() = default;

    DWORD GetRecordTag() const override { return 2; }
    void Load(ZyArchive& ar) override;
    void Store(CArchive& ar) const override;

    // The key of the real element this entry stands for.
    LONG GetTargetKey() const { return m_targetKey; }
    void SetTargetKey(LONG key) { m_targetKey = key; }

protected:
    LONG m_targetKey = -1;
};
