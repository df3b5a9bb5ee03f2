/*
 * Holds one open HKEY_CLASSES_ROOT handle that both lookups read; until Open succeeds,
 * GetDescription gives its fallback text and NextExtension gives 0.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/types/FileTypeRegistry.h"

#include "platform/win32/Errors.h"

void FileTypeRegistry::Open()
{
    // An already open key is kept, so repeated calls open it once; a failed open leaves it null.
    if (!m_key && ::RegOpenKey(HKEY_CLASSES_ROOT, nullptr, &m_key) != LONG(ERROR_SUCCESS))
        m_key = nullptr;
}

void FileTypeRegistry::Close()
{
    if (m_key)
        ::RegCloseKey(m_key);
    m_key = nullptr;
}

CString FileTypeRegistry::GetDescription(const CString& extension) const
{
    char fileClass[1000] = {};
    char description[1000] = {};
    LONG size = sizeof fileClass;
    if (m_key && ::RegQueryValue(m_key, extension, fileClass, &size) == LONG(ERROR_SUCCESS) && fileClass[0]) {
        // The first query overwrote size with the bytes it read, so size is reset before the
        // second query.
        size = sizeof description;
        if (::RegQueryValue(m_key, fileClass, description, &size) == LONG(ERROR_SUCCESS))
            return CString(description);
    }
    return "A " + extension + " File";
}

int FileTypeRegistry::NextExtension(int& index, char* name, int nameSize) const
{
    if (!m_key || !name || nameSize <= 0)
        return 0;
    for (;;) {
        name[0] = 0;
        LONG result = ::RegEnumKey(m_key, DWORD(index), name, DWORD(nameSize));
        if (result != LONG(ERROR_SUCCESS))
            return 0;
        ++index;
        // Class names without a leading dot are skipped; index has already moved past each, so the
        // next call resumes after the match.
        if (name[0] == '.')
            return 1;
    }
}
