/*
 * Answers rectangle queries from m_rect through the Win32 rectangle functions.
 */
#include "korrel/display/DisplayElement.h"

namespace korrel {

bool CDisplayElement::Intersects(const RECT& rect) const
{
    RECT common;
    return IntersectRect(&common, &m_rect, &rect) != FALSE;
}

bool CDisplayElement::Contains(int x, int y) const
{
    // PtInRect counts the left and top edges as inside and the right and bottom edges as outside.
    return PtInRect(&m_rect, POINT { x, y }) != FALSE;
}

} // namespace korrel
