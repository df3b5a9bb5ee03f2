#pragma once

// The window system's and the class library window half's types by name, for headers that only
// pass them around.

class CButton;
class CCmdTarget;
class CComboBox;
class CDialog;
class CEdit;
class CFrameWnd;
class CListBox;
class CPoint;
class CRect;
class CScrollBar;
class CSize;
class CStatic;
class CWinApp;
class CWnd;
