/*
 * A display element stands in the preview pane for one file element. It holds the element's key
 * rather than a pointer, so every draw and event looks the file up again through the pane and
 * gives up when it is gone. DrawItem draws the icon and name, marks dead links, follows virtual,
 * copy-clipboard and shortcut entries to the real file, then lets DecidePreview choose the
 * picture; it records the previewed path and the viewer flag in the pane. OnEvent answers the
 * pane's selection, drag, open, delete and command events, and DoCommand opens the properties and
 * rename dialogs or pins the file to a clipboard. Destroying the element tells the pane to forget
 * its preview.
 */
#include "korrel/panes/preview/PreviewDisplayElement.h"

#include "korrel/display/ShownName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/preview/DetailView.h"
#include "korrel/panes/preview/PreviewDecision.h"

#include "suite/launch/ShortcutResolver.h"

#include "fslib/categorised/LinkFileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include "platform/display/Events.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/win32/Files.h"
#include "platform/win32/System.h"

#include <strings.h>

namespace korrel {

namespace {

constexpr int kPreviewIconSize = 32;
constexpr int kPreviewIconGap = 34;
constexpr int kPreviewTextGap = 44;
constexpr int kPreviewNameTop = 34;
constexpr COLORREF kPreviewPenGrey = 0x808080;
constexpr const char* kPreviewLoadingText = "Loading preview...please wait";
constexpr const char* kPreviewNoViewerText = "There is no viewer capable of viewing: ";
constexpr const char* kPreviewDeadLinkText = "The file or folder this link refers to can no longer be found.";
constexpr const char* kPreviewShortcutExtension = ".lnk";

// The old system that cannot preview version-8 word-processor documents.
bool IsOldPreviewSystem()
{
    // Any failure of GetVersionEx counts as not the old system; only version 4.0 counts as old.
    OSVERSIONINFO version {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionEx(&version) && version.dwMajorVersion == 4 && version.dwMinorVersion == 0;
}

bool IsShortcutName(const CString& name)
{
    // Requiring dot > 0 means a name that is only ".lnk" is not taken as a shortcut; the
    // comparison ignores case.
    const int dot = name.ReverseFind('.');
    return dot > 0 && strcasecmp(name.Mid(dot), kPreviewShortcutExtension) == 0;
}

HICON PreviewIcon(std::uintptr_t icon)
{
    // File elements hand icons around as integers; this casts one back to a handle for drawing.
    return reinterpret_cast<HICON>(icon);
}

void LoadPreviewPicture(MaskedBitmap& picture, UINT id)
{
    // The bitmap is loaded from the null module with its id cut to a WORD; if loading fails, the
    // picture is left unattached.
    if (HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCEA(WORD(id))))
        picture.Attach(bitmap);
}

} // namespace

// The element rectangle starts at offset. An offset of 0 means right-aligned layout: icon and name
// are both anchored at width - 34, and DrawItem draws the name TA_RIGHT. Any other offset places
// the icon at offset + margin + 10 and the name at offset + margin + 44. The preview rectangle
// sits 34 below top and keeps the height, so offset 0, top 10 and width 300 give the icon at
// (266,10) and a preview from y 44.
CPreviewDisplayElement::CPreviewDisplayElement(CDetailView* pane, int margin, int top, CFileElement& element,
    int offset, int width, int height)
    : CDisplayElement(RECT { offset, top, offset + width, top + height })
    , m_key(element.GetKey())
    , m_pane(pane)
    , m_alignment(offset)
{
    LoadPreviewPicture(m_noViewer, kNoViewerPicture);
    LoadPreviewPicture(m_oldSystem, kOldSystemPicture);
    LoadPreviewPicture(m_noImagingKit, kNoImagingKitPicture);
    if (pane != nullptr) {
        // The name is measured in the pane font to record its text height, and the DC's previous
        // font is put back afterwards.
        CClientDC dc(pane);
        CFont* previous = SelectPaneFont(dc);
        SIZE size {};
        const CString name = ShownName(element.GetDisplayName());
        GetTextExtentPoint32(dc.GetSafeHdc(), name, name.GetLength(), &size);
        m_textHeight = size.cy;
        if (previous != nullptr)
            dc.SelectObject(previous);
    }
    if (offset == 0) {
        m_icon = { width - kPreviewIconGap, top };
        m_text = { width - kPreviewIconGap, top };
    } else {
        m_icon = { offset + margin + 10, top };
        m_text = { offset + margin + kPreviewTextGap, top };
    }
    m_previewRect = { offset, top + kPreviewNameTop, offset + width, top + height + kPreviewNameTop };
    m_word8OnOldSystem = IsOldPreviewSystem() && element.IsWord8Document() != 0;
}

CPreviewDisplayElement::~CPreviewDisplayElement()
{
    // The pane forgets its preview so that the next element loads afresh.
    if (m_pane != nullptr)
        m_pane->ForgetPreview();
}

CFileElement* CPreviewDisplayElement::Live() const
{
    // The element is looked up by key each time. A null pane, a null root or a missing key gives
    // null, which every caller treats as "gone".
    FileSystemRoot* root = m_pane != nullptr ? m_pane->Root() : nullptr;
    CFileElement* element = nullptr;
    return root != nullptr && root->Lookup(m_key, element) ? element : nullptr;
}

CFileElement* CPreviewDisplayElement::Resolved(CFileElement* element) const
{
    if (element == nullptr)
        return nullptr;
    // A virtual non-folder entry refers to another element by key, and the element found in the
    // pane's root replaces it, or null when that element is gone. A copy-clipboard entry is found
    // again by path in the document's drives, where FindPath returns 0 on success.
    if (element->GetKind() == kKindVirtual && !element->IsDirectory()) {
        CFileElement* target = nullptr;
        const LONG key = element->Command(fslib::Cmd::GetReferredKey, 0, 0);
        return m_pane->Root()->Lookup(key, target) ? target : nullptr;
    }
    if (element->GetKind() == kKindCopyClip) {
        CExplorerDoc* document = m_pane->GetExplorerDoc();
        CFileElement* file = nullptr;
        if (document == nullptr || document->Drives().FindPath(element->GetPath(), file) != 0)
            return nullptr;
        return file;
    }
    return element;
}

// Looks the key up in the document's drives rather than the pane's root, and copies the element
// shallowly into the caller's element; returns false when there is no document or the key is
// unknown.
bool CPreviewDisplayElement::CopyFileElement(CFileElement& into)
{
    CExplorerDoc* document = m_pane != nullptr ? m_pane->GetExplorerDoc() : nullptr;
    CFileElement* element = nullptr;
    if (document == nullptr || !document->Drives().Lookup(m_key, element))
        return false;
    into.ShallowCopy(*element);
    return true;
}

bool CPreviewDisplayElement::OnClick()
{
    // DrawItem calls this at the start of every full draw, so drawing the element also selects it.
    m_selected = 1;
    return true;
}

void CPreviewDisplayElement::DrawFixedPicture(CDC& dc, MaskedBitmap& picture, int topAtLeast)
{
    // The picture is centred, then pushed down to topAtLeast; this keeps the no-viewer picture
    // below its words.
    POINT at = CentredPreviewPicture(m_previewRect, picture.GetWidth(), picture.GetHeight());
    at.y = std::max<int>(at.y, topAtLeast);
    picture.Draw(&dc, at.x, at.y);
}

void CPreviewDisplayElement::DrawNoPreview(CDC& dc, CFileElement& file)
{
    const CString path = file.GetPath();
    // The kit is asked for a format name even for programs, although DecideNoPreview then ignores
    // it.
    const CString format = ImagingFormatNameOfFile(path);
    switch (DecideNoPreview(path, format)) {
    case NoPreviewStep::kStretchedIcon: {
        // The preview is filled white, then the icon is stretched over the whole preview width and
        // height starting at y 36, not at the preview's top; the icon is released afterwards.
        dc.FillSolidRect(&m_previewRect, RGB(255, 255, 255));
        const std::uintptr_t icon = file.GetLargeIcon();
        DrawIconEx(dc.GetSafeHdc(), m_previewRect.left, kPreviewTopmostPicture, PreviewIcon(icon),
            m_previewRect.right - m_previewRect.left, m_previewRect.bottom - m_previewRect.top, 0, nullptr, DI_IMAGE);
        file.ReleaseIcon(icon);
        return;
    }
    case NoPreviewStep::kNoViewerTextAndPicture: {
        const CString text = CString(kPreviewNoViewerText) + format;
        RECT area { m_previewRect.left + 5, kPreviewTopmostPicture, m_previewRect.right - 5, 72 };
        dc.DrawText(text, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP);
        RECT drawn = area;
        dc.DrawText(text, &drawn, DT_WORDBREAK | DT_NOCLIP);
        DrawFixedPicture(dc, m_noViewer, area.bottom + 2);
        return;
    }
    case NoPreviewStep::kNoViewerPicture:
        DrawFixedPicture(dc, m_noViewer, kPreviewTopmostPicture);
        return;
    }
}

void CPreviewDisplayElement::DrawItem(int mode, CDC* dc, const RECT*)
{
    QuickViewHost& viewer = ViewerHost();
    // Once m_deadLink is set, a draw only blanks the viewer; a draw with no DC or no pane does
    // nothing.
    if (m_deadLink || dc == nullptr || m_pane == nullptr) {
        if (m_deadLink)
            viewer.ShowBlank();
        return;
    }
    OnClick();
    CFileElement* shown = Live();
    if (shown == nullptr)
        return;
    // The colour comes from the entry as shown, before it is resolved, so a clipboard or virtual
    // entry keeps its own colour for the name.
    const DWORD colour = shown->GetKindColour();
    CFileElement* file = Resolved(shown);
    if (file == nullptr)
        return;

    // The icon, and whether the file is still there to preview.
    CFileElement* target = nullptr;
    // The resolved file's referred key must be found in its root and the target's path must exist
    // on disk; otherwise the element becomes a dead link and the viewer is blanked. The icon
    // belongs to the target and is released once drawn.
    const LONG targetKey = file->Command(fslib::Cmd::GetReferredKey, 0, 0);
    std::uintptr_t icon = 0;
    if (file->GetRoot() != nullptr && file->GetRoot()->Lookup(targetKey, target)) {
        if (GetFileAttributes(target->GetPath()) != INVALID_FILE_ATTRIBUTES)
            icon = target->GetLargeIcon();
        else
            m_deadLink = true;
    } else {
        m_deadLink = true;
    }
    if (m_deadLink) {
        viewer.ShowBlank();
        return;
    }

    const CString name = ShownName(file->GetDisplayName());
    RECT client {};
    m_pane->GetClientRect(&client);
    // The preview rectangle is stretched to the pane's client area on every draw, so it follows
    // resizes.
    m_previewRect.right = client.right;
    m_previewRect.bottom = client.bottom;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kPreviewPenGrey);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->DrawIcon(m_icon.x, m_icon.y, PreviewIcon(icon));
    target->ReleaseIcon(icon);
    CFont* oldFont = SelectPaneFont(*dc);
    const UINT oldAlign = dc->SetTextAlign(m_alignment == 0 ? TA_RIGHT | TA_TOP : TA_LEFT | TA_TOP);
    dc->TextOut(m_text.x, m_text.y, name);
    // restore undoes the DC changes in reverse order, and every exit after this point calls it.
    auto restore = [&] {
        dc->SetTextAlign(oldAlign);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
        dc->SelectObject(oldPen);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
    };
    // The after-click mode draws only the icon and the name and leaves the preview area untouched.
    if (mode == kDrawAfterClick) {
        restore();
        return;
    }

