/*
 * Keeps the pane's elements as raw owning pointers in display order and routes painting, mouse and
 * command traffic to them. Every call that runs element code holds a Busy guard. While the guard
 * count is above zero, a removed element is only unlinked and its m_listed flag cleared, and its
 * deletion waits in m_doomed until the outermost guard ends. Walks that call elements go over a
 * copy of the vector and skip entries whose flag is clear. m_anchor records the last clicked
 * element for Shift ranges and is cleared whenever that element is unlinked.
 */
#include "korrel/display/DisplayList.h"

#include "fslib/host/HostServices.h"

#include "platform/display/Events.h"
#include "platform/ui/afx/AfxDocView.h"

#include <algorithm>
#include <cstdio>

namespace korrel {

namespace {

constexpr const char* kClipboardFullText = "Can't complete this operation because the \n"
                                           "clipboard is full. %d of %d files were copied.";

} // namespace

CDisplayList::Busy::Busy(CDisplayList& list)
    : m_list(list)
{
    // Guards nest and only the count matters, so a handler that reenters the list just adds
    // another level.
    ++m_list.m_busy;
}

CDisplayList::Busy::~Busy()
{
    // Only the outermost guard deletes: the moved vector's unique_ptrs free the elements when this
    // block ends.
    if (--m_list.m_busy == 0) {
        // Deleting may run element code that reaches the list again: take them out first.
        auto doomed = std::move(m_list.m_doomed);
        // A moved-from vector is valid but unspecified, so clearing it makes it empty before any
        // element destructor runs.
        m_list.m_doomed.clear();
    }
}

CDisplayList::CDisplayList(CScrollView* owner)
    : m_owner(owner)
{
}

CDisplayList::~CDisplayList()
{
    // With no guard alive, Dispose deletes each element at once.
    RemoveAll();
}

int CDisplayList::AddElement(CDisplayElement* element)
{
    // A null element is ignored, and 0 is returned either way.
    if (element == nullptr)
        return 0;
    // Snapshot walks and Draw test this flag to tell a live element from one that has left.
    element->m_listed = true;
    m_elements.push_back(element);
    return 0;
}

CDisplayElement* CDisplayList::Unlink(std::size_t index)
{
    CDisplayElement* element = m_elements[index];
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    // Clearing the flag lets a walk over an older snapshot skip the element. Clearing the anchor
    // keeps a Shift range from starting at an element that is no longer listed.
    element->m_listed = false;
    if (m_anchor == element)
        m_anchor = nullptr;
    return element;
}

CDisplayElement* CDisplayList::RemoveLastElement()
{
    // The element comes back unlinked and undeleted, so it never reaches Dispose.
    return m_elements.empty() ? nullptr : Unlink(m_elements.size() - 1);
}

CDisplayElement* CDisplayList::GetLastElement() const
{
    return m_elements.empty() ? nullptr : m_elements.back();
}

void CDisplayList::Dispose(CDisplayElement* element)
{
    // Ownership moves to m_doomed, so the pointer stays valid for the caller and for every
    // snapshot until the outermost Busy ends.
    if (m_busy > 0)
        m_doomed.emplace_back(element);
    else
        delete element;
}

void CDisplayList::RemoveAll()
{
    std::vector<CDisplayElement*> gone;
    // Swapping first leaves the list empty before any element is disposed, so an element
    // destructor that reaches the list finds nothing to walk.
    gone.swap(m_elements);
    m_anchor = nullptr;
    for (CDisplayElement* element : gone) {
        element->m_listed = false;
        Dispose(element);
    }
}

void CDisplayList::RemoveElement(CDisplayElement* element)
{
    // Only the first occurrence is removed. A pointer that is not in the list is neither unlinked
    // nor deleted.
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it != m_elements.end())
        Dispose(Unlink(static_cast<std::size_t>(it - m_elements.begin())));
}

void CDisplayList::Draw(CDisplayElement* element, int mode, CDC* dc)
{
    // An element that left during the current call is not drawn. The dc is passed on as it is and
    // is null when the pane has no window.
    if (element->m_listed)
        element->DrawItem(mode, dc, nullptr);
}

void CDisplayList::Broadcast(CDC* dc, const RECT& visible)
{
    Busy busy(*this);
    // The walk uses a copy because drawing may remove elements, which erases them from m_elements.
    const std::vector<CDisplayElement*> elements = m_elements;
    for (CDisplayElement* element : elements)
        if (element->m_listed && element->Intersects(visible))
            element->DrawItem(kDrawFromList, dc, &visible);
}

int CDisplayList::GetExtentWidth() const
{
    // The extent is the rightmost edge over all elements. An empty list, or one lying wholly left
    // of zero, gives 0.
    int extent = 0;
    for (CDisplayElement* element : m_elements)
        extent = std::max(extent, element->GetLeft() + element->GetWidth());
    return extent;
}

