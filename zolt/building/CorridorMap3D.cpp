/*
 * A 3D map that draws a folder's file list onto a model's 256 x 256 texture and maps picked parts
 * back to the view's files. Create matches the parts, from a model or a prop list, and then builds
 * the view once from the key. After that, scroll commands step the view, Animate advances its
 * slides and a double pick sends an open request for the file in the picked cell.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/CorridorMap3D.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

bool zoltCorridorMap3D::Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, model, nullptr, prefix);
    Build(key);
    return true;
}

bool zoltCorridorMap3D::Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, nullptr, &props, prefix);
    Build(key);
    return true;
}

void zoltCorridorMap3D::Build(const LONG* key)
{
    if (CFileElement* element = zoltLookupElement(key ? *key : -1))
        m_view.Build(element, false);
}

void zoltCorridorMap3D::SetElement(CFileElement* element)
{
    m_view.Clear();
    if (element)
        m_view.Build(element, false);
}

void zoltCorridorMap3D::DrawView(HDC dc)
{
    m_view.DrawBackground(dc, RECT { 0, 0, kWidth, kHeight });
    m_view.Draw(dc, 0, 0);
}

bool zoltCorridorMap3D::Animate()
{
    // Both slides are advanced before they are combined, so one still moves when the other reports
    // motion.
    const bool vertical = Slide(m_view.verticalSlide, kSlideStep);
    const bool horizontal = Slide(m_view.horizontalSlide, kSideSlideStep);
    return vertical || horizontal;
}

bool zoltCorridorMap3D::Scroll(int data)
{
    switch (data) {
    case CMDDATA_SCROLL_UP:
        m_view.StepBack();
        return true;
    case CMDDATA_SCROLL_DOWN:
        m_view.StepForward();
        return true;
    case CMDDATA_SCROLL_CENTRE:
        m_view.Refresh();
        return true;
    default:
        return false;
    }
}

int zoltCorridorMap3D::CellOf(int number, const std::string& name)
{
    // Example: part 0 whose name ends in 'r' gives (6 - 1 - 0) * 2 + 1 = 11, the top row's right
    // cell.
    return (kRows - 1 - number) * 2 + (!name.empty() && (name.back() == 'r' || name.back() == 'R') ? 1 : 0);
}

bool zoltCorridorMap3D::PickItem(int, const std::string&)
{
    DebugLog("\r\nzoltCorridorMap3D::OnPick true");
    return true;
}

bool zoltCorridorMap3D::PickItemDblClk(int number, const std::string& name)
{
    DebugLog("\r\nPicked Data ID is %d", number);
    if (CFileElement* file = m_view.GetItem(CellOf(number, name)))
        Send(CMDMSG_CORRIDORMAP3D, CMDDATA_MAP_OPEN, MsgObject::Key(file->GetKey()));
    return true;
}
