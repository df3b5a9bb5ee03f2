/*
 * Shows a file's or folder's properties, or those of several selected items. The constructor reads
 * every value once from the tree element: times, attribute flags for the check boxes, the
 * location, a name asked of the shell, a size and a type. DoDataExchange moves them into the
 * controls, OnInitDialog titles the window, and OnPaint draws the element's icon.
 */
#include "korrel/dialogs/FilePropertiesDialog.h"

#include "korrel/display/ShownName.h"

#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/util/PathText.h"

#include "platform/shell/FileIcons.h"

#include <cstring>

namespace korrel {

namespace {

// A virtual directory gives "Virtual Folder"; any kind other than categorised or virtual counts as
// "Physical".
CString PropertiesTypeText(const CFileElement& element)
{
    const int kind = element.GetKind();
    const char* origin = kind == kKindCategorised ? "Categorised" : kind == kKindVirtual ? "Virtual"
                                                                                         : "Physical";
    return CString(origin) + (element.IsDirectory() ? " Folder" : " File");
}

// The shell's name for the path; the element's own when the shell cannot tell (the file has gone
// since the tree was read).
CString ShellDisplayName(const CFileElement& element, const CString& path)
{
    SHFILEINFOA info {};
    // An item on a drive that does not answer is named from what the tree knows of it.
    const UINT flags = SHGFI_DISPLAYNAME | (DriveRootAnswers(path) ? 0 : SHGFI_USEFILEATTRIBUTES);
    // SHGetFileInfo returns 0 on failure; with SHGFI_USEFILEATTRIBUTES it uses the attributes
    // passed here instead of touching the disk.
    if (::SHGetFileInfo(path.c_str(), element.GetAttributes(), &info, sizeof info, flags) != 0)
        return CString(std::string_view(info.szDisplayName, strnlen(info.szDisplayName, sizeof info.szDisplayName)));
    return element.GetDisplayName();
}

} // namespace

BEGIN_MESSAGE_MAP(FilePropertiesDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

FilePropertiesDialog::FilePropertiesDialog(CWnd* parent, CFileElement& element, BOOL several, ULONGLONG size)
    : CDialog(kFilePropertiesTemplate, parent)
    , m_icon(element)
{
    const CString path = element.GetPath();
    m_accessed = element.GetAccessDateText();
    // The attribute flags become 1 or 0 so DDX_Check shows them as checked or clear.
    m_archive = element.IsArchive() ? 1 : 0;
    m_created = element.GetCreationTimeText();
    m_hidden = element.IsHidden() ? 1 : 0;
    // The location keeps its trailing backslash: "c:\pics\x.bmp" gives "c:\pics\"; a path without
    // one gives an empty location.
    const int lastBackslash = path.ReverseFind('\\');
    m_location = ShownName(lastBackslash >= 0 ? path.Left(lastBackslash + 1) : CString());
    m_modified = element.GetWriteTimeText();
    // With several items the name, and so the title, says "Multiple Files".
    m_name = several ? CString("Multiple Files") : ShownName(ShellDisplayName(element, path));
    m_readOnly = element.IsReadOnly() ? 1 : 0;
    // A nonzero size from the caller is shown as given; 0 means the element's own size plus its
    // child list's total, when it has one.
    ULONGLONG shown = size;
    if (shown == 0) {
        shown = element.GetSize();
        if (FileElementList* children = element.GetChildList())
            shown += children->GetTotalSize();
    }
    m_size = FormatFileSize(LONGLONG(shown));
    m_system = element.IsSystem() ? 1 : 0;
    m_type = PropertiesTypeText(element);
}

void FilePropertiesDialog::DoDataExchange(CDataExchange* exchange)
{
    // The check boxes are filled like the texts; nothing is written back to the element.
    DDX_Text(exchange, kPropertiesAccessed, m_accessed);
    DDX_Check(exchange, kPropertiesArchive, m_archive);
    DDX_Text(exchange, kPropertiesCreated, m_created);
    DDX_Check(exchange, kPropertiesHidden, m_hidden);
    DDX_Text(exchange, kPropertiesLocation, m_location);
    DDX_Text(exchange, kPropertiesModified, m_modified);
    DDX_Text(exchange, kPropertiesName, m_name);
    DDX_Check(exchange, kPropertiesReadOnly, m_readOnly);
    DDX_Text(exchange, kPropertiesSize, m_size);
    DDX_Check(exchange, kPropertiesSystem, m_system);
    DDX_Text(exchange, kPropertiesType, m_type);
}

BOOL FilePropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The title is the shown name followed by " Properties".
    SetWindowText((m_name + " Properties").c_str());
    return TRUE;
}

void FilePropertiesDialog::OnPaint()
{
    CPaintDC dc(this);
    m_icon.Paint(dc);
}

} // namespace korrel
