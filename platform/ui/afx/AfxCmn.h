/*
 * Wraps the image-list, list-view, tab and animation controls as class-library objects whose
 * methods mostly pack their arguments into one SendMessage to the control's window and cast the
 * reply back. CImageList alone owns a handle and destroys it. The controls only record which
 * CImageList they were given, so the caller must keep each list alive while a control draws from
 * it. Text going in is first copied into a std::string, because the control structures take a
 * writable char pointer, and the copy lives until the send returns. Each control needs Create
 * before its message-sending methods are used.
 */
#pragma once
// The common controls as class-library objects: image lists, the report list view, the tab control.

#include "platform/ui/CommCtrl.h"
#include "platform/ui/afx/AfxWin.h"

#include <string>

// Owns at most one image-list handle. Copying is deleted because two objects holding the same
// handle would both destroy it in their destructors.
class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() { DeleteImageList(); }

    // Public so callers and the controls' SetImageList can read it; null while no list exists.
    HIMAGELIST m_hImageList { nullptr };

    // Any list held before is destroyed first, so calling Create again replaces it rather than
    // leaking it. Returns TRUE only when ImageList_Create gave a handle.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        DeleteImageList();
        m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
        return m_hImageList != nullptr;
    }
    // Returns FALSE when nothing was held and TRUE after destroying and clearing the handle, so
    // the destructor and Create can both call it on an empty object.
    BOOL DeleteImageList()
    {
        if (m_hImageList == nullptr)
            return FALSE;
        ImageList_Destroy(m_hImageList);
        m_hImageList = nullptr;
        return TRUE;
    }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // A null CBitmap pointer is sent as a null bitmap rather than dereferenced. The result is the
    // index ImageList_Add reports for the new image.
    int Add(CBitmap* image, CBitmap* mask)
    {
        return ImageList_Add(m_hImageList, image != nullptr ? static_cast<HBITMAP>(*image) : nullptr,
            mask != nullptr ? static_cast<HBITMAP>(*mask) : nullptr);
    }
    // Pixels of the key colour become the mask, through ImageList_AddMasked.
    int Add(CBitmap* image, COLORREF key)
    {
        return ImageList_AddMasked(m_hImageList, image != nullptr ? static_cast<HBITMAP>(*image) : nullptr, key);
    }
    // Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    // A null CDC sends a null device context. The image is drawn with its top-left corner at the
    // given point.
    BOOL Draw(CDC* dc, int index, POINT at, UINT style)
    {
        return ImageList_Draw(m_hImageList, index, dc != nullptr ? dc->m_hDC : nullptr, at.x, at.y, style);
    }
};

