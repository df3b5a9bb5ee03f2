/*
 * Puts the folder view on a 256 x 256 texture of a 3D map whose parts come from a model or from a
 * list of props. Both Create overloads match the parts before Build reads the key and lays out the
 * tree, from the element's top ancestor down to that element. PickItem turns a picked row into a
 * folder and records its key. It reselects the folder, re-renders the texture and notifies the
 * owner. PickItemDblClk reuses that recorded key, and Animate steps the view's vertical and
 * horizontal slides.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/FolderMap3D.h"

#include "zolt/building/MapScroll.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

#include "platform/gdi/Text.h"

bool zoltFolderMap3D::Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, model, nullptr, prefix);
    // Build comes after MatchParts, so the view is filled only once the parts are known.
    Build(key);
    return true;
}

bool zoltFolderMap3D::Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix)
{
    MatchParts(owner, nullptr, &props, prefix);
    Build(key);
    return true;
}

void zoltFolderMap3D::Build(const LONG* key)
{
    // A null key pointer looks up -1. When no element is found, the view is left as it was.
    CFileElement* element = zoltLookupElement(key ? *key : -1);
    if (element == nullptr)
        return;
    // The tree starts at the element's top ancestor with the element as the branch. The list is
    // reset, and the animate argument is false.
    m_view.Create(zoltTopAncestor(element), element, true, false);
}

void zoltFolderMap3D::SetPath(CFileElement* element, bool reset)
{
    if (element == nullptr)
        return;
    DebugLog("\r\nzoltFolderMap3D::SetPath to %s", static_cast<const char*>(element->GetPath()));
    m_view.Clear();
    // A folder below a drive is shown in the tree already kept; a drive starts a tree of its own.
    const bool keepRoot = element->IsDirectory() && element->GetKind() != kKindDrive && element->GetParent();
    m_view.Create(keepRoot ? nullptr : element, element, reset, false);
}

void zoltFolderMap3D::DrawView(HDC dc)
{
    // The background is painted first. Transparent mode then keeps the folder names from filling
    // boxes over it.
    m_view.DrawBackground(dc, RECT { 0, 0, kWidth, kHeight });
    SetBkMode(dc, TRANSPARENT);
    m_view.Draw(dc);
}

bool zoltFolderMap3D::Animate()
{
    // Both slides are stepped before the results are combined. Otherwise || would skip the
    // horizontal one whenever the vertical one moved.
    const bool vertical = Slide(m_view.verticalSlide, kSlideStep);
    const bool horizontal = Slide(m_view.horizontalSlide, kSideSlideStep);
    return vertical || horizontal;
}

bool zoltFolderMap3D::Scroll(int data)
{
    return zoltScrollView(m_view, data, &zoltFolderView::Recentre);
}

bool zoltFolderMap3D::PickItem(int number, const std::string&)
{
    CFileElement* folder = m_view.GetNodeElement(number);
    // This is set before the null test, so a pick that finds no folder still replaces the earlier
    // choice.
    m_chosenKey = GetKeyOf(folder);
    if (folder) {
        DebugLog("\r\nzoltFolderMap3D::OnPick has picked %s (key:%u)", static_cast<const char*>(folder->GetPath()),
            unsigned(folder->GetKey()));
        SetPath(folder, false);
        // The texture is redrawn after SetPath has rebuilt the list, so the new selection shows.
        Rerender();
        Send(CMDMSG_FOLDERMAP3D, CMDDATA_MAP_PICK, folder);
    }
    return true;
}

bool zoltFolderMap3D::PickItemDblClk(int, const std::string&)
{
    // The message is sent only when the chosen key still finds an element.
    if (zoltLookupElement(m_chosenKey))
        Send(CMDMSG_FOLDERMAP3D, CMDDATA_MAP_OPEN, MsgObject::Key(m_chosenKey));
    return true;
}
