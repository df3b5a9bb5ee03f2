#pragma once
// A drop-down list's answer as its chosen entry's text: read back as the text (empty when nothing
// or the blank entry is chosen), written by choosing the entry with that text (the first, blank
// one when the answer is empty).

#include "platform/core/CString.h"
#include "platform/ui/afx/AfxDialog.h"

#include <span>

namespace feedback {

void DDX_ListText(CDataExchange* dx, int id, CString& value);
// Fills a list with its entries, after a blank first one when `blankFirst`.
void FillList(CWnd& dialog, int id, std::span<const char* const> entries, bool blankFirst);

} // namespace feedback
