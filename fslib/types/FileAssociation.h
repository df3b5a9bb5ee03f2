#pragma once

#include "fslib/PlatformTypes.h"

// The association cache: turns a file into its icon and keeps one icon per extension (as
// written), so a folder of a thousand text files costs one extraction. Folders and the files that
// carry their own icon (".exe", ".dll", ".lnk") are extracted afresh and kept under their path.
//
// Icons are opaque handles made by an IconExtractor, which the program supplies (the graphics
// layer's icons); without one there are no icons. An item on a drive whose root does not answer
// gets its icon by its kind, so drawing it never waits for the drive; so does an item the disk no
// longer holds.

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace fslib {

using IconHandle = std::uintptr_t; // 0 is no icon

class IconExtractor {
public:
    virtual ~IconExtractor() = default;
    // The first small icon the file itself holds.
    virtual IconHandle ExtractSmall(const CString& path) = 0;
    // The icon associated with the file (a document's shows its program's icon).
    virtual IconHandle ExtractAssociated(const CString& path) = 0;
    // An icon by the path's kind alone, the disk not looked at (an item on a drive that does not
    // answer); none by default.
    virtual IconHandle ExtractByKind(const CString& path, bool folder, bool small) { return 0; }
    virtual void Destroy(IconHandle icon) = 0;
};

} // namespace fslib

// Holds one icon and destroys it with itself.
class CFileAssociationElement {
public:
    CFileAssociationElement(fslib::IconHandle icon, fslib::IconExtractor* extractor)
        : m_icon(icon)
        , m_extractor(extractor)
    {
    }
    ~CFileAssociationElement();
    CFileAssociationElement(const CFileAssociationElement&) = delete;
    CFileAssociationElement& operator=(const CFileAssociationElement&) = delete;
    fslib::IconHandle GetIcon() const { return m_icon; }

private:
    fslib::IconHandle m_icon;
    fslib::IconExtractor* m_extractor;
};

class CFileAssociation {
public:
    CFileAssociation() = default;
    ~CFileAssociation() { RemoveAll(); }
    CFileAssociation(const CFileAssociation&) = delete;
    CFileAssociation& operator=(const CFileAssociation&) = delete;

    // The program's extractor (it must outlive the cache's icons); none: no icons.
    void SetExtractor(fslib::IconExtractor* extractor);
    fslib::IconExtractor* GetExtractor() const { return m_extractor; }

    // The icon for a path; none for a file name without a dot.
    fslib::IconHandle GetIcon(const CString& path, bool folder, bool small);
    // For a cached file of an own-icon type: drops the entry and its icon (1); otherwise 0 and
    // the icon stays with the cache.
    int ReleaseIcon(const CString& path, bool folder);
    static int HasOwnIcon(const CString& extension);
    // True when the icon is one the cache keeps (it must not be destroyed by its user).
    bool Holds(fslib::IconHandle icon) const;
    void RemoveAll();
    std::size_t GetCount() const { return m_cache.size(); }

private:
    fslib::IconHandle Extract(const CString& path, bool folder, bool small);
    fslib::IconExtractor* m_extractor = nullptr;
    std::unordered_map<std::string, std::unique_ptr<CFileAssociationElement>> m_cache;
};

// The program's one association cache.
CFileAssociation& TheFileAssociation();
