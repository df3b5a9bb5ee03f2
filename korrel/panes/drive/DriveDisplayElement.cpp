/*
 * One row of the drive pane draws a drive's picture, or its shell icon when there is none,
 * followed by its name, and answers the pane's display events and commands. The row keeps only the
 * root and the drive's key and looks the drive up again on every call, so a drive that has left
 * the root turns the row inert instead of leaving a dangling pointer. Deletion and clipboard work
 * go through DriveActions, and changes reach the other panes as document hints.
 */
#include "korrel/panes/drive/DriveDisplayElement.h"

#include "korrel/display/ShownName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/drive/DriveActions.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/MaskedBitmap.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/gdi/Images.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Resources.h"

namespace korrel {

namespace {

constexpr int kDriveIconSide = 40; // the picture size of a list row
constexpr int kDriveNameGap = 10; // between a storey picture and the name
constexpr int kDriveListTextLeft = 60;
constexpr int kDriveNameSlack = 20; // the first width, before a drawing measures the name
constexpr COLORREF kSelectedDriveText = 0xFF8000;

} // namespace

DriveDisplayElement::DriveDisplayElement(CScrollView& pane, CExplorerDoc& document, int x, int y, MaskedBitmap* normal,
    MaskedBitmap* selected, const CFileElement& drive)
    : m_pane(pane)
    , m_document(document)
    , m_key(drive.GetKey())
    , m_root(drive.GetRoot())
    , m_normal(normal)
    , m_selectedPicture(selected)
{
    CSize text(0, 0);
    // Without a window nothing can be measured, so the width is the picture width plus the slack
    // alone.
    if (pane.GetSafeHwnd() != nullptr) {
        CClientDC dc(&pane);
        CFont* previous = SelectPaneFont(dc);
        const CString name = ShownName(drive.GetDisplayName());
        text = dc.GetTextExtent(name, name.GetLength());
        if (previous != nullptr)
            dc.SelectObject(previous);
    }
    // Without a picture the row counts as 40 pixels square. For example, a 32-wide picture and a
    // 100-pixel name give a width of 32 + 100 + 20 = 152, until DrawItem narrows it.
    const int width = normal != nullptr ? normal->GetWidth() : kDriveIconSide;
    const int height = normal != nullptr ? normal->GetHeight() : kDriveIconSide;
    m_rect = RECT { x, y, x + width + text.cx + kDriveNameSlack, y + height };
}

DriveDisplayElement::~DriveDisplayElement()
{
    if (m_icon == 0)
        return;
    // The icon came from the drive, so it goes back through the drive; once the drive is gone from
    // the root, it is destroyed directly.
    if (CFileElement* drive = GetFileElement())
        drive->ReleaseIcon(m_icon);
    else
        ::DestroyIcon(reinterpret_cast<HICON>(m_icon));
}

CFileElement* DriveDisplayElement::GetFileElement()
{
    CFileElement* drive = nullptr;
    return m_root != nullptr && m_root->Lookup(m_key, drive) ? drive : nullptr;
}

bool DriveDisplayElement::OnClick()
{
    // Selection is set even when the drive has gone. The help picks and the hint follow only for a
    // live drive, and the pane, passed as sender, is not sent its own hint.
    m_selected = 1;
    if (CFileElement* drive = GetFileElement()) {
        COVHelp& help = TheHelp();
        help.m_pickedElement = drive->GetKey();
        help.SetPickedFile(false);
        help.SetPickedDrive(true);
        help.SetPickedFolder(false);
        help.SetPickedClipboardEntry(false);
        ExplorerHint hint(*drive);
        m_document.UpdateAllViews(&m_pane, kHintDriveSelected, &hint);
    }
    return true;
}

void DriveDisplayElement::DrawItem(int, CDC* dc, const RECT* clip)
{
    CFileElement* drive = GetFileElement();
    if (drive == nullptr || dc == nullptr)
        return;
    // Text starts 60 pixels in when there is no picture; otherwise it starts just past the picture
    // and a 10-pixel gap.
    int textLeft = m_rect.left + kDriveListTextLeft;
    if (m_normal != nullptr) {
        MaskedBitmap* picture = m_selected && m_selectedPicture != nullptr ? m_selectedPicture : m_normal;
        picture->Draw(dc, m_rect.left, m_rect.top);
        textLeft = m_rect.left + m_normal->GetWidth() + kDriveNameGap;
    } else {
        // The icon is fetched on the first draw without a picture and kept until the destructor
        // releases it.
        if (m_icon == 0)
            m_icon = drive->GetLargeIcon();
        dc->SetBkMode(TRANSPARENT);
        ::DrawIcon(dc->GetSafeHdc(), m_rect.left, m_rect.top, reinterpret_cast<HICON>(m_icon));
    }
    if (m_selected) {
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(kSelectedDriveText);
    } else {
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        dc->SetTextColor(drive->GetKindColour());
    }
    dc->SetBkMode(TRANSPARENT);
    CFont* previous = SelectPaneFont(*dc);
    const CString name = ShownName(drive->GetDisplayName());
    RECT box { textLeft, m_rect.top, clip != nullptr ? clip->right : m_rect.right, m_rect.bottom };
    RECT measured = box;
    // A name is text: an "&" in it is shown, never taken as a mnemonic.
    const int textHeight = dc->DrawText(name, name.GetLength(), &measured, DT_CALCRECT | DT_NOPREFIX);
    const int height = m_rect.bottom - m_rect.top;
    if (textHeight < height)
        box.top = m_rect.top + (height - textHeight / 2) / 2;
    dc->DrawText(name, name.GetLength(), &box, DT_NOPREFIX);
    // Hit tests from now on cover the picture, the gap and the name exactly.
    m_rect.right = textLeft + dc->GetTextExtent(name, name.GetLength()).cx;
    if (previous != nullptr)
        dc->SelectObject(previous);
}

int DriveDisplayElement::DeleteDrive(CFileElement& drive)
{
    const DriveDeletion done
        = DeleteUserDrive(drive, m_document.Clipboards(), m_pane.GetSafeHwnd(), &fslib::Host().ConfirmProgress());
    // The sender is null, so every view, this pane included, gets the clipboards hint.
    if (done.clipboardChanged)
        m_document.UpdateAllViews(nullptr, kHintClipboards);
    // A return of 1 tells the caller the drive went; a failed or refused deletion and a drive of
    // another kind both give 0.
    return done.deleted ? 1 : 0;
}

int DriveDisplayElement::CopyToClipboard(CFileElement& drive)
{
    bool added = false;
    const int refusal = CopyDriveToClipboard(drive, m_document.Clipboards(), added);
    if (refusal != 0)
        return refusal;
    // No hint is sent when the path was already on the clipboard.
    if (added)
        m_document.UpdateAllViews(nullptr, kHintClipboards);
    return 0;
}

int DriveDisplayElement::OnEvent(DisplayEvent& event)
{
    CFileElement* drive = GetFileElement();
    switch (event.kind) {
    case kDisplayDeselect:
        if (!m_selected)
            return 0;
        m_selected = 0;
        return 1;
    case kDisplayCollectDragData:
        if (!m_selected || drive == nullptr)
            return 0;
        event.CollectDragData(*drive);
        return 1;
    case kDisplayPerformDrag:
        if (drive == nullptr)
            return 0;
        // Unlike collecting, the drag runs for any live drive, selected or not, and the drop
        // effect comes back as the answer.
        return static_cast<int>(drive->DoDragDrop(event.DropFiles(), DROPEFFECT_COPY | DROPEFFECT_MOVE));
    case kDisplayGiveFileElement:
        event.value = drive;
        return drive != nullptr ? 1 : 0;
    case kDisplayIsSelected:
        return m_selected;
    case kDisplayCommand:
        break;
    default:
        return 0;
    }
    switch (event.code) {
    case kDriveProperties:
        if (m_selected && drive != nullptr) {
            DrivePropertiesDialog properties(&m_pane, *drive);
            properties.DoModal();
        }
        return 0;
    case kDriveMayDelete:
        // These are the same two kinds DeleteUserDrive accepts.
        return m_selected && drive != nullptr
                && (drive->GetKind() == kKindCategorised || drive->GetKind() == kKindVirtual)
            ? 1
            : 0;
    case kDriveDelete:
        return m_selected && drive != nullptr ? DeleteDrive(*drive) : 0;
    case kDriveCopyToClipboard:
        // An unselected row answers kDisplayAnswerNotApplicable, which keeps it apart from the 0
        // of a successful copy.
        if (!m_selected)
            return kDisplayAnswerNotApplicable;
        return drive != nullptr ? CopyToClipboard(*drive) : 0;
    default:
        return 0;
    }
}

} // namespace korrel
