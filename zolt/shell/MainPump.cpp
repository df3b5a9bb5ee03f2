// The main object's command messages.

#include "zolt/shell/Main.h"

#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/shell/MainGlobals.h"
#include "zolt/shell/TextField.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Screen.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <array>

namespace {

// Callers test the result for null before each use and read it again rather than keep it; a sender
// that holds no vector leaves the message without effect.
const D3DVECTOR* Vector(MsgObject object)
{
    return object.As<const D3DVECTOR>();
}

// Why the building could not be started anew, in the notice's four lines.
std::array<const char*, 4> ResetRefusedLines(zoltFileProblem problem)
{
    // Only a missing permission gets its own wording; any other problem gets the general one. It
    // is called only once the reset has failed, so the None case does not reach it.
    if (problem == zoltFileProblem::NoPermission)
        return { "Sorry! Quib couldn't start", "the building anew. Quib has no", "permission to change its database.",
            "Nothing was changed." };
    return { "Sorry! Quib couldn't start", "the building anew. Something", "stopped it changing its database.",
        "Nothing was changed." };
}

} // namespace

// Dispatches one command message: what data and sender carry depends on the message, and messages
// it does not know are ignored. Several cases call back into this pump to reuse another case
// (opening a file, a link not found, teleporting, the tutorial, the skill-mode question), so a
// case may run while another is still under way. It always answers 0.
int zoltMain::MessagePump(int message, int data, MsgObject sender)
{
    // Null when the sender is a key, a vector or nothing; each case that uses it checks it first.
    auto* senderControl = sender.As<zoltControl>();
    switch (message) {
    case CMDMSG_DISPLAY:
        OnDisplayCommand(data);
        break;
    case CMDMSG_DLG_EXIT:
        // The exit is posted rather than run, so the loop ends the program at its next pass; Post
        // replaces any action still waiting. The flag is cleared on every answer, so a later
        // CMDMSG_EXIT can ask again.
        if (data == CMDDATA_YES) {
            SettleNotice();
            deferred.Post(kStateExit);
        }
        overlayState.exitDialogShown = false;
        // The dialog is still inside its own call into this pump, so it is only marked here.
        if (senderControl)
            senderControl->pendingDelete = true;
        break;
    case CMDMSG_DLG_CLOSE:
        // Any other answer leaves the dialog open.
        if (data == CMDDATA_OK || data == CMDDATA_CANCEL)
            DeleteSender(senderControl);
        break;
    case CMDMSG_DLG_SKILLMODE:
        MessagePump_SkillMode(data, sender.As<zoltDialog>());
        break;
    case CMDMSG_CLOSE_CONTROL:
    case CMDMSG_DLG_NOTICE:
        if (senderControl)
            senderControl->pendingDelete = true;
        break;
    case CMDMSG_DLG_OPENFILE:
        if (senderControl)
            senderControl->pendingDelete = true;
        // The key is the one CMDMSG_CONFIRM_OPEN stored when it asked the question.
        if (data == CMDDATA_YES)
            MessagePump(CMDMSG_OPEN_FILE, 0, MsgObject::Key(m_pendingKey));
        break;
    case CMDMSG_SOUND_STOPPED:
        // The stopped sound is released first. The applause then chains itself: each sound names,
        // as the data of its own stop message, the step to run next, so start is followed by loop
        // and loop by end. The stop of the end sound starts nothing.
        DebugLog("\r\nzoltMain::MessagePump: message (%u) data (%u)", unsigned(message), unsigned(data));
        TheSoundManager().ReleaseSound(sender.As<zoltSound>());
        if (data == CMDDATA_APPLAUSE_START_ENDED)
            TheSoundManager().Play("27_applause_loop_22-16", this, CMDDATA_APPLAUSE_LOOP_ENDED, false);
        else if (data == CMDDATA_APPLAUSE_LOOP_ENDED)
            TheSoundManager().Play("27_applause_end_22-16", this, CMDDATA_APPLAUSE_END_ENDED, false);
        else if (data == CMDDATA_LIFT_SOUND_ENDED && building.lift)
            building.lift->OnSoundStopped(message, data, sender);
        break;
    case CMDMSG_SCENE_NOTIFY:
        OnSceneNotify(data);
        break;
    case CMDMSG_CLOSE_SPONSOR:
        if (data == 199)
            DeleteSender(senderControl);
        break;
    case CMDMSG_SHOW_SPONSOR:
        ShowSponsorPicture(data, sender);
        break;
    case CMDMSG_TELEPORT:
        Teleport(data, sender.AsKey());
        break;
    case CMDMSG_SUSPEND_RENDERING: {
        // A system-memory copy of the back buffer, at the same size, is kept so the screen can be
        // redrawn in the background. The old copy is dropped first, so a cache exists below only
        // if this call made it, which needs the back buffer. When it cannot be made, rendering is
        // not suspended.
        DebugLog("\r\nCMDMSG_SUSPEND_RENDERING");
        devices.suspendCache.reset();
        if (devices.directDraw && devices.backBuffer) {
            DDSURFACEDESC2 desc {};
            desc.dwSize = sizeof desc;
            desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
            desc.dwWidth = DWORD(devices.backBuffer->GetWidth());
            desc.dwHeight = DWORD(devices.backBuffer->GetHeight());
            desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
            devices.suspendCache = devices.directDraw->CreateSurface(desc);
        }
        if (devices.suspendCache) {
            RECT whole {};
            devices.backBuffer->GetRect(&whole);
            devices.suspendCache->Blt(&whole, *devices.backBuffer, &whole, DDBLT_WAIT, nullptr);
            devices.suspended = true;
            frames.rendering = 0;
        } else {
            DebugLog("\r\nSERIOUS ERROR: couldn't create suspend cache!");
        }
        break;
    }
    case CMDMSG_RESUME_RENDERING:
        // Rendering resumes even when the suspend before it failed to make its cache.
        devices.suspendCache.reset();
        devices.suspended = false;
        frames.rendering = 1;
        DebugLog("\r\nCMDMSG_RESUME_RENDERING");
        break;
    case CMDMSG_SUSPEND_MOVEMENT:
        DebugLog("\r\nCMDMSG_SUSPEND_MOVEMENT");
        walking.movement = false;
        break;
    case CMDMSG_RESUME_MOVEMENT:
        DebugLog("\r\nCMDMSG_RESUME_MOVEMENT");
        walking.movement = true;
        break;
    case CMDMSG_GO_START:
        // Any browser and every scene are closed first, so only the lobby and the lift lobby doors
        // are on show when the user is placed at (3, level, 13.5). Non-zero data puts the user on
        // the upper level.
        CloseBrowser();
        HideAllScenes();
        if (building.lobby)
            building.lobby->Show();
        if (building.liftLobby)
            building.liftLobby->ShowDoors();
        OrientUser(3.0f, data != 0 ? kUpperLevel : 0.0f, 13.5f);
        break;
    case CMDMSG_RESET: {
        DebugLog("\r\nCMDMSG_RESET");
        // The tree goes first: when it cannot, the building, the settings and the person's place
        // stay as they are, and no name is asked for on top of the old tree.
        const zoltFileProblem problem = TheDatabaseManager().Reset();
        if (problem != zoltFileProblem::None) {
            DebugLog("\r\nFATAL ERROR: failed to reset file database");
            const auto lines = ResetRefusedLines(problem);
            AddDialog(CMDMSG_DLG_NOTICE, 0, lines[0], lines[1], lines[2], lines[3]);
            break;
        }
        // From here on the tree has been reset. Scenes are hidden before they are dropped, and the
        // world is rebuilt before the settings and the map are reset. Only then is the user placed
        // in the foyer and asked for a name again through the skill-mode dialog.
        CloseBrowser();
        HideAllScenes();
        DropScenes();
        BuildWorld(false);
        zoltConfig.Reset();
        if (controlPanel)
            controlPanel->RecreateMap();
        DebugLog("\r\nRESET: reset file database");
        OrientUser(24.9375f, 0.0f, 5.0f);
        DebugLog("\r\nRESET: show foyer");
        DebugLog("\r\nRESET: show done");
        MessagePump(CMDMSG_SHOW_SKILLMODE, 0, nullptr);
        DebugLog("\r\nRESET: done");
        break;
    }
    case CMDMSG_SET_WALL:
    case CMDMSG_SET_CARPET: {
        // With the browser open, only the browser changes, and nothing is stored. Otherwise the
        // choice is stored for the current floor and applied to each visible scene; hidden scenes
        // are skipped.
        const bool carpet = message == CMDMSG_SET_CARPET;
        if (building.browser) {
            if (carpet)
                building.browser->SetCarpet(data);
            else
                building.browser->SetWall(data);
            break;
        }
        if (carpet)
            TheDatabaseManager().SetCarpet(TheFloorKeys().current, data);
        else
            TheDatabaseManager().SetWall(TheFloorKeys().current, data);
        for (POSITION position = scenes.GetHeadPosition(); position;) {
            auto* scene = static_cast<zoltScene*>(scenes.GetNext(position));
            if (scene == nullptr || scene->hidden)
                continue;
            if (carpet)
                scene->SetCarpet(data);
            else
                scene->SetWall(data);
        }
        break;
    }
    case CMDMSG_SET_VIEWPORT:
        // A size that cannot be set falls back to size 0, whose own result is not checked.
        if (!SetViewport(data))
            SetViewport(0);
        break;
    case CMDMSG_CLOSE_LABEL:
        if (data == 205)
            DeleteSender(senderControl);
        break;
    case CMDMSG_SHOW_LABEL:
        // The label sits 19 pixels above the pointer's hot spot: a hot spot at (100, 200) puts it
        // at (100, 181). The maker answers null when it cannot build the label.
        if (pointer && overlays.nameLabel) {
            const POINT hotSpot = pointer->GetHotSpot();
            AddControl(overlays.nameLabel(*this, sender.AsKey(), hotSpot.x, hotSpot.y - 19));
        }
        break;
    case CMDMSG_CLOSE_TUTORIAL:
        if (data == 211)
            DeleteSender(senderControl);
        // The walking hint is marked shown and done only on a first run, in skill mode 1, once
        // tutorial 9 has been seen. Because hintDone is set at the same time, this happens at most
        // once.
        if (zoltConfig.FirstRun() && zoltConfig.SkillMode() == 1 && zoltConfig.TutorialShown(9) && !walking.hintDone) {
            walking.hintShown = true;
            walking.hintDone = true;
        }
        break;
    case CMDMSG_SHOW_TUTORIAL:
    case CMDMSG_SHOW_TUTORIAL_PAGE: {
        // CMDMSG_SHOW_TUTORIAL opens the tutorial in mode 1; a page request opens it in mode 0.
        // Either way, data is the page.
        const bool system = message == CMDMSG_SHOW_TUTORIAL;
        if (system)
            DebugLog("\r\nCMDMSG_SHOW_TUTORIAL");
        if (overlays.tutorial)
            AddControl(overlays.tutorial(*this, data, system ? 1 : 0));
        if (system)
            DebugLog("\r\nCMDMSG_SHOW_TUTORIAL done");
        break;
    }
    case CMDMSG_EXIT:
        // The flag keeps a second exit dialog from opening while one is showing; CMDMSG_DLG_EXIT
        // clears it.
        if (!overlayState.exitDialogShown) {
            AddDialog(CMDMSG_DLG_EXIT, 26);
            overlayState.exitDialogShown = true;
        }
        break;
    case CMDMSG_TOOLTIP:
        MessagePump_ToolTip(data);
        break;
    case CMDMSG_WALKTHROUGH:
        if (overlayState.walkThrough && overlays.startWalkThrough)
            overlays.startWalkThrough(*overlayState.walkThrough, data);
        break;
    case CMDMSG_USER_AUTOPILOT:
        // These four messages need both a user and a vector sender, and are dropped otherwise. A
        // direction is set with (0, 1, 0) as its up vector.
        if (user && Vector(sender))
            user->SetAutoPilotTarget(*Vector(sender));
        break;
    case CMDMSG_USER_SET_POSITION:
        if (user && Vector(sender))
            user->SetPosition(*Vector(sender));
        break;
    case CMDMSG_USER_SET_DIRECTION:
        if (user && Vector(sender)) {
            const D3DVECTOR& direction = *Vector(sender);
            user->SetOrientation(direction.x, direction.y, direction.z, 0.0f, 1.0f, 0.0f);
        }
        break;
    case CMDMSG_USER_MOVE:
        if (user && Vector(sender)) {
            const D3DVECTOR& by = *Vector(sender);
            user->Move(by.x, by.y, by.z);
        }
        break;
    case CMDMSG_USER_MOVE_UP:
        // The rise arrives as a single float, not a vector.
        if (const float* rise = sender.As<const float>(); user && rise)
            user->Move(0.0f, *rise, 0.0f);
        break;
    case CMDMSG_SHOW_DBUPDATE: {
        // The earlier notice is settled before the new one opens, and the pointer is pushed 90
        // pixels down. The notice travels as the action's first argument. The second argument, 4,
        // is the count CountDown takes from: it answers true for 4, 3, 2 and 1, then false at 0.
        SettleNotice();
        zoltDialog* notice = AddDialog(CMDMSG_DLG_DBUPDATE, 23);
        if (pointer) {
            const POINT at = pointer->GetPosition();
            pointer->SetPosition(at.x, at.y + 90);
        }
        deferred.Post(kStateCloseNotice, reinterpret_cast<std::intptr_t>(notice), 4);
        break;
    }
    case CMDMSG_SHOW_SKILLMODE:
        ShowSkillModeDialog();
        break;
    case CMDMSG_OPEN_FILE: {
        // Categorised and virtual elements stand for another element, and the reference is
        // followed once. Trailing backslashes are stripped from the parent's path, so "C:\Docs\\"
        // becomes "C:\Docs"; an element with no parent is launched with an empty folder. Only the
        // two outcomes tested below show anything.
        CFileElement* element = zoltLookupElement(sender.AsKey());
        if (element == nullptr)
            break;
        if (element->GetKind() == kKindCategorised || element->GetKind() == kKindVirtual) {
            element = zoltLookupElement(LONG(element->Command(fslib::Cmd::GetReferredKey, 0, 0)));
            if (element == nullptr)
                break;
        }
        CString folder;
        if (CFileElement* parent = element->GetParent()) {
            folder = parent->GetPath(false);
            while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\')
                folder = folder.Left(folder.GetLength() - 1);
        }
        const suite::LaunchResult launched = host.LaunchFile(element->GetDisplayName(), folder, CString(), false);
        if (launched.outcome == suite::LaunchOutcome::LinkNotFound)
            MessagePump(CMDMSG_LINK_NOT_FOUND, 0, MsgObject {});
        else if (launched.outcome == suite::LaunchOutcome::NoViewer)
            AddDialog(CMDMSG_DLG_NOTICE, 0, "No program on this computer", "can show this file.", "", "");
        break;
    }
    case CMDMSG_CONFIRM_OPEN: {
        // The key is stored before the lookup, so it is kept even when the element is not found
        // and no question is asked.
        m_pendingKey = sender.AsKey();
        CFileElement* element = zoltLookupElement(m_pendingKey);
        if (element == nullptr)
            break;
        const CString name = element->GetDisplayName();
        AddDialog(CMDMSG_DLG_OPENFILE, 2, "About to open", name.c_str(), "Do you want to proceed?");
        break;
    }
    case CMDMSG_REFRESH:
        // Every scene is refreshed, hidden ones too. The map is refreshed at the key the sender
        // holds, or at -1 when it holds none.
        for (POSITION position = scenes.GetHeadPosition(); position;)
            if (auto* scene = static_cast<zoltScene*>(scenes.GetNext(position)))
                scene->Refresh();
        if (controlPanel) {
            const LONG* key = sender.As<const LONG>();
            controlPanel->RefreshMap(key != nullptr ? *key : -1);
        }
        break;
    case CMDMSG_SPRITES_UNDER:
        // The sender is used only for whether it holds anything.
        overlayState.spritesUnderControls = bool(sender);
        break;
    case CMDMSG_CHANGE_FLOOR:
        if (building.liftLobby)
            building.liftLobby->SetFloor(sender.AsKey());
        if (controlPanel)
            controlPanel->RefreshMap(sender.AsKey());
        break;
    case CMDMSG_OPEN_FLOOR_CORRIDOR:
    case CMDMSG_OPEN_STARTMENU_CORRIDOR:
    case CMDMSG_OPEN_RECENT_CORRIDOR:
    case CMDMSG_OPEN_FAVORITES_CORRIDOR:
        // OpenBrowser receives the message itself, so it can tell the four corridors apart.
        OpenBrowser(message, data, sender.AsKey());
        break;
    case CMDMSG_CLOSE_BROWSER:
        CloseBrowser();
        break;
    case CMDMSG_LINK_NOT_FOUND:
        AddDialog(CMDMSG_DLG_NOTICE, 0, "The file this link refers to", "could not be found.", "", "");
        break;
    case CMDMSG_LIFT_ARRIVED:
        if (building.liftLobby)
            building.liftLobby->OpenLift();
        break;
    case CMDMSG_LIFT_DEPARTING:
        if (building.liftLobby)
            building.liftLobby->CloseLift();
        break;
    case CMDMSG_LIFT_CLOSE:
        if (building.liftLobby)
            building.liftLobby->CloseLiftOnLeave();
        break;
    default:
        break;
    }
    return 0;
}

