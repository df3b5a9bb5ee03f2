#pragma once
// The pages' fields take text of any length: what the user types or pastes reaches the document
// whole, not cut at the edit control's default limit.

#include "platform/ui/afx/AfxWin.h"

namespace feedback {

void LiftTypingLimits(CWnd& page);

} // namespace feedback
