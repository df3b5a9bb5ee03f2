/*
 * Rectangle helpers and MulDiv in the Win32 manner. Rectangles are half-open, so right and bottom
 * lie outside them, and a rectangle with right <= left or bottom <= top counts as empty. Pointer
 * arguments are checked, and a null one gives FALSE or the empty answer.
 */
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = { left, top, right, bottom };
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (dst == nullptr || src == nullptr)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null rectangle counts as empty, so callers passing null get the empty answer rather than a
    // separate failure.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Half-open test: for {0,0,10,10} the point (9,9) is inside and (10,5) is not.
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top
        && point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    // Negative dx or dy shrinks the rectangle: InflateRect(r,-1,-1) on {0,0,10,10} gives
    // {1,1,9,9}.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // The overlap takes the larger near edges and the smaller far edges; it is built in r first,
    // so dst may be the same rectangle as a or b.
    RECT r { std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom) };
    // Disjoint or edge-touching inputs give an empty dst and FALSE, e.g. {0,0,5,5} and {5,0,9,5}
    // give left 5 and right 5.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // An empty input is ignored, so its coordinates never stretch the union.
    const bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (emptyA) {
        *dst = *b;
        return TRUE;
    }
    if (emptyB) {
        *dst = *a;
        return TRUE;
    }
    *dst = { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom) };
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right
        && a->bottom == b->bottom;
}

// A zero denominator and a result outside the int range both return -1.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is taken in 64 bits, so number * numerator cannot overflow before the division.
    const long long product = static_cast<long long>(number) * numerator;
    // Rounds half away from zero.
    const long long half = std::abs(static_cast<long long>(denominator)) / 2;
    // Magnitudes are divided, then the sign is applied: MulDiv(5,1,2) is (5+1)/2 = 3 and
    // MulDiv(-5,1,2) is -3.
    const long long result = (product >= 0) == (denominator > 0) ? (std::abs(product) + half) / std::abs(static_cast<long long>(denominator))
                                                                 : -((std::abs(product) + half) / std::abs(static_cast<long long>(denominator)));
    if (result > 0x7FFFFFFF || result < -0x7FFFFFFF - 1)
        return -1;
    return static_cast<int>(result);
}