// A list view driven entirely by LVM_ messages. The three image-list pointers are bookkeeping only
// and are never sent back to the control.
class CListCtrl : public CWnd {
public:
    // WS_CHILD is always added to the caller's style, and the sunken client edge is always set.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style | WS_CHILD, rect, parent, id);
    }

    // Columns.
    int InsertColumn(int column, const LVCOLUMNA* info)
    {
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
    }
    // Only the fields asked for are flagged. With the default width -1 and subItem -1 the mask is
    // just LVCF_TEXT | LVCF_FMT, so the control picks the width itself; a width of 80 adds
    // LVCF_WIDTH. A null heading becomes an empty one.
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1)
    {
        std::string text = heading != nullptr ? heading : "";
        LVCOLUMNA info;
        info.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
        info.pszText = text.data();
        info.fmt = format;
        info.cx = width;
        info.iSubItem = subItem;
        return InsertColumn(column, &info);
    }
    BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
    BOOL SetColumnWidth(int column, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
    }

    // Items.
    int InsertItem(const LVITEMA* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, LPCSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
    int InsertItem(int index, LPCSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0); }
    // Builds an LVITEMA from the arguments. The control uses only the fields named in mask, so the
    // shorter overloads pass zeros for the rest. The reply is the index the control gave the item,
    // or -1 on failure.
    int InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM param)
    {
        std::string copy = text != nullptr ? text : "";
        LVITEMA item;
        item.mask = mask;
        item.iItem = index;
        item.pszText = copy.data();
        item.state = state;
        item.stateMask = stateMask;
        item.iImage = image;
        item.lParam = param;
        return InsertItem(&item);
    }
    BOOL SetItem(const LVITEMA* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL GetItem(LVITEMA* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(int index, int subItem, LPCSTR text)
    {
        std::string copy = text != nullptr ? text : "";
        LVITEMA item;
        item.iSubItem = subItem;
        item.pszText = copy.data();
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    }
    // Reads into a 1024-character buffer and cuts it to the count that LVM_GETITEMTEXTA returns,
    // so the CString holds only the copied characters. Text longer than the buffer comes back
    // shortened.
    CString GetItemText(int index, int subItem) const
    {
        std::string buffer(1024, '\0');
        LVITEMA item;
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto n = SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        buffer.resize(static_cast<std::size_t>(n));
        return CString(buffer.c_str());
    }
    BOOL SetItemData(int index, DWORD_PTR data)
    {
        LVITEMA item;
        item.mask = LVIF_PARAM;
        item.iItem = index;
        item.lParam = static_cast<LPARAM>(data);
        return SetItem(&item);
    }
    // Returns 0 when the item can't be read, so a stored 0 and a failed read look the same.
    DWORD_PTR GetItemData(int index) const
    {
        LVITEMA item;
        item.mask = LVIF_PARAM;
        item.iItem = index;
        return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
    }
    BOOL SetItemState(int index, UINT state, UINT mask)
    {
        LVITEMA item;
        item.state = state;
        item.stateMask = mask;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
    }
    // The state-image check box: image 2 ticked, 1 not.
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // INDEXTOSTATEIMAGEMASK puts the image number into bit 12 and up, so ticking stores 2 << 12.
    // GetCheck reads that back as (0x2000 >> 12) - 1 == 1. Only the state-image bits change.
    BOOL SetCheck(int index, BOOL check = TRUE)
    {
        return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // flags picks the relation, such as the next selected item. A start of -1 searches from the
    // first item, and -1 comes back when nothing matches.
    int GetNextItem(int index, int flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), static_cast<LPARAM>(flags)));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int FindItem(const LVFINDINFOA* find, int start = -1) const
    {
        return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
    }
    // LVM_SORTITEMS takes the caller's data in wParam and the comparison function in lParam, the
    // reverse of this method's argument order.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
    {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
    }
    BOOL EnsureVisible(int index, BOOL partialOk)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    // The control reads which part to measure from rect->left, so code is stored there before
    // sending. A null rect returns FALSE without any message.
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const
    {
        if (rect == nullptr)
            return FALSE;
        rect->left = static_cast<LONG>(code);
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // flags receives the hit-test flags whether or not an item was hit. The return is the item
    // index, or -1.
    int HitTest(POINT point, UINT* flags = nullptr) const
    {
        LVHITTESTINFO info;
        info.pt = point;
        const int index = HitTest(&info);
        if (flags != nullptr)
            *flags = info.flags;
        return index;
    }
    BOOL RedrawItems(int first, int last)
    {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }

    // Image lists: the control draws from them; the caller keeps them.
    CImageList* SetImageList(CImageList* list, int which)
    {
        // The control gets the raw handle, or null when list is null. The pointer is then filed by
        // which: LVSIL_STATE and LVSIL_SMALL have their own slots, and any other value lands in
        // the normal slot. The return is the pointer filed before, not the control's reply.
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr));
        CImageList*& slot = which == LVSIL_STATE ? m_state : which == LVSIL_SMALL ? m_small
                                                                                  : m_normal;
        CImageList* old = slot;
        slot = list;
        return old;
    }
    CImageList* GetImageList(int which) const { return which == LVSIL_STATE ? m_state : which == LVSIL_SMALL ? m_small
                                                                                                             : m_normal; }
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

private:
    // What SetImageList last recorded for each kind; never deleted here.
    CImageList* m_normal { nullptr };
    CImageList* m_small { nullptr };
    CImageList* m_state { nullptr };
};

class CTabCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, WC_TABCONTROLA, "", style | WS_CHILD, rect, parent, id);
    }
    LONG InsertItem(int index, const TCITEMA* item)
    {
        return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    // The image flag is set only for an image of 0 or more, so the default -1 inserts text alone.
    LONG InsertItem(int index, LPCSTR text, int image = -1)
    {
        return InsertItem(TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0), index, text, image, 0);
    }
    // The text is copied so that the writable pszText points at memory that lasts through the
    // send.
    LONG InsertItem(UINT mask, int index, LPCSTR text, int image, LPARAM param)
    {
        std::string copy = text != nullptr ? text : "";
        TCITEMA item;
        item.mask = mask;
        item.pszText = copy.data();
        item.iImage = image;
        item.lParam = param;
        return InsertItem(index, &item);
    }
    BOOL GetItem(int index, TCITEMA* item) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, TCITEMA* item)
    {
        return static_cast<BOOL>(SendMessage(TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    BOOL GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int HitTest(TCHITTESTINFO* info) const { return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // The page inside the control (larger FALSE) or the control around a page (TRUE).
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect)); }
    // Same bookkeeping as the list view's: the handle goes to the control, the pointer is kept,
    // and the old pointer is returned.
    CImageList* SetImageList(CImageList* list)
    {
        SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr));
        CImageList* old = m_images;
        m_images = list;
        return old;
    }
    CImageList* GetImageList() const { return m_images; }

private:
    CImageList* m_images { nullptr };
};

// The animation control: opened on nothing, it plays and draws nothing.
class CAnimateCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(0, ANIMATE_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    // The file name travels as the lParam pointer.
    BOOL Open(LPCSTR file) { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, reinterpret_cast<LPARAM>(file))); }
    // The id itself travels in lParam, in place of a name pointer.
    BOOL Open(UINT id) { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, static_cast<LPARAM>(id))); }
    // repeat goes in wParam; from and to are packed as the low and high 16-bit words of lParam.
    BOOL Play(UINT from, UINT to, UINT repeat) { return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELPARAM(from, to))); }
    BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
    // Sends Open's message with a null name, which per the note above leaves the control with
    // nothing to play.
    BOOL Close() { return Open(static_cast<LPCSTR>(nullptr)); }
};
