#pragma once

// The file pane: the plain files of the folder selected in the folder pane, as a room (one
// element per file in rows of two around a spine, on a tiled floor) or as a report list. It
// opens, deletes, renames, copies, moves and creates files, and takes files dropped on it.
// The shown folder is remembered by key and looked up again at every use.

#include "korrel/panes/DisplayPaneView.h"
#include "korrel/panes/file/ClickHoldWatch.h"
#include "korrel/panes/file/FileListCtrl.h"
#include "korrel/panes/file/RoomDropTarget.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/Forward.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace korrel {

class CRoomView : public CDisplayPaneView, public FileListOwner {
    DECLARE_DYNCREATE(CRoomView)

public:
    CRoomView();
    ~CRoomView() override;

    // The shown folder, looked up now; none when there is none or it has gone.
    CFileElement* GetCurrentFolder() const;
    LONG GetCurrentFolderKey() const { return m_folderKey; }
    FileSystemRoot* GetShownRoot() const { return m_root; }

    // An event for the shown files: to the room's elements, or over the list's items.
    virtual int SendEvent(DisplayEvent& event);

    bool IsListShown() const;
    FileListCtrl& FileList() { return *m_fileList; }
    ClickHoldWatch& Watch() { return m_watch; }
    RoomDropTarget& DropTarget() { return m_dropTarget; }
    int HalfWidth() const;
    // The status bar's text for what is shown or selected.
    std::string StatusText();

    // Hints from this pane to the others (with a file, or none).
    void Notify(LPARAM hint, const CFileElement* element);
    void Warn(const char* text);
    // Deletes a file element through the library with this pane as its view (virtual and
    // categorised entries repaint the panes above it) and the explorer's progress window.
    int DeleteElement(CFileElement& file, int* answer);
    // The room's dead-link picture, loaded at the first use and kept while the pane lives.
    HICON DeadLinkIcon(int resourceId);

    // Whether any pane may draw now: the panes that rebuild clear it meanwhile.
    static void EnableDrawing(bool enabled);
    static bool IsDrawingEnabled();

    // The commands (public for the frame's routing and tests).
    void OnOpen();
    void OnDelete();
    void OnToolbarDelete();
    void OnRename();
    void OnProperties();
    void OnToolbarProperties();
    void OnCopy();
    void OnMove();
    void OnNewFile();
    void OnRefreshView();
    void OnShowAsStandardView();

    // Runs the pane's own update for a hint (the pane refreshing itself).
    void UpdateSelf(LPARAM hint) { OnUpdate(this, hint, nullptr); }

    // The timer's work: the delayed preview when it is due.
    void CheckPreviewDue();

    // The pane's preview timer, running from a click until its preview is shown.
    static constexpr UINT_PTR kPreviewTimer = 4;
    static constexpr UINT kPreviewTimerMs = 20;

protected:
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* message) override;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);

    void OnUpdateSelected(CCmdUI* ui);
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateToolbarDelete(CCmdUI* ui);
    void OnUpdateRename(CCmdUI* ui);
    void OnUpdateToolbarProperties(CCmdUI* ui);
    void OnUpdateNewFile(CCmdUI* ui);
    void OnUpdateShowAsStandardView(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

    // FileListOwner.
    void OnFileListClick() override;
    void OnFileListOpen() override;
    void OnFileListMouseMove(int item, bool buttonHeld) override;

private:
    // No folder: an empty pane without a scroll bar.
    void ShowNothing();
    void ShowFolder(CFileElement* folder, LPARAM hint);
    void BuildRoom(CFileElement& folder, int half);
    void SetRoomExtent(int height);
    int ListDispatch(DisplayEvent& event);
    int ListCopyToClipboard(CFileElement& file, int kind, int done, int selected);
    // Before a list item is renamed or deleted: its clipboard entries, announced; taken off once
    // the operation succeeded.
    std::vector<LONG> AnnounceListClipboardEntries(const CFileElement& file);
    void TakeOffClipboards(const std::vector<LONG>& entries);
    int SelectedCount();
    // A selected item that a delete, move or rename would take from the running suite: refused,
    // and the user told why, before anything is asked.
    bool SelectedHeldBySuite();
    bool FolderIsPlain(const CFileElement* folder) const;
    void PointerHelp(CFileElement* file, bool deadLink);
    void Drag();
    // The toolbar's Delete and Properties buttons show their second picture while they apply.
    ZyToolBar* ToolBar() const;
    void ShowToolImage(ToolImageState which, bool second);
    bool ToolImageShown(ToolImageState which) const;
    CPoint Logical(CPoint client) const { return ClientToLogical(client); }

    bool m_graphicStyle { true };
    bool m_standardView { false };
    bool m_notCategorised { false };
    LONG m_folderKey { -1 };
    FileSystemRoot* m_root { nullptr };
    std::unique_ptr<FileListCtrl> m_fileList;
    RoomDropTarget m_dropTarget;
    // A click whose preview is to follow: the timer runs until it has.
    void WatchClick();

    ClickHoldWatch m_watch;
    int m_sizesToIgnore { 2 };
    // Without a toolbar (a pane on its own) the pictures' states are kept here.
    std::array<bool, kImageStateCount> m_toolImages {};
    HICON m_deadLinkIcon { nullptr };
};

} // namespace korrel
