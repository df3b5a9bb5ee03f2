#include "feedback/app/PageFields.h"

#include "platform/ui/Windows.h"

#include <cstring>

namespace feedback {

void LiftTypingLimits(CWnd& page)
{
    for (HWND child = GetWindow(page.GetSafeHwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        // A limit of 0 is the largest the control takes.
        if (std::strcmp(name, "Edit") == 0)
            ::SendMessageA(child, EM_LIMITTEXT, 0, 0);
    }
}

} // namespace feedback
