#pragma once

// One item of a pane that draws its items itself: a rectangle in the pane's logical
// coordinates that answers the list's events, draws itself and says whether a point is on it.
// The display list owns its elements and deletes them through the virtual destructor.

#include "korrel/display/DisplayEvent.h"

#include "platform/gdi/Gdi.h"

namespace korrel {

// DrawItem's mode: the list (re)draws, or the element draws itself after its own click.
inline constexpr int kDrawAfterClick = 0;
inline constexpr int kDrawFromList = 1;

class CDisplayElement {
public:
    CDisplayElement() = default;
    explicit CDisplayElement(const RECT& rect)
        : m_rect(rect)
    {
    }
    virtual ~CDisplayElement() = default;
    CDisplayElement(const CDisplayElement&) = delete;
    CDisplayElement& operator=(const CDisplayElement&) = delete;

    virtual int OnEvent(DisplayEvent& event) { return 0; }
    // `clip` is the region being painted, or none.
    virtual void DrawItem(int mode, CDC* dc, const RECT* clip) = 0;
    virtual bool HitTest(UINT keyFlags, int x, int y) { return false; }
    virtual int IsSelected() { return 0; }
    // The bytes the element stands for.
    virtual ULONGLONG GetSize() { return 0; }
    // The live element shown, or none.
    virtual CFileElement* GetFileElement() { return nullptr; }
    virtual bool Intersects(const RECT& rect) const;
    virtual int GetHeight() const { return m_rect.bottom - m_rect.top; }
    virtual int GetWidth() const { return m_rect.right - m_rect.left; }
    virtual int GetTop() const { return m_rect.top; }
    virtual int GetLeft() const { return m_rect.left; }
    // True when the element became the current one (the list then draws it).
    virtual bool OnClick() { return false; }

    // The hit test every element of the explorer uses.
    bool Contains(int x, int y) const;
    // False once the element has left its list (it may still be waiting to be deleted).
    bool IsListed() const { return m_listed; }

    RECT m_rect {};

private:
    friend class CDisplayList;
    bool m_listed { false };
};

} // namespace korrel
