/*
 * Declares the interface of the image list, report list view, tab control and animation control.
 * It gives handle types, the image list functions, style and flag bits, and message numbers
 * counted from each control's base. It also gives notification codes and the records passed by
 * pointer with those messages. In each record a mask or flags field chooses which of the other
 * fields count, and the fields start at zero or -1.
 */
#pragma once
// The common controls' records and numbers: image lists, the report list view and the tab control,
// with the values programs of the time were written against.

#include "platform/ui/WinUser.h"

// ---- image lists ----
struct ImageListTag;
using HIMAGELIST = ImageListTag*;

// Colour depths for the Create flags; ILC_MASK is a separate bit ORed with any of them, so
// ILC_COLOR24 | ILC_MASK is 0x0019.
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
// Values for ImageList_Draw's style argument.
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_MASK = 0x0010;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// A strip of images as wide as a whole number of images; the mask's set bits are transparent.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the key colour are transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// At -1 the icon is added; the index of the image, or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
// Adding is replacing at index -1, so the answer is the new image's index or -1.
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}
// At -1 every image goes.
BOOL ImageList_Remove(HIMAGELIST list, int index);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);

// ---- list view ----
inline constexpr const char* WC_LISTVIEWA = "SysListView32";
// The view type takes the two low bits, the four views being 0 to 3.
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
// style & LVS_TYPEMASK picks out the view: LVS_REPORT | LVS_SINGLESEL, 0x0005, gives LVS_REPORT.
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
// Single bits above the type mask, which combine with any view.
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
// The header bits sit at the top of the low word, clear of the other style bits.
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles live in their own word, set and read with LVM_SETEXTENDEDLISTVIEWSTYLE and
// LVM_GETEXTENDEDLISTVIEWSTYLE, not in the window style.
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Every list view message is this base plus an offset, so LVM_GETITEMA is 0x1005; the offsets have
// gaps, as between 9 and 12.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_FINDITEMA = LVM_FIRST + 13;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
inline constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;

// Which of the list view's image lists LVM_SETIMAGELIST and LVM_GETIMAGELIST address.
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;

// Bits of LVITEMA::mask, each marking one field as in use: LVIF_TEXT | LVIF_PARAM for the text and
// lParam.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
// Item state bits held in LVITEMA::state, with stateMask choosing which of them a call reads or
// changes.
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;
// Two four-bit fields above the single-bit states: an overlay index in bits 8 to 11 and a state
// image index in bits 12 to 15.
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Shifts a state image index into bits 12 to 15: index 2 gives 0x2000. An index above 15 runs past
// LVIS_STATEIMAGEMASK.
inline constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index)
{
    return index << 12;
}

// Conditions for LVM_GETNEXTITEM; LVNI_ALL, zero, sets none.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// Which part of an item LVM_GETITEMRECT measures.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr int LVIR_SELECTBOUNDS = 3;

// Answers placed in LVHITTESTINFO::flags.
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// 0x0002 | 0x0004 | 0x0008 = 0x000E, so flags & LVHT_ONITEM is nonzero for a hit on the icon,
// label or state icon.
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
inline constexpr UINT LVHT_BELOW = 0x0010;

// Bits of LVCOLUMNA::mask.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
// Values for LVCOLUMNA::fmt; left, zero, is also the record's default.
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;

// LVFINDINFOA::flags: match on lParam or on the psz string.
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;

// 0 - 100 in unsigned arithmetic wraps to 100 below the top of UINT's range, and the codes count
// down from there: LVN_ITEMCHANGED is one below LVN_ITEMCHANGING.
inline constexpr UINT LVN_FIRST = static_cast<UINT>(0) - 100;
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
inline constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

