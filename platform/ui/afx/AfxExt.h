#pragma once
// The frame's furniture: control bars along its edges (the status bar with its panes, the toolbar
// with bitmap buttons and placeholder slots that hold child windows) and the static splitter that
// divides the frame's client area into panes. Each keeps its state in plain records and draws it
// in its own paint; the frame's idle pass brings their commands' state up to date.

#include "platform/ui/afx/AfxDocView.h"

#include <string>
#include <vector>

inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_CHECKED = 0x0100;
inline constexpr UINT TBBS_PRESSED = 0x0200;
inline constexpr UINT TBBS_DISABLED = 0x0400;
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x0400; // the text is not shown
inline constexpr UINT SBPS_STRETCH = 0x0800;

// What a tool hit test tells about the button under the pointer.
struct TOOLINFO {
    UINT_PTR uId { 0 };
    RECT rect {};
    std::string text; // the tip: the command string after its newline
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    // The bar's size along the frame's edge (stretched across it).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) = 0;
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    void EnableDocking(DWORD) { }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The frame that gets the bar's commands.
    CFrameWnd* GetDockingFrame() const;

protected:
    BOOL CreateBar(LPCSTR className, CWnd* parent, DWORD style, UINT id);
    // The bar's tip (one per thread), for tools the bar tracks itself, such as the child windows
    // in its slots.
    void ShowBarTip(POINT screen, const std::string& text);
    void HideBarTip();
    DWORD m_dwStyle { 0 };
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR makes the stretching message pane. Widths come from the ids' strings.
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Pane {
        UINT id { 0 };
        UINT style { SBPS_NORMAL };
        int width { 0 };
        std::string text;
    };
    std::vector<RECT> PaneRects() const;
    void Paint();
    std::vector<Pane> m_panes;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    ~CToolBar() override;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
        CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The strip of button images (each image the size SetSizes gives, 16 x 15 by default).
    BOOL LoadBitmap(UINT id);
    // The buttons and separators (ID_SEPARATOR) in order; null ids makes `count` empty slots.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    // A separator's `imageOrWidth` is its width: a placeholder slot for a child window.
    void SetButtonInfo(int index, UINT id, UINT style, int imageOrWidth);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& imageOrWidth) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The command of the button under a point (client pixels), or -1; `info` gets its tip.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Button {
        UINT id { 0 };
        UINT style { TBBS_BUTTON };
        int image { 0 }; // a separator's width
    };
    void Paint();
    void InvalidateButton(int index);
    int ButtonAt(CPoint point) const;
    void Hover(int index);
    std::vector<Button> m_buttons;
    SIZE m_button { 23, 22 };
    SIZE m_image { 16, 15 };
    HBITMAP m_bitmap { nullptr };
    int m_hot { -1 };
    int m_pressed { -1 };
    friend class CToolCmdUI;
};

// A static splitter: rows x columns of panes separated by bars the user drags; F6 and Shift+F6
// (ID_NEXT_PANE, ID_PREV_PANE) move the active view from pane to pane.
class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
        UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context);
    CWnd* GetPane(int row, int column) const;
    int IdFromRowCol(int row, int column) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int column, int& current, int& minimum) const;
    virtual void RecalcLayout();
    CWnd* GetActivePane(int* row = nullptr, int* column = nullptr);
    void SetActivePane(int row, int column, CWnd* window = nullptr);
    virtual void ActivateNext(BOOL previous = FALSE);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The bar between panes and the edge around each pane, in pixels.
    static constexpr int kBarWidth = 7;
    static constexpr int kPaneBorder = 2;

private:
    struct Track {
        int ideal { 0 };
        int minimum { 10 };
        int current { 0 };
    };
    // Where a pane lies (client pixels, border included).
    RECT PaneRect(int row, int column) const;
    // The bar under a point: a column bar (>= 0) or a row bar (>= 1000), or -1.
    int BarAt(CPoint point) const;
    void Layout(std::vector<Track>& tracks, int total);
    void Paint();
    std::vector<Track> m_rows;
    std::vector<Track> m_columns;
    int m_dragging { -1 };
    int m_dragOffset { 0 };
};
