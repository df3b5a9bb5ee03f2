/*
 * Wraps the platform's SIZE, POINT and RECT records in classes that add constructors, comparisons
 * and arithmetic. Because each class derives from its record, it can be passed wherever the record
 * or a pointer to it is expected, and CRect also converts to LPRECT and LPCRECT. Some rectangle
 * operations are done inline, while offsetting, inflating, intersecting, uniting and equality go
 * through the platform's rectangle functions.
 */
#pragma once
// The class library's point, size and rectangle: the plain records with arithmetic on them.

#include "platform/gdi/Gdi.h"

class CSize : public SIZE {
public:
    CSize()
        : SIZE { 0, 0 }
    {
    }
    CSize(int x, int y)
        : SIZE { x, y }
    {
    }
    CSize(SIZE s)
        : SIZE(s)
    {
    }
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
};

class CPoint : public POINT {
public:
    CPoint()
        : POINT { 0, 0 }
    {
    }
    CPoint(int x, int y)
        : POINT { x, y }
    {
    }
    CPoint(POINT p)
        : POINT(p)
    {
    }
    // A point packed in a message's lParam.
    explicit CPoint(LPARAM packed)
        : POINT { static_cast<short>(packed & 0xFFFF), static_cast<short>((packed >> 16) & 0xFFFF) }
    {
    }
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    // Adding a size moves the point, and subtracting two points gives a size: (5,7) minus (2,3) is
    // CSize(3,4).
    CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
    CSize operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }
};

class CRect : public RECT {
public:
    CRect()
        : RECT { 0, 0, 0, 0 }
    {
    }
    CRect(int l, int t, int r, int b)
        : RECT { l, t, r, b }
    {
    }
    CRect(const RECT& r)
        : RECT(r)
    {
    }
    // A corner and a size give the far edges: point (10,20) with size (30,40) gives right 40 and
    // bottom 60.
    CRect(POINT p, SIZE s)
        : RECT { p.x, p.y, p.x + s.cx, p.y + s.cy }
    {
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates, so left 0 and right 5 give a center x of 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // A zero or negative width or height counts as empty, which differs from IsRectNull:
    // CRect(5,5,5,9) is empty but not null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are outside: (0,0,10,10) contains (9,9) but not (10,10).
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Each side moves inward: (0,0,10,10) deflated by (2,3) becomes (2,3,8,7).
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // Edges are swapped so that left is not past right and top is not past bottom: (10,0,0,5)
    // becomes (0,0,10,5).
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    // These conversions let a CRect be passed straight to functions that take a rectangle pointer.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const RECT& o) const { return EqualRect(this, &o) != FALSE; }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    // Two rectangles: without these, C++20 finds the reversed comparison through RECT as good a match.
    bool operator==(const CRect& o) const { return EqualRect(this, &o) != FALSE; }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};