// Nothing happens for a null sender or one no longer among the controls, so a second request
// cannot queue the same control twice. The control panel is never removed this way. Pointers kept
// to the tip, the walkthrough and the clock are cleared, so they do not point at a doomed control.
void zoltMain::DeleteSender(zoltControl* sender)
{
    // The sender is still inside its own call into this pump: it leaves the controls now and is
    // deleted at the next pass.
    if (sender == nullptr || !controls.Find(sender))
        return;
    if (sender == controlPanel)
        return;
    controls.Remove(sender);
    if (sender == overlayState.toolTip)
        overlayState.toolTip = nullptr;
    if (sender == overlayState.walkThrough)
        overlayState.walkThrough = nullptr;
    if (sender == overlayState.clock)
        overlayState.clock = nullptr;
    m_doomed.AddTail(sender);
}

std::uint32_t zoltMain::AmbientColour(float level)
{
    // The level may lie below 0 (a negative Brightness is kept); the light's grey cannot, and an
    // unbounded one would spill into the other channels.
    const int grey = std::clamp(int(level), 0, 255);
    return RGB_MAKE(std::uint32_t(grey), std::uint32_t(grey), std::uint32_t(grey));
}

void zoltMain::SetAmbient(float level)
{
    view.ambientLevel = level;
    if (devices.ambientLight)
        devices.ambientLight->SetColor(AmbientColour(view.ambientLevel));
}

