#pragma once

#include "fslib/PlatformTypes.h"

// An entry of a virtual drive: a folder made in the drive, a reference to a real item, or an
// entry holding its own real file in the user folder. This holds what the database stores of it.

#include "fslib/FileElement.h"

class CVirtualFileElement : public CFileElement {
    DECLARE_SERIAL(CVirtualFileElement)

public:
    CVirtualFileElement() = default;
    // A folder of a virtual drive (or the drive itself without a parent): its times are now,
    // it has an empty children container of kind 5 and stands for itself.
    static CVirtualFileElement* NewNamed(const CString& name, CFileElement* parent, FileSystemRoot* root);

    DWORD GetRecordTag() const override { return 1; }
    void Load(ZyArchive& ar) override;
    void Store(CArchive& ar) const override;

    // The key of the element this entry stands for, -1 when unknown.
    LONG GetTargetKey() const { return m_targetKey; }
    void SetTargetKey(LONG key) { m_targetKey = key; }
    // 1 when the entry holds a real file of its own; on a drive's top entry, the count of them.
    int GetHasRealFile() const { return m_hasRealFile; }
    void SetHasRealFileCount(int count) { m_hasRealFile = count; }

protected:
    LONG m_targetKey = -1;
    int m_hasRealFile = 0;
};
