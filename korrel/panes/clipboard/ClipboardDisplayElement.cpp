/*
 * Draws one clipboard entry as a large icon with its name beside it, and answers the pane's
 * display events for it. The element keeps the entry's key and clipboard root rather than the
 * entry, and Live looks the key up again each time. An entry taken off by some other path
 * therefore leaves an element that draws nothing and does nothing. FileInTree finds the same path
 * in the document's drives tree; drawing uses it to decide whether the entry is a dead link, and
 * that flag changes what Open does.
 */
#include "korrel/panes/clipboard/ClipboardDisplayElement.h"

#include "korrel/display/ShownName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/clipboard/PinboardView.h"
#include "korrel/panes/preview/PreviewDisplayElement.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/util/PathText.h"

#include "platform/display/Events.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/win32/Files.h"

namespace korrel {

namespace {

constexpr int kEntryIconX = 10;
constexpr int kEntryTextX = 48;
constexpr int kEntryWidthExtra = 40;
constexpr int kEntryHeight = 34;
constexpr COLORREF kEntrySelectedColour = 0xFF8000;
constexpr const char* kEntryDeadLinkText = "The file or folder this link refers to can no longer be found.";
constexpr const char* kEntryRemoveQuestion = "Are you sure you want to delete %s from the clipboard?";

} // namespace

// The rect is the name's width plus 40, by 34 high: a name 120 wide at x 10 spans 10 to 170.
// Without a pane window nothing is measured, so the rect is 40 wide and the text height stays 0.
ClipboardDisplayElement::ClipboardDisplayElement(CPinboardView* pane, int x, int y, CFileElement& entry)
    : m_key(entry.GetKey())
    , m_root(entry.GetRoot())
    , m_pane(pane)
{
    int width = 0;
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr) {
        CClientDC dc(pane);
        CFont* previous = SelectPaneFont(dc);
        const CString name = ShownName(entry.GetDisplayName());
        SIZE size {};
        GetTextExtentPoint32(dc.GetSafeHdc(), name, name.GetLength(), &size);
        width = size.cx;
        m_textHeight = size.cy;
        if (previous != nullptr)
            dc.SelectObject(previous);
    }
    m_rect = { x, y, x + width + kEntryWidthExtra, y + kEntryHeight };
}

// A root such as "C:\" is shown whole; otherwise one trailing backslash is cut and the last part
// remains, so "C:\Docs\" shows "Docs".
CString ClipboardDisplayElement::ShownName(const CString& path)
{
    if (path.GetLength() == 3 && path[1] == ':')
        return korrel::ShownName(path);
    CString trimmed = path;
    if (!trimmed.IsEmpty() && trimmed[trimmed.GetLength() - 1] == '\\')
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    return korrel::ShownName(GetFileNameFromPath(trimmed));
}

CFileElement* ClipboardDisplayElement::Live() const
{
    CFileElement* entry = nullptr;
    return m_root != nullptr && m_root->Lookup(m_key, entry) ? entry : nullptr;
}