    dc->SetTextAlign(TA_CENTER | TA_TOP);
    // The loading words are centred across the element and placed halfway down its height less the
    // name's top; they stay visible unless the preview paints over them.
    dc->TextOut((m_rect.right - m_rect.left) / 2, (m_rect.bottom - m_rect.top - m_text.y) / 2, kPreviewLoadingText);
    dc->SetTextAlign(TA_LEFT | TA_TOP);

    // A shortcut to a file of the tree previews its target.
    if (const CString path = file->GetPath(); IsShortcutName(path)) {
        CString linked, arguments;
        CFileElement* linkedElement = nullptr;
        const int slash = path.ReverseFind('\\');
        // The shortcut is resolved from its file name and folder, split at the last backslash
        // only. Its target replaces the file only when the tree finds it by path (FindPath returns
        // 0); otherwise the shortcut itself is previewed.
        if (slash > 0 && suite::ResolveShortcut(path.Mid(slash + 1), path.Left(slash), linked, arguments) && !linked.IsEmpty()
            && file->GetRoot()->FindPath(linked, linkedElement) == 0)
            file = linkedElement;
    }

    PreviewFacts facts;
    // The cached picture is repainted only when the viewer shows nothing, this element's last
    // preview did not end in state 1, and the pane's last path is this file's path. deadLink and
    // labelOnly are left false, because both cases have already returned above.
    facts.cachedPictureOfThisFile = !m_pane->ViewerShown() && m_previewState != 1 && m_pane->HasLastPreview()
        && m_pane->LastPreviewPath() == file->GetPath();
    facts.word8OnOldSystem = m_word8OnOldSystem;
    // A picture file the kit could read, on a system where the kit is not available.
    facts.pictureWithoutKit = !ImagingKit().available && ImagingKit().CanLoad(file->GetDisplayName());
    switch (DecidePreview(facts)) {
    case PreviewStep::kRepaintCachedPicture: {
        LeadToolsLib& kit = ImagingKit();
        BITMAPHANDLE& picture = m_pane->CachedPicture();
        // The palette is selected and realised before painting so that the cached picture keeps
        // its colours; afterwards the old palette is put back and the new one deleted.
        HPALETTE palette = kit.CreatePaintPalette(dc->GetSafeHdc(), &picture);
        HPALETTE oldPalette = palette != nullptr ? SelectPalette(dc->GetSafeHdc(), palette, FALSE) : nullptr;
        if (palette != nullptr)
            RealizePalette(dc->GetSafeHdc());
        dc->FillSolidRect(&m_previewRect, RGB(255, 255, 255));
        const RECT into = CachedPictureRect(m_previewRect, picture.width, picture.height);
        kit.PaintDC(dc->GetSafeHdc(), &picture, nullptr, nullptr, &into, nullptr, SRCCOPY);
        if (palette != nullptr) {
            SelectPalette(dc->GetSafeHdc(), oldPalette, FALSE);
            DeleteObject(palette);
        }
        break;
    }
    case PreviewStep::kOldSystemPicture:
        // Each fixed-picture case records the path, blanks the viewer and sets state 1, so this
        // element does not repaint a cached picture for the file afterwards.
        m_pane->SetLastPreview(file->GetPath());
        viewer.ShowBlank();
        DrawFixedPicture(*dc, m_oldSystem, kPreviewTopmostPicture);
        m_previewState = 1;
        break;
    case PreviewStep::kNoKitPicture:
        m_pane->SetLastPreview(file->GetPath());
        viewer.ShowBlank();
        DrawFixedPicture(*dc, m_noImagingKit, kPreviewTopmostPicture);
        m_previewState = 1;
        break;
    default:
        m_pane->SetLastPreview(file->GetPath());
        // DrawPreview fills the pane's cached picture and viewer flag. A result of 1 means the
        // file gave no preview, and the no-preview choice is drawn instead.
        m_previewState = file->DrawPreview(dc->GetSafeHdc(), m_pane->m_hWnd, m_previewRect, &m_pane->CachedPicture(),
            &m_pane->ViewerShown());
        if (m_previewState == 1)
            DrawNoPreview(*dc, *file);
        else if (m_pane->ViewerShown() && viewer.Viewer().HasDocument()) {
            // The viewer's page stands in the pane itself, at the preview rectangle.
            viewer.Viewer().Move(m_previewRect);
            viewer.Viewer().Paint(dc->GetSafeHdc());
        }
        break;
    }
    restore();
}

