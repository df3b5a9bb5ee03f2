#pragma once

#include "fslib/PlatformTypes.h"

// The direct setters of an element, for the library's own builders of entries that are neither
// scanned nor loaded (category folders, mirrored folders, link and virtual entries) and for the
// library's tests. Private to the library: a program changes elements only through their
// operations, so the tree and the disk cannot drift apart.

#include "fslib/tree/FileElement.h"

struct ElementBuilder {
    static void SetKind(CFileElement& element, int kind) { element.SetKind(kind); }
    static void SetAttributes(CFileElement& element, DWORD attributes) { element.SetAttributes(attributes); }
    static void SetTimes(CFileElement& element, FILETIME creation, FILETIME access, FILETIME write)
    {
        element.SetTimes(creation, access, write);
    }
    static void SetSize(CFileElement& element, ULONGLONG size) { element.SetSize(size); }
    static void SetName(CFileElement& element, const CString& name) { element.SetName(name); }
    static void SetParentKey(CFileElement& element, LONG key) { element.SetParentKey(key); }
};
