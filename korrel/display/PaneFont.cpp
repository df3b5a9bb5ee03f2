/*
 * One function-local font object serves every caller, and selecting it is skipped while it holds
 * no GDI handle.
 */
#include "korrel/display/PaneFont.h"

namespace korrel {

CFont& PaneFont()
{
    static CFont font;
    return font;
}

CFont* SelectPaneFont(CDC& dc)
{
    CFont& font = PaneFont();
    if (font.GetSafeHandle() == nullptr)
        return nullptr;
    return dc.SelectObject(&font);
}

} // namespace korrel
