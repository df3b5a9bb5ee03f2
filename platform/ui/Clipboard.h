#pragma once

// Clipboard formats registered by name. The programs of the suite hand element lists to each
// other (drag and drop, cut and paste) under formats they register by name at start, so one
// name must give one id in every program of the session: the names live in a file of the
// user's private runtime folder, in registration order, and a format's id is 0xC000 plus its
// place in that file.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

// The id of the named format (names match without regard to ASCII case), registering it when
// it is new: from 0xC000 to 0xFFFF, or 0 for an empty or over-long name or when the table is
// full.
UINT RegisterClipboardFormatA(LPCSTR name);
inline UINT RegisterClipboardFormat(LPCSTR name)
{
    return RegisterClipboardFormatA(name);
}

// Copies the name of a registered format into the buffer (cut to fit, NUL-ended): the number
// of characters copied, 0 for an unknown format or a buffer without room.
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);

namespace ui {

// The desktop's clipboard as text, shared with every program of the desktop. Text goes there with
// the desktop's "\n" line ends and comes back with "\r\n", as edit controls hold it; false when the
// clipboard took nothing, empty when it holds no text.
bool PutTextOnClipboard(std::string_view text);
std::string TextFromClipboard();

// Tests: where the table is kept (empty: the runtime folder's "clipboard-formats"), and
// forgetting what this process has already read.
void SetClipboardFormatTable(std::string hostPath);

} // namespace ui