int CPreviewDisplayElement::OnEvent(DisplayEvent& event)
{
    // When the element has gone, every event gets 1.
    CFileElement* element = Live();
    if (element == nullptr)
        return 1;
    switch (event.kind) {
    case kDisplayDeselect:
        // A deselect that extends the selection keeps this element selected. A deselect with a
        // null value clears the selection and returns 1 only if the element was selected.
        if (event.ExtendsSelection())
            return 0;
        if (event.value == nullptr && m_selected) {
            m_selected = 0;
            return 1;
        }
        return 0;
    case kDisplayCollectDragData:
        if (!m_selected)
            return 0;
        event.CollectDragData(*element);
        return 1;
    case kDisplayPerformDrag:
        // The drop effect is returned as the event's result.
        return static_cast<int>(element->DoDragDrop(event.DropFiles(), DROPEFFECT_COPY | DROPEFFECT_MOVE));
    case kDisplayMovedAway:
        // The drop moved the file: an element still standing for a path gone from the disk goes.
        if (!m_selected)
            return 0;
        // The element is removed only when its path no longer exists after the drop.
        if (GetFileAttributes(element->GetPath()) == INVALID_FILE_ATTRIBUTES)
            element->RemoveAndDelete();
        return 1;
    case kDisplayDelete:
        if (!m_selected)
            return 0;
        Delete(*element);
        return 1;
    case kDisplayOpen: {
        if (!m_selected)
            return 0;
        // A dead link gets a warning box instead of being opened. A virtual entry opens its
        // referred element, and returns 1 without opening anything when that element is missing.
        if (m_deadLink) {
            MessageBoxA(m_pane != nullptr ? m_pane->m_hWnd : nullptr, kPreviewDeadLinkText, "", MB_OK | MB_ICONWARNING);
            return 1;
        }
        CFileElement* file = element;
        if (element->GetKind() == kKindVirtual && !element->IsDirectory()) {
            CFileElement* target = nullptr;
            if (!m_pane->Root()->Lookup(element->Command(fslib::Cmd::GetReferredKey, 0, 0), target))
                return 1;
            file = target;
        }
        file->Open();
        return 0;
    }
    case kDisplayIsSelected:
        return m_selected;
    case kDisplayCommand:
        if (!m_selected)
            return event.code == 4 || event.code == 5 ? -1 : 0;
        return DoCommand(*element, event.code);
    default:
        return 0;
    }
}

