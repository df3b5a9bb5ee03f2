#pragma once

// What the two name boxes (rename and string input) share: the text box focused with its whole
// text selected, OK enabled only while it holds something, and the plain-name check at OK.

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

enum class NameCheck {
    Whole, // every rule of a plain name
    LeftToCaller, // the rules the callers' own messages do not cover
};

void FocusWholeName(CDialog& dialog);
void EnableOkForName(CDialog& dialog);
// True when the name may be used; otherwise says why in a box owned by the dialog and puts the
// focus back on the text.
bool AcceptName(CDialog& dialog, const CString& name, NameCheck check);

} // namespace korrel
