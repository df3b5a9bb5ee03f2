/*
 * Shows the single file picked in another pane as one preview display element, and turns menu and
 * toolbar commands into display events sent to it. The shown file is held as a key plus its root
 * and looked up on each use, so a file that leaves the tree simply stops counting as selected.
 * Document hints decide when the preview is blanked, shown or cleared. Toolbar commands act only
 * when the toolbar's image state for that button is on, and the update handlers keep that state in
 * step with the selection.
 */
#include "korrel/panes/preview/DetailView.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/preview/PreviewDisplayElement.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Events.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Windows.h"

namespace korrel {

namespace {

constexpr UINT kPreviewOpen = 32796;
constexpr UINT kPreviewDelete = 32797;
constexpr UINT kPreviewRename = 32798;
constexpr UINT kPreviewProperties = 32799;
constexpr UINT kPreviewFontLarger = 32802;
constexpr UINT kPreviewFontSmaller = 32803;
constexpr UINT kPreviewFontChoose = 32804;
constexpr UINT kPreviewCopy = 32837;
constexpr UINT kPreviewMove = 32844;
// The toolbar's delete, rename and properties buttons reuse the menu handlers. Only delete's
// button is enabled unconditionally.
constexpr UINT kPreviewToolbarDelete = 40995;
constexpr UINT kPreviewToolbarRename = 40996;
constexpr UINT kPreviewToolbarProperties = 40997;
// Named to the help system on every mouse move over the pane.
constexpr LONG kPreviewHelpControl = -700;
constexpr UINT kPreviewBackground = 159;
// The preview element gets the client height less this margin. A 200-pixel-high client gives 190.
constexpr int kPreviewMargin = 10;

} // namespace

IMPLEMENT_DYNCREATE(CDetailView, CDisplayPaneView)

BEGIN_MESSAGE_MAP(CDetailView, CDisplayPaneView)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_COMMAND(kPreviewOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kPreviewOpen, OnUpdateOpen)
ON_COMMAND(kPreviewDelete, OnDelete)
ON_UPDATE_COMMAND_UI(kPreviewDelete, OnUpdateDelete)
ON_COMMAND(kPreviewToolbarDelete, OnDelete)
ON_UPDATE_COMMAND_UI(kPreviewToolbarDelete, OnUpdateAlways)
ON_COMMAND(kPreviewRename, OnRename)
ON_UPDATE_COMMAND_UI(kPreviewRename, OnUpdateRename)
ON_COMMAND(kPreviewToolbarRename, OnRename)
ON_UPDATE_COMMAND_UI(kPreviewToolbarRename, OnUpdateRename)
ON_COMMAND(kPreviewProperties, OnProperties)
ON_UPDATE_COMMAND_UI(kPreviewProperties, OnUpdateSelected)
ON_COMMAND(kPreviewToolbarProperties, OnToolbarProperties)
ON_UPDATE_COMMAND_UI(kPreviewToolbarProperties, OnUpdateToolbarProperties)
ON_COMMAND(kPreviewCopy, OnCopy)
ON_UPDATE_COMMAND_UI(kPreviewCopy, OnUpdateSelected)
ON_COMMAND(kPreviewMove, OnMove)
ON_UPDATE_COMMAND_UI(kPreviewMove, OnUpdateSelected)
ON_COMMAND(kPreviewFontLarger, OnFontLarger)
ON_UPDATE_COMMAND_UI(kPreviewFontLarger, OnUpdateFontLarger)
ON_COMMAND(kPreviewFontSmaller, OnFontSmaller)
ON_UPDATE_COMMAND_UI(kPreviewFontSmaller, OnUpdateFontSmaller)
ON_COMMAND(kPreviewFontChoose, OnFontChoose)
ON_UPDATE_COMMAND_UI(kPreviewFontChoose, OnUpdateFontChoose)
END_MESSAGE_MAP()

CDetailView::CDetailView()
    : CDisplayPaneView(kPreviewSection)
{
}

// The list is emptied before the cached picture is freed. The picture is freed only when it holds
// a store.
CDetailView::~CDetailView()
{
    List().RemoveAll();
    if (m_cachedPicture.store != nullptr)
        ImagingKit().FreeBitmap(&m_cachedPicture);
}

void CDetailView::SetLastPreview(const CString& path)
{
    m_hasLastPreview = true;
    m_lastPreviewPath = path;
}

// Clearing m_viewerShown also turns the font buttons off, because FontButtonsActive reads it.
void CDetailView::ForgetPreview()
{
    m_viewerShown = 0;
    m_hasLastPreview = false;
    m_lastPreviewPath.Empty();
}

void CDetailView::RemoveElement()
{
    List().RemoveAll();
}

// With an element, its DrawPreview gets no target, an empty rectangle and the address of
// m_viewerShown. With none, the viewer host itself shows blank.
void CDetailView::BlankFor(CFileElement* element)
{
    if (element != nullptr)
        element->DrawPreview(nullptr, m_hWnd, RECT {}, nullptr, &m_viewerShown);
    else
        ViewerHost().ShowBlank();
}

// The key and root are kept rather than the element pointer, so ShownFile re-checks that the file
// still exists before delete, rename or properties are enabled.
void CDetailView::ShowElement(CFileElement& element)
{
    RemoveElement();
    m_key = element.GetKey();
    m_root = element.GetRoot();
    CRect client;
    GetClientRect(&client);
    List().AddElement(std::make_unique<CPreviewDisplayElement>(this, kPreviewMargin, 0, element, 0, client.Width(),
        client.Height() - kPreviewMargin));
    Invalidate(TRUE);
}

void CDetailView::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    CFileElement* element = HintElement(object);
    switch (hint) {
    case kHintDriveSelected:
    case kHintFolderSelected:
        // A drive or folder hint without an element is ignored. Otherwise the key is set to -1 so
        // ShownFile answers none, and the preview is blanked and cleared.
        if (element == nullptr)
            return;
        m_key = -1;
        BlankFor(element);
        RemoveElement();
        Invalidate(TRUE);
        return;
    case kHintItemSelected:
        if (element != nullptr)
            ShowElement(*element);
        return;
    case kHintFullRefresh:
        // A refresh hint carrying some other object is ignored. One with no object only repaints.
        // One with an element also drops the shown preview.
        if (object != nullptr && element == nullptr)
            return;
        Invalidate(TRUE);
        if (element != nullptr) {
            RemoveElement();
            Invalidate(TRUE);
        }
        return;
    case kHintRefreshAfterOperation:
        // After a file operation the preview is always dropped, and blanked only when an element
        // comes with the hint.
        m_key = -1;
        RemoveElement();
        if (element != nullptr)
            BlankFor(element);
        Invalidate(TRUE);
        return;
    default:
        return;
    }
}

