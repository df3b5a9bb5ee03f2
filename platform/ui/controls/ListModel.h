#pragma once
// The items of a list box or combo box and the messages that read and change them, shared by both.

#include "platform/ui/Dialogs.h"
#include "platform/ui/controls/ControlKit.h"
#include "platform/win32/Text.h"

#include <string>
#include <vector>

namespace ui {

struct ListModel {
    struct Item {
        std::string text;
        LPARAM data { 0 };
    };
    std::vector<Item> items;
    int selected { -1 };
    int top { 0 };
    bool sorted { false };

    // The LB_ (or, for combo boxes, CB_) item messages; `handled` is false for others.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled, bool combo);
};

int ListItemHeight();
void PaintListItems(HWND window, HDC hdc, const ListModel& list, RECT area, bool focused);

} // namespace ui