// One item or subitem for the get, set and insert messages; iSubItem 0 is the item itself.
struct LVITEMA {
    UINT mask { 0 };
    int iItem { 0 };
    int iSubItem { 0 };
    UINT state { 0 };
    UINT stateMask { 0 };
    // With LVIF_TEXT, the text to set, or a buffer of cchTextMax characters for a get to fill.
    LPSTR pszText { nullptr };
    int cchTextMax { 0 };
    int iImage { 0 };
    // A value of the caller's own carried with the item, read with LVIF_PARAM and matched by
    // LVFI_PARAM.
    LPARAM lParam { 0 };
};
using LVITEM = LVITEMA;
using LV_ITEM = LVITEMA;

// One column for the column messages, its mask drawn from the LVCF_ bits.
struct LVCOLUMNA {
    UINT mask { 0 };
    int fmt { LVCFMT_LEFT };
    int cx { 0 };
    LPSTR pszText { nullptr };
    int cchTextMax { 0 };
    int iSubItem { 0 };
};
using LVCOLUMN = LVCOLUMNA;
using LV_COLUMN = LVCOLUMNA;

// pt goes in; flags, iItem and iSubItem come back, iItem starting at -1 for no item.
struct LVHITTESTINFO {
    POINT pt { 0, 0 };
    UINT flags { 0 };
    int iItem { -1 };
    int iSubItem { 0 };
};

// What LVM_FINDITEMA looks for: psz with LVFI_STRING, lParam with LVFI_PARAM.
struct LVFINDINFOA {
    UINT flags { 0 };
    LPCSTR psz { nullptr };
    LPARAM lParam { 0 };
    POINT pt { 0, 0 };
    UINT vkDirection { 0 };
};
using LVFINDINFO = LVFINDINFOA;

// hdr comes first, so a handler can read any notification as NMHDR and cast by its code; the rest
// names the item, its state change and the action's point.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem { -1 };
    int iSubItem { 0 };
    UINT uNewState { 0 };
    UINT uOldState { 0 };
    UINT uChanged { 0 };
    POINT ptAction { 0, 0 };
    LPARAM lParam { 0 };
};
using NM_LISTVIEW = NMLISTVIEW;
using LPNMLISTVIEW = NMLISTVIEW*;

// LVN_KEYDOWN's record, the virtual key in wVKey.
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey { 0 };
    UINT flags { 0 };
};
using LV_KEYDOWN = NMLVKEYDOWN;

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- tab control ----
inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";
// Tab messages count from 0x1300 as the list view's do from 0x1000: TCM_GETCURSEL is 0x130B.
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
// Offset 40 gives 0x1328, well apart from the other tab messages.
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
// Bits of TCITEMA::mask; 0x0004 is not among them.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
// TCHT_ONITEM is two bits, 0x0006, so test it with & rather than ==.
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEM = 0x0006;
// Tab notifications count down from 550 below the unsigned wrap, as the list view's do from 100.
inline constexpr UINT TCN_FIRST = static_cast<UINT>(0) - 550;
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// One tab for the get, set and insert messages, mask naming the fields in use.
struct TCITEMA {
    UINT mask { 0 };
    DWORD dwState { 0 };
    DWORD dwStateMask { 0 };
    LPSTR pszText { nullptr };
    int cchTextMax { 0 };
    // -1 by default, a tab with no image.
    int iImage { -1 };
    LPARAM lParam { 0 };
};
using TCITEM = TCITEMA;
using TC_ITEM = TCITEMA;

// pt goes in, flags come back.
struct TCHITTESTINFO {
    POINT pt { 0, 0 };
    UINT flags { 0 };
};

// ---- animation control ----
inline constexpr const char* ANIMATE_CLASSA = "SysAnimate32";
// Animation style bits, one bit each.
inline constexpr DWORD ACS_CENTER = 0x0001;
inline constexpr DWORD ACS_TRANSPARENT = 0x0002;
inline constexpr DWORD ACS_AUTOPLAY = 0x0004;
// Animation messages start at WM_USER + 100; ACM_STOP is WM_USER + 102.
inline constexpr UINT ACM_OPENA = WM_USER + 100;
inline constexpr UINT ACM_PLAY = WM_USER + 101;
inline constexpr UINT ACM_STOP = WM_USER + 102;