// One trailing backslash is cut except on a three-character root: "D:\Photos\" is looked up as
// "D:\Photos", and "D:\" unchanged. FindPath answering 0 means found.
CFileElement* ClipboardDisplayElement::FileInTree() const
{
    CFileElement* entry = Live();
    CExplorerDoc* document = m_pane != nullptr ? m_pane->GetExplorerDoc() : nullptr;
    if (entry == nullptr || document == nullptr)
        return nullptr;
    CString path = entry->GetPath();
    if (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    CFileElement* file = nullptr;
    return document->Drives().FindPath(path, file) == 0 ? file : nullptr;
}

// A folder is expanded first so its child list exists, and its size is the children's total plus
// its own. The result is 0 when the entry is not in the drives tree.
ULONGLONG ClipboardDisplayElement::GetSize()
{
    CFileElement* file = FileInTree();
    if (file == nullptr)
        return 0;
    if (file->IsDirectory()) {
        file->ExpandChildren();
        if (FileElementList* children = file->GetChildList())
            return children->GetTotalSize() + file->GetSize();
    }
    return file->GetSize();
}

// Makes this entry the help's only pick, clearing any drive, folder or file pick from other panes.
bool ClipboardDisplayElement::OnClick()
{
    m_selected = 1;
    COVHelp& help = TheHelp();
    help.SetPickedDrive(false);
    help.SetPickedFolder(false);
    help.SetPickedFile(false);
    help.SetPickedClipboardEntry(true);
    if (CFileElement* entry = Live())
        help.SetPickedElement(entry);
    return true;
}

void ClipboardDisplayElement::DrawItem(int, CDC* dc, const RECT* clip)
{
    CFileElement* entry = Live();
    if (entry == nullptr || dc == nullptr)
        return;
    CFileElement* file = FileInTree();
    std::uintptr_t icon = 0;
    if (file == nullptr) {
        // A file the tree does not show (a type it leaves out, a hidden one) is dead only when
        // its path is gone; it is drawn by its own kind.
        m_deadLink = GetFileAttributes(entry->GetPath()) == INVALID_FILE_ATTRIBUTES;
        if (!m_deadLink) {
            file = entry;
            icon = entry->GetLargeIcon();
        }
    } else {
        // Virtual, categorised and drive elements count as present without a disk check; any other
        // kind needs its path to exist.
        const int kind = file->GetKind();
        if (kind == kKindVirtual || kind == kKindCategorised || kind == kKindDrive
            || GetFileAttributes(file->GetPath()) != INVALID_FILE_ATTRIBUTES) {
            m_deadLink = false;
            icon = file->GetLargeIcon();
        } else {
            m_deadLink = true;
        }
    }
    if (m_deadLink) {
        HICON dead = LoadIconA(nullptr, MAKEINTRESOURCEA(kDeadLinkIcon));
        dc->DrawIcon(m_rect.left + kEntryIconX, m_rect.top, dead);
        if (dead != nullptr)
            DestroyIcon(dead);
    } else {
        dc->DrawIcon(m_rect.left + kEntryIconX, m_rect.top, reinterpret_cast<HICON>(icon));
        // Whenever the entry is not dead, file is set and the icon came from it, so the icon goes
        // back to the element that handed it out.
        file->ReleaseIcon(icon);
    }

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(m_selected ? kEntrySelectedColour : RGB(0, 0, 0));
    CFont* oldFont = SelectPaneFont(*dc);
    // The rect is widened to the clip's right edge and keeps that width, so later hit tests cover
    // the whole row.
    if (clip != nullptr)
        m_rect.right = clip->right;
    const int height = m_rect.bottom - m_rect.top;
    // Centres the text by its measured height: in a rect 34 high with text 16 high, the text
    // starts 17 - 8 = 9 below the rect's top.
    RECT text { m_rect.left + kEntryTextX, m_rect.top + height / 2 - m_textHeight / 2, m_rect.right, m_rect.bottom };
    // A name is text: an "&" in it is shown, never taken as a mnemonic.
    dc->DrawText(ShownName(entry->GetDisplayName()), &text, DT_PATH_ELLIPSIS | DT_VCENTER | DT_NOPREFIX);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

// The entry is deleted only when RemoveChild reports 1; the result is 0 when the entry was already
// gone.
int ClipboardDisplayElement::TakeOff()
{
    CFileElement* entry = Live();
    if (entry == nullptr)
        return 0;
    // 1 when the entry left the clipboard; its file stays where it is.
    const int result = m_root->RemoveChild(m_key);
    if (result == 1)
        delete entry;
    return result;
}

int ClipboardDisplayElement::OnEvent(DisplayEvent& event)
{
    CFileElement* entry = Live();
    // An entry gone from the clipboard still reports its selection state and ignores every other
    // event.
    if (entry == nullptr)
        return event.kind == kDisplayIsSelected ? m_selected : 0;
    switch (event.kind) {
    case kDisplayDeselect:
        if (event.ExtendsSelection())
            return 0;
        // Only a plain deselect with no value clears the selection; the 1 tells the sender that
        // something changed.
        if (event.value == nullptr && m_selected) {
            m_selected = 0;
            return 1;
        }
        return 0;
    case kDisplayCollectDragData:
        if (!m_selected)
            return 0;
        event.CollectDragData(*entry);
        return 1;
    case kDisplayPerformDrag:
        // A move clipboard's entries can only be moved, a copy clipboard's only copied.
        return static_cast<int>(entry->DoDragDrop(event.DropFiles(),
            m_pane != nullptr && m_pane->ShowsMoveClipboard() ? DROPEFFECT_MOVE : DROPEFFECT_COPY));
    case kDisplayMovedAway:
        // After a drag has moved files away, each selected entry leaves the clipboard.
        return m_selected ? TakeOff() : 0;
    case kDisplayOpen:
        if (!m_selected)
            return 0;
        // A dead link warns instead of opening and reports the event as handled.
        if (m_deadLink) {
            MessageBoxA(m_pane != nullptr ? m_pane->m_hWnd : nullptr, kEntryDeadLinkText, "", MB_OK | MB_ICONWARNING);
            return 1;
        }
        entry->Open();
        return 0;
    case kDisplayGiveFileElement:
        // Hands the entry to the sender; the pane uses this to find the key that a dropped path
        // goes in front of.
        event.value = entry;
        return 1;
    case kDisplayDelete: {
        if (!m_selected)
            return 0;
        CString question;
        question.Format(kEntryRemoveQuestion, korrel::ShownName(entry->GetDisplayName()).c_str());
        // No is the default: a question nobody answers (the program ended with it up) keeps the entry.
        if (MessageBoxA(nullptr, question, "Omvar Guardian", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return 0;
        return TakeOff();
    }
    case kDisplayIsSelected:
        return m_selected;
    case kDisplayToggle:
        m_selected = !m_selected;
        return 1;
    case kDisplayCommand:
        return m_selected ? DoCommand(*entry, event.code) : 0;
    default:
        return 0;
    }
}

// Code 1 shows properties, 2 sends the entry to the move clipboard, 3 passes it to the pane's
// ShowInPreview, and 4 sends it to the copy clipboard. A returned 1 means the clipboards changed,
// and the pane rebuilds on it.
int ClipboardDisplayElement::DoCommand(CFileElement& entry, int code)
{
    switch (code) {
    case 1: {
        FilePropertiesDialog dialog(m_pane, entry, FALSE, 0);
        dialog.DoModal();
        return 0;
    }
    case 2: {
        CExplorerDoc* document = m_pane != nullptr ? m_pane->GetExplorerDoc() : nullptr;
        FileSystemRoot* drives = document != nullptr ? &document->Drives() : nullptr;
        const CString path = entry.GetPath();
        const DWORD attributes = GetFileAttributes(path);
        // An existing folder is checked itself. A file, or a path that no longer exists, is
        // checked only when its parent folder exists. Any nonzero check refuses the send.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (CheckProtectedPath(path, drives, 1) != 0)
                return 0;
        } else {
            const int slash = path.ReverseFind('\\');
            if (slash > 0 && GetFileAttributes(path.Left(slash)) != INVALID_FILE_ATTRIBUTES
                && CheckProtectedPath(path, drives, 1) != 0)
                return 0;
        }
        return entry.Command(fslib::Cmd::ToMoveClipboard, 0, 0) == 0 ? 1 : 0;
    }
    case 3:
        if (m_pane != nullptr)
            m_pane->ShowInPreview(entry);
        return 0;
    case 4:
        return entry.Command(fslib::Cmd::ToCopyClipboard, 0, 0) == 0 ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace korrel