void CDetailView::OnInitialUpdate()
{
    CDisplayPaneView::OnInitialUpdate();
    // The file viewer needs no start of its own here: it runs inside the program and is ready
    // once its host is made (the document says so when it is not). Showing some file now to
    // start it would only put that file on show in the pane before anything was picked.
    if (CExplorerDoc* document = GetExplorerDoc())
        document->m_panesReady = true;
    // Zero scroll sizes: the pane never scrolls.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CDetailView::OnDraw(CDC* dc)
{
    // The document learns which view is the preview pane on each paint.
    if (CExplorerDoc* document = GetExplorerDoc())
        document->m_previewPane = this;
    CDisplayPaneView::OnDraw(dc);
}

BOOL CDetailView::PreTranslateMessage(MSG* msg)
{
    // The pane has no context menu.
    if (msg->message == WM_CONTEXTMENU)
        return TRUE;
    // Shift+F10 is swallowed together with WM_CONTEXTMENU, since both would open a context menu.
    // Bit 0x8000 of GetKeyState means Shift is held down.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_F10
        && (GetKeyState(VK_SHIFT) & 0x8000) != 0)
        return TRUE;
    return CDisplayPaneView::PreTranslateMessage(msg);
}

BOOL CDetailView::OnEraseBkgnd(CDC* dc)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr || !document->GraphicStyle())
        return CDisplayPaneView::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    // In the building style the pane is tiled with a wallpaper bitmap. Answering TRUE tells
    // Windows the background is done.
    DrawTiledBitmap(dc->GetSafeHdc(), client, kPreviewBackground);
    return TRUE;
}

bool CDetailView::ElementSelected()
{
    DisplayEvent asked(kDisplayIsSelected);
    CDisplayElement* element = List().GetLastElement();
    // Selected means the last element answers 1 to the is-selected event and the file behind the
    // key still exists.
    return element != nullptr && element->OnEvent(asked) == 1 && ShownFile() != nullptr;
}

CFileElement* CDetailView::ShownFile() const
{
    CFileElement* element = nullptr;
    // A key of -1 or no root means nothing is shown.
    return m_root != nullptr && m_key != -1 && m_root->Lookup(m_key, element) ? element : nullptr;
}

void CDetailView::Click(UINT flags, CPoint point)
{
    // Both buttons go through here, and the list always gets a left-button-down, at logical
    // coordinates that allow for scrolling. The drag is armed at that point.
    const CPoint at = ClientToLogical(point);
    List().OnLButtonDown(flags, at.x, at.y);
    ArmDragAt(at);
    if (ElementSelected())
        TheHelp().SetPicked(true);
}

void CDetailView::OnLButtonDown(UINT flags, CPoint point)
{
    CDisplayPaneView::OnLButtonDown(flags, point);
    Click(flags, point);
}

void CDetailView::OnRButtonDown(UINT flags, CPoint point)
{
    CDisplayPaneView::OnRButtonDown(flags, point);
    Click(flags, point);
}

void CDetailView::OnLButtonUp(UINT flags, CPoint point)
{
    // Releasing disarms the drag, so a later move does not start one.
    DisarmDrag();
    CDisplayPaneView::OnLButtonUp(flags, point);
}

void CDetailView::OnRButtonUp(UINT flags, CPoint point)
{
    DisarmDrag();
    CDisplayPaneView::OnRButtonUp(flags, point);
}

