/*
 * Draws one file of the room pane and answers the pane's display events for it. The constructor
 * measures the name in the pane font and turns that into a FileElementGeometry; Remeasure refits
 * the same geometry later. The element keeps only root and key, and GetFileElement looks the file
 * up on every use, so each handler first checks for null. OnEvent switches on the event kind and
 * hands kDisplayCommand events to Command, which switches on the command code. Before a delete or
 * a rename, CheckClipboards gathers the clipboard entries under the file's path;
 * RemoveFromClipboards drops them only after the operation succeeds and then notifies the pane
 * with kHintClipboards.
 */
#include "korrel/panes/file/FileDisplayElement.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/file/FileLinkTarget.h"
#include "korrel/display/ShownName.h"
#include "korrel/panes/file/FileNameText.h"
#include "korrel/panes/file/RoomView.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/display/Events.h"
#include "platform/ui/MessageBox.h"
#include "platform/win32/Files.h"

namespace korrel {

namespace {

// An equal mix of red, green and blue: the grey of the spine and of each file's branch.
constexpr COLORREF kFileSpineGrey = 0x808080;

} // namespace

CFileDisplayElement::CFileDisplayElement(CRoomView& pane, int top, CFileElement& element, int columnOffset, int half)
    : m_pane(pane)
    , m_root(element.GetRoot())
    , m_key(element.GetKey())
    , m_name(ShownName(element.GetDisplayName().view()))
    , m_right(columnOffset > 0)
{
    // Measure puts the name's text height into height and returns its width. The layout then
    // derives from the column offset, the top, the half width and those two sizes.
    int height = 0;
    const int width = Measure(height);
    m_textHeight = height;
    m_geometry = MeasureFileElement(columnOffset, top, half, width, height);
    m_rect = m_geometry.rect;
}

int CFileDisplayElement::Measure(int& height) const
{
    // The name is measured in the same pane font DrawItem uses, and the client DC's previous font
    // is put back afterwards.
    CClientDC dc(&m_pane);
    CFont* previous = SelectPaneFont(dc);
    const CSize size = dc.GetTextExtent(m_name.c_str(), static_cast<int>(m_name.size()));
    if (previous != nullptr)
        dc.SelectObject(previous);
    height = size.cy;
    return size.cx;
}

// Keeps the column and the existing geometry, and refits it to the name's width and the pane's
// current half width. It runs for kFileCommandRemeasure.
void CFileDisplayElement::Remeasure()
{
    int height = 0;
    const int width = Measure(height);
    m_geometry = RemeasureFileElement(m_geometry, m_right, m_pane.HalfWidth(), width);
    m_rect = m_geometry.rect;
}

CFileElement* CFileDisplayElement::GetFileElement()
{
    CFileElement* file = nullptr;
    // Null when the element has no root or the key no longer resolves, for example after the file
    // has left the tree.
    if (m_root == nullptr || !m_root->Lookup(m_key, file))
        return nullptr;
    return file;
}

ULONGLONG CFileDisplayElement::GetSize()
{
    CFileElement* file = GetFileElement();
    if (file == nullptr)
        return 0;
    // A file with a child list counts its own size plus the list's total size. For example, 4096
    // plus 10000 gives 14096. A file that is gone counts 0.
    if (file->HasChildList())
        return file->GetChildList()->GetTotalSize() + file->GetSize();
    return file->GetSize();
}

bool CFileDisplayElement::OnClick()
{
    // Records this file as the help state's picked file and clears the drive, folder and
    // clipboard-entry picks, so only one kind is picked. The file pointer may be null, and the
    // trace is written only when a file is there.
    m_selected = true;
    CFileElement* file = GetFileElement();
    COVHelp& help = TheHelp();
    help.m_pickedElement = m_key;
    help.SetSelectedFile(file);
    help.SetPickedFile(true);
    help.SetPickedDrive(false);
    help.SetPickedFolder(false);
    help.SetPickedClipboardEntry(false);
    if (file != nullptr)
        fslib::Host().TraceStream() << "CFileDisplayElement :: OnClick - Selected current Help file_elem - "
                                    << file->GetPath().c_str() << "\n";
    return true;
}

std::string CFileDisplayElement::LaidOutName(CDC& dc) const
{
    // Widths come from whatever font is selected into dc, so DrawItem selects the pane font before
    // it calls this.
    const TextWidthFn width = [&dc](std::string_view text) {
        return static_cast<int>(dc.GetTextExtent(text.data(), static_cast<int>(text.size())).cx);
    };
    // SplitFileName fits the name into the room the geometry leaves for this column, breaking it
    // into two lines joined by "\n" if needed.
    return SplitFileName(m_name, FileNameRoom(m_geometry, m_right), width);
}

void CFileDisplayElement::DrawItem(int, CDC* dc, const RECT*)
{
    if (dc == nullptr)
        return;
    CFileElement* file = GetFileElement();
    if (file == nullptr)
        return; // gone from the tree: the next rebuild drops it

    // For anything that is not a dead link, the icon is the target's (the file itself for
    // non-links). own holds the handle from GetLargeIcon and goes back through ReleaseIcon after
    // drawing. A dead link uses the pane's icon and releases nothing.
    HICON icon = nullptr;
    std::uintptr_t own = 0;
    CFileElement* iconOwner = nullptr;
    const LinkTarget link = ResolveLinkTarget(*file);
    if (link.dead) {
        // Once drawn as dead, the element stays marked, and kDisplayOpen checks this flag as well
        // as the fresh resolution.
        m_deadLink = true;
        icon = m_pane.DeadLinkIcon(kDeadLinkIcon);
    } else {
        iconOwner = link.target;
        own = iconOwner->GetLargeIcon();
        icon = reinterpret_cast<HICON>(own);
    }

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_selected ? kSelectedColour : file->GetKindColour());
    CPen pen(PS_SOLID, 1, kFileSpineGrey);
    CPen* oldPen = dc->SelectObject(&pen);
    // The branch runs at the row's vertical middle from the spine to 3 px past the icon's left
    // edge. For example, top 100 and bottom 132 give a middle of 116. Only the left column also
    // draws the spine across the full row height, so stacked rows join up.
    const int middle = (m_rect.top + m_rect.bottom) / 2;
    dc->MoveTo(m_geometry.spineX, middle);
    dc->LineTo(m_geometry.iconX + 3, middle);
    if (!m_right) {
        dc->MoveTo(m_geometry.spineX, m_rect.top);
        dc->LineTo(m_geometry.spineX, m_rect.bottom);
    }
    if (icon != nullptr)
        dc->DrawIcon(m_geometry.iconX, m_geometry.iconY, icon);
    if (iconOwner != nullptr)
        iconOwner->ReleaseIcon(own);

