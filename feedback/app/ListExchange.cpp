/*
 * Exchanges a drop-down list's answer as text, reaching the list only by messages sent to the
 * dialog item by id. FillList rebuilds a list's entries, optionally after an empty one that
 * DDX_ListText chooses for an empty answer.
 */
#include "feedback/app/ListExchange.h"

#include "platform/ui/WinUser.h"

#include <string>

namespace feedback {

namespace {

// The list is reached by messages on its handle: the window object a dialog hands out for an
// item is no list object.
LRESULT ToList(CWnd& dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return dialog.SendDlgItemMessage(id, message, wParam, lParam);
}

} // namespace

void DDX_ListText(CDataExchange* dx, int id, CString& value)
{
    CWnd& dialog = *dx->m_pDlgWnd;
    // Without the control, the value is left untouched in both directions.
    if (dialog.GetDlgItem(id) == nullptr)
        return;
    if (dx->m_bSaveAndValidate) {
        const auto chosen = static_cast<WPARAM>(ToList(dialog, id, CB_GETCURSEL));
        // CB_GETCURSEL gives CB_ERR (-1) when nothing is chosen; the blank entry's length of 0 and
        // an error both give an empty answer.
        const LRESULT length = static_cast<int>(chosen) < 0 ? CB_ERR : ToList(dialog, id, CB_GETLBTEXTLEN, chosen);
        if (length <= 0) {
            value = "";
            return;
        }
        // One more character for the terminator CB_GETLBTEXT writes, trimmed off after the copy.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        ToList(dialog, id, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        value = text;
        return;
    }
    // An index of -1 makes the exact search start from the list's first entry.
    LRESULT found = value.IsEmpty() ? CB_ERR
                                    : ToList(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(value.c_str()));
    // An empty answer chooses entry 0 only when that entry is itself empty; otherwise, as with a
    // text not found, CB_SETCURSEL with CB_ERR leaves nothing chosen.
    if (found == CB_ERR && value.IsEmpty() && ToList(dialog, id, CB_GETCOUNT) > 0
        && ToList(dialog, id, CB_GETLBTEXTLEN, 0) == 0)
        found = 0;
    ToList(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(found));
}

void FillList(CWnd& dialog, int id, std::span<const char* const> entries, bool blankFirst)
{
    ToList(dialog, id, CB_RESETCONTENT);
    if (blankFirst)
        ToList(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    for (const char* entry : entries)
        ToList(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

} // namespace feedback
