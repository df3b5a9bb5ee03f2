// Pasting a clip of the film into the corridor the user stands in: a copy or a move into the
// corridor's folder, refused where it cannot work, and the corridor rebuilt to show the new room.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/LibraryServices.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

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

// The target reached through links: a folder pasted into a link that leads back inside it.
bool PasteIntoItselfThroughLinks(const CString& clipPath, const CString& targetPath)
{
    CString clip = clipPath;
    clip.TrimRight('\\');
    const std::string from = win32::CanonicalHostPath(clip.view(), false);
    const std::string into = win32::CanonicalHostPath(targetPath.view(), true);
    return !from.empty() && !into.empty() && win32::HostPathIsInside(into, from);
}

// The files below a folder, links counted as files and never followed.
int CountPastedFiles(const CString& folder)
{
    int count = 0;
    WIN32_FIND_DATA found {};
    HANDLE search = FindFirstFile((folder + "\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string_view name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
            && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        count += folderEntry ? CountPastedFiles(folder + "\\" + found.cFileName) : 1;
    } while (FindNextFile(search, &found));
    FindClose(search);
    return count;
}

// What the library reported since the last call, when the browser's own host is installed.
zoltFileProblem TakePasteProblem()
{
    auto* host = dynamic_cast<zoltLibraryHost*>(&fslib::Host());
    return host != nullptr ? host->TakeProblem() : zoltFileProblem::None;
}

// The reason as the end of a sentence, for the notices below.
const char* PasteProblemWords(zoltFileProblem problem)
{
    switch (problem) {
    case zoltFileProblem::NoRoom:
        return "the drive is full.";
    case zoltFileProblem::NoPermission:
        return "Quib has no permission.";
    case zoltFileProblem::Gone:
        return "it is no longer there.";
    case zoltFileProblem::Protected:
        return "the folder is protected.";
    case zoltFileProblem::Cancelled:
        return "you cancelled the rest.";
    default:
        return "something stopped it.";
    }
}

using PasteNoticeLines = std::array<std::string, 4>;

// A paste that made nothing: the item's name and why.
PasteNoticeLines FailedPasteLines(bool move, const CString& name, zoltFileProblem problem)
{
    const char* first = move ? "Sorry! Quib couldn't move" : "Sorry! Quib couldn't copy";
    switch (problem) {
    case zoltFileProblem::NoRoom:
        return { first, name.str(), "There is not enough room", "on that drive." };
    case zoltFileProblem::NoPermission:
        return { first, name.str(), "Quib has no permission to", "change the files there." };
    case zoltFileProblem::Gone:
        return { first, name.str(), "It is no longer there.", "" };
    case zoltFileProblem::Protected:
        return { first, name.str(), "A protected folder", "cannot be changed." };
    case zoltFileProblem::Cancelled:
        return { move ? "You cancelled the move of" : "You cancelled the copy of", name.str(), "Nothing was changed.", "" };
    default:
        return { first, name.str(), "Something stopped it.", "Nothing was changed." };
    }
}

// A folder of which only some files arrived: how many went, how many did not, and why.
PasteNoticeLines PartialPasteLines(bool move, const CString& name, int arrived, int left, zoltFileProblem problem)
{
    char done[96];
    std::snprintf(done, sizeof done, "Quib %s %d of %d files of", move ? "moved" : "copied", arrived, arrived + left);
    char rest[96];
    std::snprintf(rest, sizeof rest, move ? "%d stayed where they were:" : "%d were not copied:", left);
    return { done, name.str(), rest, PasteProblemWords(problem) };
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

    if (PasteIntoItself(clipPath, target->GetPath(true)) || PasteIntoItselfThroughLinks(clipPath, target->GetPath(true))) {
        Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_PARENT_IN_CHILD);
        return;
    }
    const CString itemName = PastedItemName(clipPath);
    // Nothing goes into a protected folder, and a cut takes nothing out of one: the browser never
    // changes one, whatever the film was told when the clip was taken. What the running suite
    // holds is neither taken by a cut nor written over by a paste, and that is said first.
    if (move) {
        const bool clipIsFolder = (GetFileAttributes(clipPath.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0
            && GetFileAttributes(clipPath.c_str()) != INVALID_FILE_ATTRIBUTES;
        CString source = clipPath;
        source.TrimRight('\\');
        if (!clipIsFolder && source.ReverseFind('\\') > 2)
            source = source.Left(source.ReverseFind('\\'));
        if (RefusedAsProtected(clipPath, source, itemName, 1, CMDMSG_DLG_MESSAGE))
            return;
    }
    if (CheckTransferHeld(move ? kOpMove : kOpCopy, clipPath, *target) != 0) {
        TakePasteProblem();
        Notice("Sorry! Quib can't paste", itemName.c_str(), "The suite's running programs", "need that folder as it is.");
        return;
    }
    if (RefusedAsProtected(*target, 0, CMDMSG_DLG_MESSAGE))
        return;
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

    const CString destination = target->GetPath(true) + itemName;
    const bool folder = (GetFileAttributes(clipPath.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0
        && GetFileAttributes(clipPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    const int filesBefore = folder ? CountPastedFiles(clipPath) : 0;
    TakePasteProblem();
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

    zoltFileProblem problem = TakePasteProblem();
    if (problem == zoltFileProblem::None && answer == kAnswerStateCancelled)
        problem = zoltFileProblem::Cancelled;
    if (made == nullptr) {
        // The library reports nothing for an item its tree no longer holds.
        if (problem == zoltFileProblem::None && !NameTakenOnDisk(clipPath))
            problem = zoltFileProblem::Gone;
        if (!folder || !NameTakenOnDisk(destination)) {
            const PasteNoticeLines lines = FailedPasteLines(move, itemName, problem);
            Notice(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str());
            return;
        }
        // Part of a folder arrived: the corridor shows what did, and the notice what did not.
        const int arrived = CountPastedFiles(destination);
        const int left = move ? CountPastedFiles(clipPath) : std::max(filesBefore - arrived, 0);
        DebugLog("\r\nPASTE partly done: %d arrived, %d left", arrived, left);
        const PasteNoticeLines lines = PartialPasteLines(move, itemName, arrived, left, problem);
        Notice(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str());
        target = zoltLookupElement(corridor->GetKey());
        if (target == nullptr)
            return;
        target->Refresh();
        if (root->FindPath(destination, made) != 0)
            made = nullptr;
    }

    CFileFilter* filter = root->GetFilter();
    const bool shown = clip->IsDirectory() || folder || (filter != nullptr && filter->Accepts(itemName));
    if (made != nullptr && shown) {
        place->RebuildCorridor(corridor, made->GetKey());
        // The map lists the corridor's rooms too.
        RefreshMap(-1);
    }
}
