// Pasting a clip of the film into the corridor the user stands in: a copy or a move into the
// corridor's folder, refused where it cannot work, and the corridor rebuilt to show the new room.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Files.h"

namespace {

constexpr int kFilmClosed = 169;

// The target is the clip's own item or lies inside it (a sibling whose name only begins with
// the clip's name does not).
bool PasteIntoItself(const CString& clipPath, const CString& targetPath)
{
    CString clip = clipPath;
    clip.TrimRight('\\');
    CString target = targetPath;
    target.TrimRight('\\');
    clip.MakeLower();
    target.MakeLower();
    if (target == clip)
        return true;
    return target.GetLength() > clip.GetLength() && target.Left(clip.GetLength()) == clip
        && target[clip.GetLength()] == '\\';
}

// The item's own name: the last part of the clip's path.
CString PastedItemName(const CString& clipPath)
{
    CString path = clipPath;
    path.TrimRight('\\');
    const int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool NameTakenOnDisk(const CString& path)
{
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}

void zoltControlPanel::Notice(const char* line1, const char* line2, const char* line3, const char* line4, int kind)
{
    auto* dialog = new zoltDialog;
    // A dialog without its picture still answers at its first tick, so it is kept either way.
    dialog->Create(this, CMDMSG_DLG_MESSAGE, kind, -1, -1, line1, line2, line3, line4);
    controls.AddTail(dialog);
}

void zoltControlPanel::OpenFilm(int filmMode, int cameraMode)
{
    FlipDown();
    if (cameraMode >= 0 && m_children.openCamera)
        m_children.openCamera(m_clipCamera, cameraMode);
    if (m_children.openFilm)
        m_children.openFilm(m_filmControl, filmMode);
    machine.SetPendingState(PanelState::WaitForFilm);
}

void zoltControlPanel::OnCameraOff(int data)
{
    if (data != CMDDATA_CAMERA_OFF)
        return;
    if (m_children.closeCamera)
        m_children.closeCamera(m_clipCamera);
    if (m_children.closeFilm)
        m_children.closeFilm(m_filmControl);
    FlipUp();
}

void zoltControlPanel::Paste(int data, CFileElement* clip)
{
    if (data == kFilmClosed) {
        if (m_children.closeFilm)
            m_children.closeFilm(m_filmControl);
        FlipUp();
        return;
    }
    const bool move = data == CMDDATA_FILM_DO_PASTEMOVE;
    if ((!move && data != CMDDATA_FILM_DO_PASTECOPY) || clip == nullptr)
        return;
    zoltBrowserPlace* place = hooks.Browser();
    zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr;
    if (corridor == nullptr) {
        Notice("", "Sorry! Quib can only paste", "things in a corridor!", "");
        return;
    }
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* target = nullptr;
    if (root == nullptr || !root->Lookup(corridor->GetKey(), target) || target == nullptr)
        return;

    const CString clipPath = clip->GetNameRef();
    const CString clipName = clip->GetDisplayName();
    if (move)
        DebugLog("\r\nCMDDATA_FILM_DO_PASTEMOVE: pasting: %s to %s", clipName.c_str(),
            target->GetPath(true).c_str());
    else
        DebugLog("\r\nCMDDATA_FILM_DO_PASTECOPY: pasting: %s to %s", clipName.c_str(),
            target->GetDisplayName().c_str());

    if (PasteIntoItself(clipPath, target->GetPath(true))) {
        Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_PARENT_IN_CHILD);
        return;
    }
    const CString itemName = PastedItemName(clipPath);
    // The list only knows what the tree has read: a name taken on disk since (or hidden from the
    // building) is in use too, and a paste never replaces anything unasked.
    FileElementList* children = target->GetChildList();
    if ((children && children->FindChildByName(itemName)) || NameTakenOnDisk(target->GetPath(true) + itemName)) {
        Notice("", "A file of that name already", "exists in this folder", "");
        DebugLog("\r\nFILE ALREADY EXISTS!!!");
        return;
    }
    if (move)
        DebugLog("\r\nCMDDATA_FILM_DO_PASTEMOVE about to move");

    int answer = 1;
    BeginFileOperationGroup(1);
    CFileElement* made = move ? target->MoveHere(&answer, clipPath, 0, 0) : target->CopyHere(&answer, clipPath, 0, 0);
    EndFileOperationGroup();

    if (move) {
        DebugLog("\r\nCMDDATA_FILM_DO_PASTEMOVE *1*");
        CFileElement* source = nullptr;
        if (root->FindPath(clipPath, source) == 0 && source != nullptr) {
            DebugLog("\r\nCMDDATA_FILM_DO_PASTEMOVE - updating source dir");
            if (CFileElement* folder = source->GetParent())
                folder->Refresh();
        }
        DebugLog("\r\nCMDDATA_FILM_DO_PASTEMOVE done");
    } else {
        DebugLog("\r\nCMDDATA_FILM_DO_PASTECOPY done");
    }

    CFileFilter* filter = root->GetFilter();
    const bool shown = clip->IsDirectory() || (filter != nullptr && filter->Accepts(itemName));
    if (made != nullptr && shown)
        place->RebuildCorridor(corridor, made->GetKey());
}
