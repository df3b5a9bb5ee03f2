#pragma once

// The properties of a file, a folder or a selection of several (template 147): name, kind,
// place, size, the three times and the four attributes. Display only.

#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/PropertiesPainting.h"

#include "fslib/Forward.h"

namespace korrel {

inline constexpr UINT kFilePropertiesTemplate = 147;
inline constexpr int kPropertiesCreated = 1008;
inline constexpr int kPropertiesModified = 1009;
inline constexpr int kPropertiesAccessed = 1010;
inline constexpr int kPropertiesReadOnly = 1011;
inline constexpr int kPropertiesHidden = 1012;
inline constexpr int kPropertiesArchive = 1013;
inline constexpr int kPropertiesSystem = 1014;

class FilePropertiesDialog : public CDialog {
public:
    // `several` for a selection of more than one; `size` the total the caller has counted, or 0.
    FilePropertiesDialog(CWnd* parent, CFileElement& element, BOOL several, ULONGLONG size);

    const CString& NameText() const { return m_name; }
    const CString& TypeText() const { return m_type; }
    const CString& LocationText() const { return m_location; }
    const CString& SizeText() const { return m_size; }
    const CString& CreatedText() const { return m_created; }
    const CString& ModifiedText() const { return m_modified; }
    const CString& AccessedText() const { return m_accessed; }
    int ReadOnly() const { return m_readOnly; }
    int Hidden() const { return m_hidden; }
    int Archive() const { return m_archive; }
    int System() const { return m_system; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_accessed;
    int m_archive { 0 };
    CString m_created;
    int m_hidden { 0 };
    CString m_location;
    CString m_modified;
    CString m_name;
    int m_readOnly { 0 };
    CString m_size;
    int m_system { 0 };
    CString m_type;
    HeldElementIcon m_icon;
};

} // namespace korrel
