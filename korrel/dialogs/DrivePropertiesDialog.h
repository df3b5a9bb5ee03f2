#pragma once

// The properties of a drive (template 185): what kind of drive, its name and place, the space
// used and free. Display only; a drive that cannot be read says "Drive is not accessible".

#include "platform/ui/afx/AfxDialog.h"

#include "korrel/dialogs/PropertiesPainting.h"

#include "fslib/Forward.h"

namespace korrel {

inline constexpr UINT kDrivePropertiesTemplate = 185;
inline constexpr int kPropertiesName = 1028;
inline constexpr int kPropertiesType = 1005;
inline constexpr int kPropertiesLocation = 1007;
inline constexpr int kPropertiesSize = 1006;
inline constexpr int kDrivePropertiesFree = 1008;
inline constexpr const char* kDriveNotAccessible = "Drive is not accessible";

class DrivePropertiesDialog : public CDialog {
public:
    // Every text is made here, from the element and the system, once.
    DrivePropertiesDialog(CWnd* parent, CFileElement& drive);

    const CString& TypeText() const { return m_type; }
    const CString& NameText() const { return m_name; }
    const CString& LocationText() const { return m_location; }
    const CString& UsedText() const { return m_used; }
    const CString& FreeText() const { return m_free; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_type;
    CString m_name;
    CString m_location;
    CString m_used;
    CString m_free;
    HeldElementIcon m_icon;
};

} // namespace korrel
