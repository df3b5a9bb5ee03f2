#pragma once

// The window system's and the class library window half's types by name, for headers that only
// pass them around.

class CAnimateCtrl;
class CBitmapButton;
class CButton;
class CRichEditCtrl;
class CCmdTarget;
class CComboBox;
class CDialog;
class CEdit;
class CFrameWnd;
class CImageList;
class CListBox;
class CListCtrl;
class CPoint;
class CRect;
class CScrollBar;
class CSize;
class CStatic;
class CTabCtrl;
class CWinApp;
class CWnd;
class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CMenu;
class COleDataObject;
class COleDataSource;
class COleDropTarget;
class CScrollView;
class CSingleDocTemplate;
class CSplitterWnd;
class CStatusBar;
class CToolBar;
class CControlBar;
class CView;
struct CCreateContext;
