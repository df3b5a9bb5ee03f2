/*
 * Runs a 3D drive map. Both Create overloads match the map's parts from a model or from a prop
 * list, then build the view from the element found for the key. DrawView paints the background and
 * the items into the given DC, and Animate advances the vertical and horizontal slides. A pick
 * turns a visible row into a drive: a single click makes it current and redraws, and a double
 * click sends the drive's key.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/DriveMap3D.h"

#include "zolt/building/MapScroll.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

bool zoltDriveMap3D::Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, model, nullptr, prefix);
    Build(key);
    return true;
}

bool zoltDriveMap3D::Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, nullptr, &props, prefix);
    Build(key);
    return true;
}

void zoltDriveMap3D::Build(const LONG* key)
{
    CFileElement* element = zoltLookupElement(key ? *key : -1);
    if (element == nullptr)
        return;
    // The view is built from the element's top ancestor, not from the element itself. A null or
    // unknown key leaves the view as it was.
    m_view.Build(zoltTopAncestor(element), false);
    m_view.ScrollToCurrent();
}

void zoltDriveMap3D::SetCurrent(CFileElement* element)
{
    // The view is cleared first, so a null element leaves it empty.
    m_view.Clear();
    if (element)
        m_view.Build(element, false);
}

void zoltDriveMap3D::DrawView(HDC dc)
{
    m_view.DrawBackground(dc, RECT { 0, 0, kWidth, kHeight });
    m_view.Draw(dc, 0, 0);
}

bool zoltDriveMap3D::Animate()
{
    // Both slides are computed before they are combined, so one that has finished does not stop
    // the other from advancing.
    const bool vertical = Slide(m_view.verticalSlide, kSlideStep);
    const bool horizontal = Slide(m_view.horizontalSlide, kSideSlideStep);
    return vertical || horizontal;
}

bool zoltDriveMap3D::Scroll(int data)
{
    return zoltScrollView(m_view, data, &zoltDriveView::ScrollToCurrent);
}

CFileElement* zoltDriveMap3D::DriveOfRow(int row) const
{
    return m_view.GetVisibleItem(row);
}

bool zoltDriveMap3D::PickItem(int number, const std::string&)
{
    CFileElement* drive = DriveOfRow(number);
    // A row with no drive still counts as handled, so the click is consumed.
    if (drive == nullptr)
        return true;
    DebugLog("\r\nzoltDriveMap3D::OnPick has picked %s (key:%u)", static_cast<const char*>(drive->GetPath()),
        unsigned(drive->GetKey()));
    SetCurrent(drive);
    Rerender();
    Send(CMDMSG_DRIVEMAP3D, CMDDATA_MAP_PICK, drive);
    return true;
}

bool zoltDriveMap3D::PickItemDblClk(int number, const std::string&)
{
    // A double click sends the drive's key rather than the element.
    if (CFileElement* drive = DriveOfRow(number))
        Send(CMDMSG_DRIVEMAP3D, CMDDATA_MAP_OPEN, MsgObject::Key(drive->GetKey()));
    return true;
}
