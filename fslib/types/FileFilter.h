#pragma once

#include "fslib/PlatformTypes.h"

// The inclusion filter: the file types that the drives tree shows. A scan leaves out every file
// whose extension is not on it, unless it accepts everything. Stored in the drives database.

#include "fslib/types/FileTypeRegistry.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Forward.h"

class CFileFilterElement : public CObject {
    DECLARE_SERIAL(CFileFilterElement)

public:
    CFileFilterElement() = default;
    // An empty description is read from the registry.
    CFileFilterElement(const CString& extension, const CString& description);

    void Serialize(CArchive& ar) override;
    const CString& GetExtensionRef() const { return m_extension; }
    CString GetDescription() const { return m_description; }

private:
    CString m_extension;
    CString m_description;
};

class CFileFilter : public CObject {
    DECLARE_SERIAL(CFileFilter)

public:
    // The default list of 37 extensions, accept-all off.
    CFileFilter();
    ~CFileFilter() override;

    void Serialize(CArchive& ar) override;

    // Adds the extension of a name (upper-cased) with a description (from the registry when
    // empty). 1 when it was already on the list (or the name has none), 0 when added.
    int AddExtension(const CString& nameOrExtension, const CString& description);
    // Takes the entry when its extension is new (0); leaves it with the caller otherwise (1).
    int AddElement(std::unique_ptr<CFileFilterElement>& entry);
    // 1 when the accept-all mode is set or the name's extension is on the list.
    int Accepts(const CString& name) const;
    // The same for a name as a directory listing gives it, without copying it.
    bool AcceptsName(std::string_view name) const;
    int RemoveAll();

    int GetAcceptAll() const { return m_acceptAll; }
    void SetAcceptAll(int mode) { m_acceptAll = mode; }
    int GetCount() const { return int(m_entries.size()); }

    // Iteration in the order the entries were added.
    POSITION GetStartPosition() const;
    POSITION GetNextPosition(POSITION position) const;
    CFileFilterElement* GetElementAt(POSITION position) const;

    FileTypeRegistry& GetRegistry() { return m_registry; }

private:
    static std::string KeyOf(const CString& extension);

    int m_acceptAll = 0;
    std::vector<std::unique_ptr<CFileFilterElement>> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
    FileTypeRegistry m_registry;
};
