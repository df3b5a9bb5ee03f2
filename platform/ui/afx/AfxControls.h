/*
 * Wraps the static, button, edit, list box, combo box and progress controls as class-library
 * windows. Create adds WS_CHILD to the caller's style and makes the system class by name, and most
 * other methods send one control message and cast the reply. List boxes and combo boxes share
 * their bodies through CListLike, a template given each control's message numbers, so the same
 * GetItemText code runs either the LB_ or the CB_ messages. Owner-drawn buttons and list boxes get
 * virtual drawing hooks for derived classes to override.
 */
#pragma once
// The standard controls as class-library objects: each call is the control's message.

#include "platform/ui/afx/AfxWin.h"

class CStatic : public CWnd {
public:
    // Without an id argument, the label is created with id 0xFFFF.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::CreateEx(0, "Static", text, style | WS_CHILD, rect, parent, id);
    }
    // STM_SETICON replies with the icon that was shown before.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

class CButton : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "Button", text, style | WS_CHILD, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
    // Reads the low 16 bits of the window style instead of asking the control.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    // style goes in wParam and the redraw flag in lParam.
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    // An owner-drawn button (BS_OWNERDRAW) draws itself (the parent reflects WM_DRAWITEM to it).
    virtual void DrawItem(LPDRAWITEMSTRUCT) { }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A button drawn from up to four pictures: up, down (pressed), focused and disabled; a missing one
// falls back to the up picture.
class CBitmapButton : public CButton {
public:
    // Two ways to supply the four pictures: resource ids, where 0 leaves a picture out, or bitmap
    // handles, where null does. Only the up picture has no default.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    BOOL LoadBitmaps(HBITMAP up, HBITMAP down = nullptr, HBITMAP focus = nullptr, HBITMAP disabled = nullptr);
    void SizeToContent();
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    // The four pictures, public so callers can reach them after loading.
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

class CEdit : public CWnd {
public:
    // Always a child with a sunken client edge, and it starts with empty text.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(WS_EX_CLIENTEDGE, "Edit", "", style | WS_CHILD, rect, parent, id);
    }
    // A count of 0, the default, asks for the largest limit the edit control allows.
    void LimitText(int count = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // The third argument is accepted but not sent; only start and end reach EM_SETSEL.
    void SetSel(int start, int end, BOOL = FALSE) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    // EM_GETSEL writes the start and end through the two DWORD pointers. Both begin at 0 and are
    // then converted to int.
    void GetSel(int& start, int& end) const
    {
        DWORD a = 0, b = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        start = static_cast<int>(a);
        end = static_cast<int>(b);
    }
    // As with SetSel, the flag is not sent.
    void ReplaceSel(LPCSTR text, BOOL = FALSE) { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
};

// What list boxes and combo boxes share, with the message numbers of each.
template<UINT Add, UINT Insert, UINT Delete, UINT Reset, UINT Count, UINT GetSel, UINT SetSel, UINT GetTextMsg,
    UINT GetTextLen, UINT GetData, UINT SetData, UINT Find, UINT FindExact, UINT Select>
class CListLike : public CWnd {
public:
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(Add, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCSTR text)
    {
        return static_cast<int>(SendMessage(Insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(Delete, index)); }
    void ResetContent() { SendMessage(Reset); }
    int GetCount() const { return static_cast<int>(SendMessage(Count)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(GetSel)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(SetSel, static_cast<WPARAM>(index))); }
    int GetTextLength(int index) const { return static_cast<int>(SendMessage(GetTextLen, static_cast<WPARAM>(index))); }
    // Asks for the length first and returns an empty string when it is negative, the error reply
    // for a bad index. Otherwise it allocates one extra character for the terminator, then trims
    // it off before assigning: "abc" gives n 3 and a buffer of 4, then a length of 3.
    void GetItemText(int index, CString& text) const
    {
        const int n = GetTextLength(index);
        if (n < 0) {
            text = "";
            return;
        }
        std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
        SendMessage(GetTextMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
        buffer.resize(static_cast<std::size_t>(n));
        text = buffer;
    }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(GetData, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(SetData, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int FindString(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(Find, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(FindExact, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCSTR text)
    {
        return static_cast<int>(SendMessage(Select, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
};

// All string handling comes from CListLike with the LB_ messages; the rest adds calls only list
// boxes have.
class CListBox : public CListLike<LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                     LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA,
                     LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING> {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(WS_EX_CLIENTEDGE, "ListBox", "", style | WS_CHILD, rect, parent, id);
    }
    void GetText(int index, CString& text) const { GetItemText(index, text); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    // The height is packed into the low word of lParam.
    int SetItemHeight(int index, UINT height)
    {
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
    }
    int GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    // The item data reinterpreted as a pointer; SetItemDataPtr stores one the same way.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    // x and y are packed as 16-bit words into lParam. The reply's low word is the nearest item,
    // and a non-zero high word sets outside. For example, 0x00010005 gives item 5 with outside
    // TRUE.
    UINT ItemFromPoint(POINT point, BOOL& outside) const
    {
        const auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
        outside = HIWORD(answer) != 0;
        return LOWORD(answer);
    }

    // An owner-drawn list box's rows, drawn, measured and let go by the list box object itself
    // (the parent reflects WM_DRAWITEM, WM_MEASUREITEM and WM_DELETEITEM to it).
    virtual void DrawItem(LPDRAWITEMSTRUCT) { }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) { }
    virtual void DeleteItem(LPDELETEITEMSTRUCT) { }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// The same CListLike bodies run the CB_ messages here. GetLBText and GetLBTextLen are aliases for
// the shared text readers.
class CComboBox : public CListLike<CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                      CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA,
                      CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_SELECTSTRING> {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, "ComboBox", "", style | WS_CHILD, rect, parent, id);
    }
    void GetLBText(int index, CString& text) const { GetItemText(index, text); }
    int GetLBTextLen(int index) const { return GetTextLength(index); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CProgressCtrl : public CWnd {
public:
    // Created under the progress class name with a static edge.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(WS_EX_STATICEDGE, "msctls_progress32", "", style | WS_CHILD, rect, parent, id);
    }
    // Both bounds are packed as 16-bit words, so values outside a short's range need SetRange32,
    // which sends full ints in wParam and lParam.
    void SetRange(short low, short high) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
    void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
    // Sends two messages: PBM_GETRANGE with TRUE replies with the low bound, and with FALSE the
    // high one.
    void GetRange(int& low, int& high) const
    {
        low = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
        high = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position))); }
    // Moves by delta through PBM_DELTAPOS and returns the earlier position.
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    // Advances by the amount last given to SetStep.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};
