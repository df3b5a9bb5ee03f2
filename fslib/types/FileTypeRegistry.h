#pragma once

#include "fslib/PlatformTypes.h"

// A thin reader of the system's file-type registry: descriptions of extensions and the list of
// extensions the system knows.

#include "platform/core/CString.h"
#include "platform/win32/Registry.h"

class FileTypeRegistry {
public:
    FileTypeRegistry() = default;
    ~FileTypeRegistry() { Close(); }
    FileTypeRegistry(const FileTypeRegistry&) = delete;
    FileTypeRegistry& operator=(const FileTypeRegistry&) = delete;

    void Open();
    void Close();
    // The extension's class, then the class's description; "A .xyz File" when either is missing.
    CString GetDescription(const CString& extension) const;
    // The next class-registry key from the index on whose name begins with "."; the index moves
    // past each key read. 0 at the end.
    int NextExtension(int& index, char* name, int nameSize = 64) const;

private:
    HKEY m_key = nullptr;
};