// Case 1 brightens up to kBrightestAmbient. Case 2 darkens but never below one step: a level one
// step above kAmbientStep lands on kAmbientStep, not lower. Case 3 minimises the window, when
// there is one, before the host's dialog runs. Cases 5 and 6 set the lobby display, rebuild the
// levels and teleport to the current floor; only 5 shows a notice.
void zoltMain::OnDisplayCommand(int data)
{
    switch (data) {
    case 1:
        SetAmbient(std::min(view.ambientLevel + kAmbientStep, kBrightestAmbient));
        break;
    case 2: {
        const float level = view.ambientLevel - kAmbientStep;
        SetAmbient(level > kAmbientStep ? level : kAmbientStep);
        break;
    }
    case 3:
        if (window)
            SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        host.RunBackDialog(window);
        break;
    case 5:
    case 6:
        zoltConfig.SetLobbyDisplayFlag(data == 5);
        if (building.lobby)
            building.lobby->SetTwoLevels(1);
        if (building.liftLobby) {
            building.liftLobby->SetTwoLevels(1);
            building.liftLobby->ShowDoors();
        }
        if (building.lift)
            building.lift->ResetLevel();
        MessagePump(CMDMSG_TELEPORT, 202, MsgObject::Key(TheFloorKeys().current));
        if (data == 5)
            AddDialog(CMDMSG_DLG_NOTICE, 19);
        break;
    default:
        break;
    }
}