int CDisplayList::GetExtentHeight() const
{
    int extent = 0;
    for (CDisplayElement* element : m_elements)
        extent = std::max(extent, element->GetTop() + element->GetHeight());
    return extent;
}

CDisplayElement* CDisplayList::HitTest(UINT keyFlags, int x, int y) const
{
    // List order settles overlaps: an earlier element wins over a later one that also holds the
    // point.
    for (CDisplayElement* element : m_elements)
        if (element->HitTest(keyFlags, x, y))
            return element;
    return nullptr;
}

int CDisplayList::SendEvent(DisplayEvent& event)
{
    Busy busy(*this);
    // The count is taken before any element answers, so the clipboard message reports the
    // selection as it was. CountAnswering takes its own nested guard.
    const int total = CountAnswering();
    fslib::Host().ConfirmProgress().SetProgress(1, 0);
    int result = 0;
    int done = 0;
    // A snapshot: an element may leave the list, or the pane be rebuilt, while one answers.
    const std::vector<CDisplayElement*> elements = m_elements;
    for (CDisplayElement* element : elements) {
        if (!element->m_listed)
            continue;
        const int answer = element->OnEvent(event);
        // A handler that sets the stop flag ends the walk: the result gathered so far is returned
        // and the remaining elements never see the event.
        if (event.stop == kDisplayStop)
            return result;
        // Example: with 3 selected and two answered before the third reports a full clipboard, the
        // box reads 2 of 3 and 1 is returned.
        if (answer == kDisplayAnswerClipboardFull && event.kind == kDisplayCommand) {
            char text[160];
            std::snprintf(text, sizeof text, kClipboardFullText, done, total);
            AfxMessageBox(text, MB_OK);
            return 1;
        }
        if (answer > 0) {
            switch (event.kind) {
            case kDisplayDeselect:
                if (event.dc != nullptr)
                    Draw(element, kDrawFromList, event.dc);
                result = 1;
                break;
            case kDisplayMovedAway:
            case kDisplayDelete:
                // The guard defers the deletion, so the element stays valid through the rest of
                // this iteration.
                RemoveElement(element);
                result = 1;
                break;
            case kDisplayIsSelected:
                // Only this kind adds up answers, so the result is the number of elements that
                // answered. Every other kind yields 0 or 1.
                ++result;
                break;
            default:
                result = 1;
                break;
            }
        }
        // Every non-negative answer, zero included, counts as done. A negative answer is left out
        // of the clipboard count.
        if (answer >= 0)
            ++done;
    }
    return result;
}

int CDisplayList::CountAnswering()
{
    Busy busy(*this);
    int count = 0;
    const std::vector<CDisplayElement*> elements = m_elements;
    for (CDisplayElement* element : elements) {
        // A fresh event goes to each element, so nothing one element writes into it carries over
        // to the next.
        DisplayEvent selected(kDisplayIsSelected);
        if (element->m_listed && element->OnEvent(selected) > 0)
            ++count;
    }
    return count;
}

CFileElement* CDisplayList::GetSelectedElement()
{
    // This asks IsSelected directly rather than sending events, so it takes no guard and walks the
    // live vector.
    for (CDisplayElement* element : m_elements)
        if (element->IsSelected())
            return element->GetFileElement();
    return nullptr;
}

CDisplayElement* CDisplayList::GetSelection(ULONGLONG& totalSize, int& several)
{
    CDisplayElement* last = nullptr;
    int count = 0;
    totalSize = 0;
    for (CDisplayElement* element : m_elements)
        if (element->IsSelected()) {
            last = element;
            ++count;
            totalSize += element->GetSize();
        }
    // Example: three selected elements of sizes 10, 20 and 30 give totalSize 60, several 1 and the
    // third as the result. No selection gives 0, 0 and null.
    several = count > 1 ? 1 : 0;
    return last;
}

void CDisplayList::GetTotalSize(ULONGLONG& total)
{
    total = 0;
    // Every element is summed, selected or not. An empty list gives 0.
    for (CDisplayElement* element : m_elements)
        total += element->GetSize();
}