void CDetailView::OnLButtonDblClk(UINT flags, CPoint point)
{
    CDisplayPaneView::OnLButtonDblClk(flags, point);
    // The viewer is blanked before the open event reaches the element under the point.
    ViewerHost().ShowBlank();
    const CPoint at = ClientToLogical(point);
    if (CDisplayElement* element = List().HitTest(flags, at.x, at.y)) {
        DisplayEvent open(kDisplayOpen);
        element->OnEvent(open);
    }
    if (ElementSelected())
        TheHelp().SetPicked(true);
}

void CDetailView::OnMouseMove(UINT flags, CPoint point)
{
    CDisplayPaneView::OnMouseMove(flags, point);
    TheHelp().SetControl(kPreviewHelpControl);
    TheHelp().Update();
    // A drag starts only on a move that TakeArmedDrag accepts after a button-down armed it.
    if (TakeArmedDrag(flags))
        List().OnMouseMove();
}

int CDetailView::SendCommand(int code)
{
    // The codes sent here are 1 for properties, 2 for rename, 4 for copy and 5 for move. The
    // list's answer is returned.
    DisplayEvent event = DisplayEvent::DisplayEventCode(code);
    return List().SendEvent(event);
}

void CDetailView::OnOpen()
{
    ViewerHost().ShowBlank();
    DisplayEvent open(kDisplayOpen);
    List().SendEvent(open);
}

void CDetailView::OnUpdateOpen(CCmdUI* ui)
{
    ui->Enable(ElementSelected());
}

void CDetailView::OnUpdateDelete(CCmdUI* ui)
{
    CFileElement* file = ShownFile();
    ui->Enable(ElementSelected() && file != nullptr && file->GetKind() != kKindCategorised);
}

void CDetailView::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CDetailView::OnRename()
{
    // A rename that answers non-zero makes the other views refresh. This view is passed as the
    // sender.
    if (SendCommand(2) != 0)
        if (CExplorerDoc* document = GetExplorerDoc())
            document->UpdateAllViews(this, kHintRefreshAfterOperation, nullptr);
}

void CDetailView::OnUpdateRename(CCmdUI* ui)
{
    CFileElement* file = ShownFile();
    ui->Enable(ElementSelected() && List().CountAnswering() == 1 && file != nullptr
        && file->GetKind() != kKindCategorised && file->GetKind() != kKindVirtual);
}

void CDetailView::OnProperties()
{
    SendCommand(1);
}

void CDetailView::OnToolbarProperties()
{
    CExplorerDoc* document = GetExplorerDoc();
    auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
    // With no toolbar the command always runs. Otherwise it runs only when
    // OnUpdateToolbarProperties has set the button's image state, i.e. when an element was
    // selected.
    if (bar == nullptr || bar->ImageState(kImageProperties))
        SendCommand(1);
}

void CDetailView::OnUpdateToolbarProperties(CCmdUI* ui)
{
    // The button stays enabled. Whether it is active is carried by the image state set next.
    ui->Enable(TRUE);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr)
        bar->SetImageState(kImageProperties, ElementSelected());
}

void CDetailView::OnUpdateSelected(CCmdUI* ui)
{
    ui->Enable(ElementSelected());
}

void CDetailView::OnCopy()
{
    SendCommand(4);
}

void CDetailView::OnMove()
{
    SendCommand(5);
}

bool CDetailView::FontButtonsActive()
{
    // The font buttons need a viewer on show as well as a selection.
    return m_viewerShown != 0 && ElementSelected();
}

void CDetailView::OnFontLarger()
{
    CExplorerDoc* document = GetExplorerDoc();
    auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
    if (bar == nullptr || bar->ImageState(kImageFontLarger)) {
        ViewerHost().GrowFont();
        Invalidate(TRUE);
    }
}

void CDetailView::OnFontSmaller()
{
    CExplorerDoc* document = GetExplorerDoc();
    auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
    if (bar == nullptr || bar->ImageState(kImageFontSmaller)) {
        ViewerHost().ShrinkFont();
        Invalidate(TRUE);
    }
}

void CDetailView::OnFontChoose()
{
    CExplorerDoc* document = GetExplorerDoc();
    auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
    if (bar == nullptr || bar->ImageState(kImageFontChoose)) {
        ViewerHost().ChangeFont();
        Invalidate(TRUE);
    }
}

void CDetailView::OnUpdateFontLarger(CCmdUI* ui)
{
    ui->Enable(TRUE);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr)
        bar->SetImageState(kImageFontLarger, FontButtonsActive());
}

void CDetailView::OnUpdateFontSmaller(CCmdUI* ui)
{
    ui->Enable(TRUE);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr)
        bar->SetImageState(kImageFontSmaller, FontButtonsActive());
}

void CDetailView::OnUpdateFontChoose(CCmdUI* ui)
{
    ui->Enable(TRUE);
    const bool active = FontButtonsActive();
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr)
        bar->SetImageState(kImageFontChoose, active);
    // The help system is also told whether the preview's font buttons are active, as 1 or 0.
    TheHelp().SetPreviewActive(active ? 1 : 0);
}

} // namespace korrel