// Showing or hiding the lobby also shows or hides the lift lobby's doors; each place is checked
// for null on its own.
void zoltMain::OnSceneNotify(int data)
{
    switch (data) {
    case CMDDATA_SHOW_LIFT_LOBBY:
        if (building.liftLobby)
            building.liftLobby->Show();
        break;
    case CMDDATA_HIDE_LIFT_LOBBY:
        if (building.liftLobby)
            building.liftLobby->Hide();
        break;
    case CMDDATA_SHOW_LOBBY:
        if (building.lobby)
            building.lobby->Show();
        if (building.liftLobby)
            building.liftLobby->ShowDoors();
        break;
    case CMDDATA_HIDE_LOBBY:
        if (building.lobby)
            building.lobby->Hide();
        if (building.liftLobby)
            building.liftLobby->HideDoors();
        break;
    case CMDDATA_HIDE_FOYER_DOORS:
        if (building.foyer)
            building.foyer->HideDoors();
        break;
    case CMDDATA_SHOW_FOYER_DOORS:
        if (building.foyer)
            building.foyer->ShowDoors();
        break;
    default:
        break;
    }
}

// Only data 198 opens a picture. When the sender is not a screen, or its screen has no element,
// picture 0 is shown.
void zoltMain::ShowSponsorPicture(int data, MsgObject object)
{
    if (data != 198 || !overlays.sponsorPicture)
        return;
    // The video wall's element keeps the number of the picture it shows.
    int picture = 0;
    if (auto* wall = object.As<zoltScreen>(); wall && wall->element)
        picture = int(wall->element->link);
    AddControl(overlays.sponsorPicture(*this, picture));
}

