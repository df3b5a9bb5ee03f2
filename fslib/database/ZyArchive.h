#pragma once

#include "fslib/PlatformTypes.h"

// The archive that carries a root while its database loads: every element read through it is
// registered in that root. It also keeps what the reader checks as it goes, so a damaged or
// hostile file stops the load cleanly instead of building a broken tree.

#include "platform/core/CArchive.h"
#include "platform/core/CString.h"

#include <unordered_set>

#include "fslib/Forward.h"

class ZyArchive : public CArchiveContext {
public:
    // Nesting deeper than this is taken as a damaged file (no real tree comes near it).
    static constexpr int kMaxDepth = 1000;

    ZyArchive(CArchive& archive, FileSystemRoot* root)
        : m_archive(archive)
        , m_root(root)
    {
        m_archive.SetContext(this);
    }
    ~ZyArchive() override { m_archive.SetContext(nullptr); }
    ZyArchive(const ZyArchive&) = delete;
    ZyArchive& operator=(const ZyArchive&) = delete;

    CArchive& Archive() { return m_archive; }
    FileSystemRoot* GetRoot() const { return m_root; }

    // Stops the load with a reason (the first reason is kept).
    bool Fail(const char* reason);
    bool Failed() const { return !m_reason.IsEmpty() || m_archive.Failed(); }
    CString GetReason() const;

    // While set, elements read are not entered in the key map (a second copy of elements already
    // loaded, as the categoriser's record holds).
    bool IsShadow() const { return m_shadow > 0; }
    void BeginShadow() { ++m_shadow; }
    void EndShadow() { --m_shadow; }

    // Nesting of element records.
    bool Enter();
    void Leave() { --m_depth; }

    // Takes ownership of an object read from the archive; false when it was claimed before (a
    // stored back-reference to an object that already has an owner).
    bool ClaimObject(const void* object) { return m_claimed.insert(object).second; }

    // The ZyArchive a CArchive belongs to while a load runs, or none.
    static ZyArchive* From(CArchive& archive) { return dynamic_cast<ZyArchive*>(archive.GetContext()); }

private:
    CArchive& m_archive;
    FileSystemRoot* m_root;
    CString m_reason;
    int m_depth = 0;
    int m_shadow = 0;
    std::unordered_set<const void*> m_claimed;
};