int CPreviewDisplayElement::DoCommand(CFileElement& element, int code)
{
    CExplorerDoc* document = m_pane->GetExplorerDoc();
    switch (code) {
    // The element found by path in the document's drives is preferred, with a folder's children
    // expanded first. A drive, or an element with no parent, gets the drive dialog.
    case 1: { // properties
        CFileElement* shown = &element;
        CFileElement* found = nullptr;
        if (document != nullptr && document->Drives().FindPath(element.GetPath(), found) == 0 && found != nullptr) {
            if (found->IsDirectory())
                found->ExpandChildren();
            shown = found;
        }
        if (shown->GetKind() != kKindDrive && shown->GetParent() != nullptr) {
            FilePropertiesDialog dialog(m_pane, *shown, FALSE, 0);
            dialog.DoModal();
        } else {
            DrivePropertiesDialog dialog(m_pane, *shown);
            dialog.DoModal();
        }
        return 0;
    }
    case 2: { // rename
        const CString path = element.GetPath();
        const int slash = path.ReverseFind('\\');
        // The suite-held check and the protected-folder check on the parent each refuse with 0.
        // Clipboard entries under the path are announced before the dialog, but removed only after
        // OK; the result is the result of Rename.
        if (CheckHeldBySuite(path) != 0)
            return 0;
        if (CheckProtectedPath(slash >= 0 ? path.Left(slash) : path, element.GetRoot(), 1) != 0)
            return 0;
        const std::vector<LONG> marked
            = document != nullptr ? AnnounceClipboardEntriesWithin(document->Clipboards(), path, m_pane->m_hWnd) : std::vector<LONG> {};
        RenameFileDialog dialog(m_pane, element);
        if (dialog.DoModal() != IDOK)
            return 0;
        if (!marked.empty() && document != nullptr) {
            RemoveClipboardEntries(document->Clipboards(), marked);
            document->UpdateAllViews(m_pane, kHintClipboards, nullptr);
        }
        return element.Rename(dialog.NewName());
    }
    case 4:
        return PinTo(element, kKindCopyClip);
    case 5:
        // A protected element is not pinned for moving, and the command returns 1.
        if (element.CheckProtected(1) != 0)
            return 1;
        return PinTo(element, kKindMoveClip);
    default:
        return 0;
    }
}

