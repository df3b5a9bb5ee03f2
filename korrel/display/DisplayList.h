#pragma once

// The items of a pane that draws its items itself, in display order: hit testing, selection with
// Shift and Ctrl, the painting pass, the start of a drag and the fan-out of commands to every
// element. The list owns its elements.
//
// An element that leaves the list while the list is calling into an element (a drag's nested
// loop, a file operation pumping its progress, a pane rebuilt by a hint meanwhile) is kept until
// that call has returned: no handler ever runs in, or returns to, a deleted element, and a walk
// skips the elements that left.

#include "korrel/display/DisplayElement.h"

#include "fslib/Forward.h"

#include "platform/ui/Forward.h"

#include <memory>
#include <vector>

namespace korrel {

class CDisplayList {
public:
    explicit CDisplayList(CScrollView* owner = nullptr);
    virtual ~CDisplayList();
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;

    // The pane whose client area the elements draw into (none in tests of the logic alone).
    void SetOwner(CScrollView* owner) { m_owner = owner; }
    CScrollView* GetOwner() const { return m_owner; }

    // Takes the element; 0.
    int AddElement(CDisplayElement* element);
    int AddElement(std::unique_ptr<CDisplayElement> element) { return AddElement(element.release()); }
    // The last element, handed back to the caller (not deleted); none when empty.
    CDisplayElement* RemoveLastElement();
    CDisplayElement* GetLastElement() const;
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    const std::vector<CDisplayElement*>& Elements() const { return m_elements; }
    // Deletes every element.
    void RemoveAll();
    // Takes one element out and deletes it (later, while the list is busy).
    void RemoveElement(CDisplayElement* element);

    // The painting pass: every element meeting the visible rectangle draws itself.
    void Broadcast(CDC* dc, const RECT& visible);
    int GetExtentWidth() const;
    int GetExtentHeight() const;
    // The first element, in list order, under the point.
    CDisplayElement* HitTest(UINT keyFlags, int x, int y) const;

    // Hands the event to every element in order and acts on the answers.
    virtual int SendEvent(DisplayEvent& event);
    // The number of selected elements.
    int CountAnswering();
    // The live file element of the first selected element; none without a selection.
    CFileElement* GetSelectedElement();
    // The last selected element (none without one), the selection's total size and whether more
    // than one is selected.
    virtual CDisplayElement* GetSelection(ULONGLONG& totalSize, int& several);
    void GetTotalSize(ULONGLONG& total);
    CDisplayElement* GetAnchor() const { return m_anchor; }

    // Selection on button down: the point in logical coordinates.
    void OnLButtonDown(UINT keyFlags, int x, int y);
    // Selection on button up: the point in client coordinates (the list adds the scroll position).
    void OnLUpClick(UINT keyFlags, int x, int y);
    // The drag start, while a button is held: 1 when the drag moved elements away (they are gone).
    int OnMouseMove();

    // Elements waiting to be deleted until the list's current call returns (for tests).
    int PendingDeletions() const { return static_cast<int>(m_doomed.size()); }

private:
    // Marks the list as calling into its elements; the outermost one deletes what left meanwhile.
    class Busy {
    public:
        explicit Busy(CDisplayList& list);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CDisplayList& m_list;
    };

    void Dispose(CDisplayElement* element);
    // Unlinks the element at an index; the caller owns it afterwards.
    CDisplayElement* Unlink(std::size_t index);
    void Draw(CDisplayElement* element, int mode, CDC* dc);

    std::vector<CDisplayElement*> m_elements;
    std::vector<std::unique_ptr<CDisplayElement>> m_doomed;
    CScrollView* m_owner { nullptr };
    CDisplayElement* m_anchor { nullptr };
    int m_busy { 0 };
};

} // namespace korrel