    CFont* oldFont = SelectPaneFont(*dc);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    std::string text = LaidOutName(*dc);
    // The text box runs from textLeft to the row's right edge in the right column, or to 44 px
    // left of the spine in the left column. A one-line name is narrowed to one text height at
    // textTop; a two-line name gets the whole row height.
    CRect area(m_geometry.textLeft, m_rect.top, m_right ? m_rect.right : m_geometry.spineX - 44, m_rect.bottom);
    if (text.find('\n') == std::string::npos) {
        area.top = m_geometry.textTop;
        area.bottom = m_geometry.textTop + m_textHeight;
    }
    text.reserve(text.size() + 8); // room for the ellipsis the left column may write back
    // The left column right-aligns against the spine and ends a too-long line with an ellipsis.
    // DT_MODIFYSTRING is masked off at the call, so DrawText never writes into text.
    const UINT format = m_right ? DT_WORDBREAK : (DT_RIGHT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    // A name is text: an "&" in it is shown, never taken as a mnemonic.
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &area, (format & ~DT_MODIFYSTRING) | DT_NOPREFIX);

    // The font and pen are deselected before pen is destroyed at the end of the function, since a
    // GDI object must not be deleted while still selected.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

int CFileDisplayElement::OnEvent(DisplayEvent& event)
{
    switch (event.kind) {
    case kDisplayDeselect:
        // An event that extends the selection leaves this element alone. Only a deselect with no
        // value clears it, and the handler answers 1 only when the state actually changed.
        if (event.ExtendsSelection())
            return 0;
        if (event.value == nullptr && m_selected) {
            m_selected = false;
            return 1;
        }
        return 0;
    case kDisplayCollectDragData: {
        // Only a selected file that is still in the tree contributes drag data.
        CFileElement* file = m_selected ? GetFileElement() : nullptr;
        if (file == nullptr)
            return 0;
        event.CollectDragData(*file);
        return 1;
    }
    case kDisplayPerformDrag: {
        CFileElement* file = GetFileElement();
        // The drag needs both the file and an event value; the answer is the drop effect from
        // DoDragDrop, offering copy or move.
        if (file == nullptr || event.value == nullptr)
            return 0;
        return static_cast<int>(file->DoDragDrop(event.DropFiles(), DROPEFFECT_COPY | DROPEFFECT_MOVE));
    }
    case kDisplayMovedAway: {
        if (!m_selected)
            return 0;
        CFileElement* file = GetFileElement();
        // The library takes a moved file out of the tree itself; one whose file is still on
        // disk (the drop copied it instead) stays where it is.
        if (file != nullptr && GetFileAttributes(file->GetPath().c_str()) != INVALID_FILE_ATTRIBUTES)
            return 0;
        // The file is no longer on disk, so the element is taken out of the tree. A file already
        // gone from the tree still answers 1.
        if (file != nullptr)
            file->RemoveAndDelete();
        return 1;
    }
    case kDisplayOpen: {
        CFileElement* file = GetFileElement();
        // A file gone from the tree answers 1 without doing anything. A dead link warns and
        // answers 1. Otherwise only a selected element opens the target, and the answer is 0
        // either way.
        if (file == nullptr)
            return 1;
        const LinkTarget link = ResolveLinkTarget(*file);
        if (link.dead || m_deadLink) {
            m_pane.Warn(kDeadLinkText);
            return 1;
        }
        if (m_selected)
            link.target->Open();
        return 0;
    }
    case kDisplayGiveFileElement:
        // The looked-up file, or null, goes back in event.value, and the answer is 1 only when it
        // was found.
        event.value = GetFileElement();
        return event.value != nullptr ? 1 : 0;
    case kDisplayDelete: {
        CFileElement* file = m_selected ? GetFileElement() : nullptr;
        if (file == nullptr)
            return 0;
        // The entries are gathered while the file and its path still exist. A nonzero answer from
        // DeleteElement means nothing was deleted, so the entries stay; the pane may also set
        // event.stop.
        const std::vector<LONG> entries = CheckClipboards(*file);
        if (m_pane.DeleteElement(*file, &event.stop) != 0)
            return 0;
        RemoveFromClipboards(entries);
        return 1;
    }
    case kDisplayIsSelected:
        return m_selected ? 1 : 0;
    case kDisplayToggle:
        // Toggling always answers 1, whether the element turns selected or unselected.
        m_selected = !m_selected;
        return 1;
    case kDisplayCommand:
        return Command(event);
    default:
        return 0;
    }
}

int CFileDisplayElement::Command(DisplayEvent& event)
{
    switch (event.code) {
    case kFileCommandProperties: {
        // Properties open only for a selected file that is still present, and the answer is always
        // 0.
        CFileElement* file = m_selected ? GetFileElement() : nullptr;
        if (file != nullptr) {
            FilePropertiesDialog dialog(&m_pane, *file, FALSE, 0);
            dialog.DoModal();
        }
        return 0;
    }
    case kFileCommandRename: {
        CFileElement* file = m_selected ? GetFileElement() : nullptr;
        if (file == nullptr)
            return 0;
        // The entries are gathered before the dialog opens, while the file still has its old path.
        const std::vector<LONG> entries = CheckClipboards(*file);
        RenameFileDialog dialog(&m_pane, *file);
        if (dialog.DoModal() != IDOK)
            return 0;
        // The dialog may have run a while: the file again by key. The clipboard entries go only
        // once the file has its new name.
        file = GetFileElement();
        const int renamed = file != nullptr ? file->Rename(dialog.NewName()) : 0;
        if (renamed != 0)
            RemoveFromClipboards(entries);
        return renamed;
    }
    case kFileCommandShowInPreview:
        // The preview hint carries the looked-up file, which may be null if the file has gone.
        if (m_selected)
            m_pane.Notify(kHintItemSelected, GetFileElement());
        return 0;
    case kFileCommandCopyToClipboard:
        // Copy and move differ only in the kind of clipboard entry that is pinned.
        return CopyToClipboard(kKindCopyClip);
    case kFileCommandMoveToClipboard:
        return CopyToClipboard(kKindMoveClip);
    case kFileCommandRemeasure:
        Remeasure();
        return 0;
    default:
        return 0;
    }
}

int CFileDisplayElement::CopyToClipboard(int kind)
{
    // Not selected, no file or no document answers kDisplayAnswerNotApplicable. An empty path (a
    // virtual entry whose target has gone) answers 0. Otherwise the answer is PinToClipboard's
    // refusal value, and the clipboards hint goes out only when an entry was added.
    if (!m_selected)
        return kDisplayAnswerNotApplicable;
    CFileElement* file = GetFileElement();
    CExplorerDoc* document = m_pane.GetExplorerDoc();
    if (file == nullptr || document == nullptr)
        return kDisplayAnswerNotApplicable;
    const CString path = ClipboardPathOf(*file);
    if (path.IsEmpty())
        return 0;
    bool added = false;
    const int refusal = PinToClipboard(document->Clipboards(), path, kind, -1, added);
    if (added)
        m_pane.Notify(kHintClipboards, nullptr);
    return refusal;
}

std::vector<LONG> CFileDisplayElement::CheckClipboards(CFileElement& file)
{
    CExplorerDoc* document = m_pane.GetExplorerDoc();
    // Without a document there is nothing to check, so a delete or rename goes ahead with no
    // clipboard cleanup.
    if (document == nullptr)
        return {};
    return AnnounceClipboardEntriesWithin(document->Clipboards(), file.GetPath(), m_pane.GetSafeHwnd());
}

void CFileDisplayElement::RemoveFromClipboards(const std::vector<LONG>& entries)
{
    CExplorerDoc* document = m_pane.GetExplorerDoc();
    // An empty list sends no hint, so the clipboard panes are not told to refresh for nothing.
    if (document == nullptr || entries.empty())
        return;
    RemoveClipboardEntries(document->Clipboards(), entries);
    m_pane.Notify(kHintClipboards, nullptr);
}

} // namespace korrel