int CPreviewDisplayElement::PinTo(CFileElement& element, int kind)
{
    CExplorerDoc* document = m_pane->GetExplorerDoc();
    if (document == nullptr)
        return 1;
    CString path = element.GetPath();
    // A categorised link that refers to another element is pinned by its own path, not its
    // target's.
    if (element.GetKind() == kKindCategorised) {
        if (auto* link = dynamic_cast<CLinkFileElement*>(&element);
            link != nullptr && element.Command(fslib::Cmd::GetReferredKey, 0, 0) != element.GetKey())
            path = link->GetOwnPath();
    }
    bool added = false;
    const int refusal = PinToClipboard(document->Clipboards(), path, kind, -1, added);
    // A refusal of 2 means the clipboard is full and is reported to the user. Other non-zero
    // refusals are returned unchanged, and only a successful pin updates all views.
    if (refusal == 2) {
        AfxMessageBox("Can't complete this operation\nbecause the clipboard is full.");
        return 1;
    }
    if (refusal != 0)
        return refusal;
    document->UpdateAllViews(nullptr, kHintClipboards, nullptr);
    return 0;
}

int CPreviewDisplayElement::Delete(CFileElement& element)
{
    const CString path = element.GetPath();
    const int slash = path.ReverseFind('\\');
    if (CheckHeldBySuite(path) != 0)
        return 0;
    if (CheckProtectedPath(slash >= 0 ? path.Left(slash) : path, element.GetRoot(), 1) != 0)
        return 0;
    CExplorerDoc* document = m_pane->GetExplorerDoc();
    const std::vector<LONG> marked
        = document != nullptr ? AnnounceClipboardEntriesWithin(document->Clipboards(), path, nullptr) : std::vector<LONG> {};
    int answer = 0;
    // Clipboard entries are removed only when Delete returns 0. The method returns 1 after a
    // delete attempt but 0 when a check refuses, and OnEvent ignores the result either way.
    if (element.Delete(&answer, reinterpret_cast<INT_PTR>(m_pane), 0) == 0 && document != nullptr && !marked.empty()) {
        RemoveClipboardEntries(document->Clipboards(), marked);
        document->UpdateAllViews(m_pane, kHintClipboards, nullptr);
    }
    return 1;
}

} // namespace korrel