// The question opens holding the name already stored.
void zoltMain::ShowSkillModeDialog()
{
    zoltDialog* dialog = AddDialog(CMDMSG_DLG_SKILLMODE, 6);
    const std::string name(zoltConfig.UserName());
    dialog->SetText(name.c_str());
}

// The checks run in order: empty, not a usable name, too long (kUserNameSize characters or more),
// then taken by another floor. Each refusal shows a notice and resets the buttons, so the dialog
// stays open for another try. A new floor is made only for a name that is not already the person's
// own, and only when there is a root.
void zoltMain::MessagePump_SkillMode(int data, zoltDialog* dialog)
{
    if (dialog == nullptr)
        return;
    CString text;
    dialog->GetText(text);
    if (text.IsEmpty()) {
        AddDialog(CMDMSG_DLG_NOTICE, 0, "You have to type in your name", "as this creates a personalised",
            "floor for you in the Hotel", "where you can save your files.");
        dialog->ResetButtons();
        return;
    }
    // The name becomes the personal floor and its folder under the users' folder. One the file
    // system cannot hold ("..", "a/b"), one the configuration would have to cut, and one another
    // floor or folder has already are refused, and the question stays; nothing of them is kept.
    auto refuse = [&](const char* line1, const char* line2, const char* line3, const char* line4) {
        AddDialog(CMDMSG_DLG_NOTICE, 0, line1, line2, line3, line4);
        dialog->ResetButtons();
    };
    if (!win32::IsValidNewWindowsName(text.view()) || zoltTextField::HoldsFloorNameRefusal(text.view())) {
        refuse("", "Sorry! Quib can't use that", "name. Please choose another.", "");
        return;
    }
    if (text.view().size() >= zolt::kUserNameSize) {
        refuse("", "Sorry! That name is too long.", "Please choose a shorter one.", "");
        return;
    }
    // The name the person already has keeps its floor (the level is chosen again).
    const bool own = TheDatabaseManager().IsOwnPersonalDrive(text);
    if (!own && TheDatabaseManager().IsFloorNameInUse(text)) {
        refuse("That name is already being", "used in the Hotel. Please", "choose another.", "");
        return;
    }
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    DebugLog("\r\nCreating virtual drive for user: %s", text.c_str());
    if (!own && root != nullptr && root->AddVirtualDrive(text) == nullptr) {
        refuse("", "Sorry! Quib couldn't create the", "new floor!", "");
        return;
    }
    // The power-user answer gives level 0; every other answer gives level 1.
    const int level = data == CMDDATA_POWER_USER ? 0 : 1;
    zoltConfig.SetSkillMode(level);
    if (root)
        root->SetUserLevel(level);
    zoltConfig.SetUserName(std::string_view(text.c_str(), std::size_t(text.GetLength())));
    // The name and the level are the person's, also when the floor was theirs already: they go to
    // disk with the settings once this call has returned, before the tutorial goes on; a kill then
    // asks no more.
    if (root)
        root->NoteUserChange();
    DebugLog("\r\nCreated virtual drive");
    RefreshViewsOnTreeChange();
    dialog->pendingDelete = true;
    // Tutorial 45 is shown only once: it is marked as shown right after it is opened.
    if (!zoltConfig.TutorialShown(45)) {
        MessagePump(CMDMSG_SHOW_TUTORIAL, 45, nullptr);
        zoltConfig.SetTutorialShown(45, true);
    }
    DebugLog("\r\nMessagePump_SkillMode - end");
}

// While a walkthrough is taking tips, the tip goes to it and not to the tooltip; without a running
// walkthrough, it goes to the tooltip if there is one.
void zoltMain::MessagePump_ToolTip(int tip)
{
    DebugLog("\r\nzoltMain::MessagePump_ToolTip tip requested: %u", unsigned(tip));
    if (overlayState.walkThrough && overlays.walkThroughRunning && overlays.walkThroughRunning(*overlayState.walkThrough)) {
        if (overlays.setWalkThroughTip)
            overlays.setWalkThroughTip(*overlayState.walkThrough, tip);
    } else if (overlayState.toolTip && overlays.showTip) {
        overlays.showTip(*overlayState.toolTip, tip);
    }
}