void CDisplayList::OnLButtonDown(UINT keyFlags, int x, int y)
{
    // The guard keeps hit allocated even if the deselect pass below removes it, which the m_listed
    // check then catches.
    Busy busy(*this);
    CDisplayElement* hit = HitTest(keyFlags, x, y);
    if (hit == nullptr)
        return;
    std::unique_ptr<CClientDC> client;
    // Without a window there is no client DC and dc stays null, but the elements still get their
    // events.
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
        client = std::make_unique<CClientDC>(m_owner);
        m_owner->OnPrepareDC(client.get());
    }
    CDC* dc = client.get();

    DisplayEvent selected(kDisplayIsSelected);
    // Clicking an element that is not yet selected first clears the others, redrawing them in dc.
    // Clicking inside the selection keeps it.
    if (hit->OnEvent(selected) == 0) {
        DisplayEvent deselect(kDisplayDeselect);
        deselect.dc = dc;
        deselect.keyFlags = keyFlags;
        SendEvent(deselect);
    }
    if (!hit->m_listed)
        return;

    // Ctrl wins over Shift. A toggle answered 0 falls through to the plain click at the end.
    if (keyFlags & display::MK_CONTROL) {
        DisplayEvent toggle(kDisplayToggle);
        toggle.keyFlags = keyFlags;
        if (hit->OnEvent(toggle) != 0) {
            m_anchor = hit->m_listed ? hit : nullptr;
            Draw(hit, kDrawAfterClick, dc);
            return;
        }
    } else if (m_anchor != nullptr && (keyFlags & display::MK_SHIFT)) {
        // Anchor and hit bound the range whichever comes first; the anchor stays.
        bool inside = false;
        // Example: with A B C D, anchor B and hit D, the walk clicks B, C and D and stops at D.
        // With anchor D and hit B it clicks B, C and D and stops at D. An anchor equal to the hit
        // clicks just that one element.
        const std::vector<CDisplayElement*> elements = m_elements;
        for (CDisplayElement* element : elements) {
            bool last = false;
            if (element == m_anchor) {
                // last marks the element that closes the range, the second of anchor and hit met
                // in the walk.
                last = inside;
                inside = true;
            }
            if (element == hit) {
                last = last || inside;
                inside = true;
            }
            if (inside && element->m_listed && element->OnClick())
                Draw(element, kDrawFromList, dc);
            if (last)
                break;
        }
        // The anchor is left where it was, so the next Shift click measures from the same element.
        return;
    }
    // This is also reached by Shift with no anchor, which then acts as a plain click and sets the
    // anchor.
    if (hit->OnClick()) {
        m_anchor = hit->m_listed ? hit : nullptr;
        Draw(hit, kDrawAfterClick, dc);
    }
}

void CDisplayList::OnLUpClick(UINT keyFlags, int x, int y)
{
    Busy busy(*this);
    TraceStream() << "CDisplayList :: OnLUpClick - Performing Lupclick...";
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
        // Adding the scroll position turns the client point into the logical one that HitTest
        // expects.
        const CPoint scroll = m_owner->GetScrollPosition();
        x += scroll.x;
        y += scroll.y;
    }
    CDisplayElement* hit = HitTest(keyFlags, x, y);
    // A click on empty space in a non-empty list goes on to deselect everything.
    if (hit == nullptr && m_elements.empty())
        return;
    // With Shift or Ctrl held over an element, the selection made on button down stands.
    if (hit != nullptr && (keyFlags & (display::MK_SHIFT | display::MK_CONTROL)))
        return;
    std::unique_ptr<CClientDC> client;
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
        client = std::make_unique<CClientDC>(m_owner);
        m_owner->OnPrepareDC(client.get());
    }
    DisplayEvent deselect(kDisplayDeselect);
    deselect.dc = client.get();
    deselect.keyFlags = keyFlags;
    SendEvent(deselect);
    // hit may have left the list during the deselect pass; the guard keeps it allocated for this
    // check.
    if (hit != nullptr && hit->m_listed && hit->OnClick()) {
        m_anchor = hit->m_listed ? hit : nullptr;
        Draw(hit, kDrawAfterClick, client.get());
    }
}

int CDisplayList::OnMouseMove()
{
    Busy busy(*this);
    // Every listed element adds its data to the same event, and value stays null when none did.
    DisplayEvent collect(kDisplayCollectDragData);
    const std::vector<CDisplayElement*> elements = m_elements;
    for (CDisplayElement* element : elements)
        if (element->m_listed)
            element->OnEvent(collect);
    // Emptiness is checked again because collection may have removed elements, and back() needs at
    // least one.
    if (m_elements.empty() || collect.value == nullptr)
        return 0;

    // The same event, now carrying the collected data, goes to the last element to run the drag.
    collect.kind = kDisplayPerformDrag;
    // The drag runs a nested loop: the pane may be rebuilt before it returns.
    if (m_elements.back()->OnEvent(collect) != kDisplayAnswerMoved)
        return 0;

    int removed = 0;
    // A new snapshot is taken after the drag, since the list may differ from the one taken before
    // it.
    const std::vector<CDisplayElement*> after = m_elements;
    for (CDisplayElement* element : after) {
        DisplayEvent moved(kDisplayMovedAway);
        if (element->m_listed && element->OnEvent(moved) != 0) {
            RemoveElement(element);
            removed = 1;
        }
    }
    return removed;
}

} // namespace korrel
