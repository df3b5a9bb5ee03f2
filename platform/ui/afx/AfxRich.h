/*
 * Each member sends one message to the control's window through SendMessage, so the control must
 * be created before any of them is called. Selections are character positions held in a CHARRANGE.
 * Character formats travel in a CHARFORMAT that the caller owns. Text leaves the control through
 * an EDITSTREAM callback.
 */
#pragma once
// The rich-edit control as a class-library object.

#include "platform/ui/RichEdit.h"
#include "platform/ui/afx/AfxWin.h"

class CRichEditCtrl : public CWnd {
public:
    // WS_CHILD is added to any style given, the client edge comes from the extended style, and the
    // text starts empty.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::CreateEx(WS_EX_CLIENTEDGE, RICHEDIT_CLASSA, "", style | WS_CHILD, rect, parent, id);
    }
    void SetSel(long start, long end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end)); }
    void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void GetSel(long& start, long& end) const
    {
        CHARRANGE range;
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        start = range.cpMin;
        end = range.cpMax;
    }
    void ReplaceSel(LPCSTR text, BOOL = FALSE) { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    // SCF_SELECTION limits the change to the selected text. The control's reply, nonzero on
    // success, is returned as a BOOL.
    BOOL SetSelectionCharFormat(CHARFORMAT& format)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    DWORD GetSelectionCharFormat(CHARFORMAT& format) const
    {
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    // The bytes handed to the stream's callback.
    long StreamOut(int format, EDITSTREAM& stream)
    {
        // The control calls the stream's callback again and again until all the text is passed or
        // the callback reports an error. The format chooses between SF_TEXT and SF_RTF.
        return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
    }
};
