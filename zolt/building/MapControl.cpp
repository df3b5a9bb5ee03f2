/*
 * Runs the map panel: three 2D maps and an off button that slide down from a hidden position while
 * open and back up when closed, one step per Draw. The maps' clicks return as messages. A drive
 * pick fills the folder and corridor maps, first waiting on a disc drive's media check, which Tick
 * polls. A folder pick fills the corridor map, and a double click sends the owner a teleport.
 * rememberedKey is the element the maps go back to, and once the panel is hidden again the owner
 * is told to resume rendering.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/MapControl.h"

#include "zolt/shell/ControlPanelPage.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Main.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MediaCheck.h"
#include "zolt/world/Resourcer.h"

#include "fslib/tree/FileElement.h"

zoltMapControl::zoltMapControl() = default;
zoltMapControl::~zoltMapControl() = default;

void zoltMapControl::ForgetVolumeSerial()
{
    TheMediaCheck().Forget();
}

bool zoltMapControl::Create(zoltMessageTarget* newOwner, rtzyDirectDraw4* directDraw)
{
    owner = newOwner;
    y = kHiddenY;
    // The panel starts hidden and centred across the display width.
    x = TheResourcer().displayWidth / 2 - kWidth / 2;
    currentDriveKey = TheDatabaseManager().GetDriveKey(1);
    // A key remembered before a later Create is kept; only an unset one (-1) takes the first
    // drive.
    if (rememberedKey == -1)
        rememberedKey = currentDriveKey;
    // The corridor map reads its folder from disk again: the folder map comes after it, so it
    // lists the folders that are there now and none that have gone.
    if (!driveMap.Create(this, &currentDriveKey, 0, 0, directDraw)
        || !corridorMap.Create(this, &currentDriveKey, 384, 0, directDraw)
        || !folderMap.Create(this, &currentDriveKey, 128, 0, directDraw))
        return false;
    // A failed map returns false before the button is made. The button is made only once, so a
    // second Create keeps the first one.
    if (!offButton) {
        offButton = std::make_unique<zoltSpriteButton>();
        offButton->Create(this, CMDMSG_MAPCONTROL, CMDDATA_MAP_OFF, TheResourcer().sprites.Find(kOffSheet), 2, 257, 0, 1,
            true);
        offButton->transparent = true;
    }
    return true;
}

void zoltMapControl::SetButton(zoltControlPanelButton* button)
{
    panelButton = button;
}

void zoltMapControl::SetMain(zoltMessageTarget* main)
{
    mainObject = main;
    // The pointer is taken only from a zoltMain; any other main object leaves cursor as it was.
    if (auto* shellMain = dynamic_cast<zoltMain*>(main))
        cursor = shellMain->pointer.get();
}

int zoltMapControl::SetElement(LONG key, bool force)
{
    // Example: with 40 remembered, SetElement(52, false) keeps 40, so same is false and passes
    // false as the folder map's reset. With force, or with nothing remembered, 52 is stored and
    // passes true. The key is stored even when its lookup then fails and 0 is returned.
    if (rememberedKey == -1 || force)
        rememberedKey = key;
    const bool same = rememberedKey == key;
    CFileElement* element = zoltLookupElement(key);
    if (element == nullptr)
        return 0;
    corridorMap.SetElement(element);
    corridorMap.dirty = true;
    folderMap.SetCurrent(element, same);
    folderMap.dirty = true;
    driveMap.SetCurrent(element);
    driveMap.dirty = true;
    return 1;
}

void zoltMapControl::Refresh()
{
    // A remembered element that no longer resolves falls back to the current drive, and
    // rememberedKey stays unchanged.
    SetElement(zoltLookupElement(rememberedKey) != nullptr ? rememberedKey : currentDriveKey, false);
}

void zoltMapControl::ShowDrive(CFileElement* drive)
{
    // Only the folder and corridor maps follow the drive; the drive map is not touched.
    folderMap.SetCurrent(drive, true);
    corridorMap.SetElement(drive);
    folderMap.dirty = corridorMap.dirty = true;
}

void zoltMapControl::SetShown(bool shown)
{
    // The folder map is read again only when the panel goes from closed to open, not on every call
    // while it is open.
    if (shown && !open)
        ReadFolderMapLeftToBeRead();
    open = shown;
}

// A folder map built while its drive did not answer shows the drive empty, marked to be read; it
// is built again on the same folder, read if the drive answers now (the wait for it is bounded).
void zoltMapControl::ReadFolderMapLeftToBeRead()
{
    CFileElement* folder = folderMap.view.LeftToBeRead();
    if (folder == nullptr)
        return;
    folderMap.SetCurrent(folder, false);
    folderMap.dirty = true;
}

void zoltMapControl::Tick()
{
    if (m_waitingDrive == -1)
        return;
    CFileElement* drive = zoltLookupElement(m_waitingDrive);
    // The drive letter is the first character of its path; a drive that no longer resolves ends
    // the wait.
    const char letter = drive != nullptr ? drive->GetPath(true).GetAt(0) : 0;
    const auto state = TheMediaCheck().StateOf(letter);
    // Any state other than NotReady and Ready keeps the wait, and the check is asked again at the
    // next Tick.
    if (drive == nullptr || state == zoltMediaCheck::State::NotReady) {
        // A drive whose disc does not answer is not opened: the maps stay where they were.
        m_waitingDrive = -1;
    } else if (state == zoltMediaCheck::State::Ready) {
        m_waitingDrive = -1;
        ShowDrive(drive);
    }
}

int zoltMapControl::MessagePump(int message, int data, MsgObject sender)
{
    switch (message) {
    case CMDMSG_DRIVEMAP:
        if (data == CMDDATA_MAP_PICK) {
            if (auto* drive = sender.As<CFileElement>()) {
                // A disc drive is read only once its check (off the main thread, shared with the
                // 3D maps) has found a disc in it.
                m_waitingDrive = -1;
                // A new pick drops any earlier wait, so only the last disc drive picked is shown
                // when its check ends. A drive the check clears at once is shown now.
                if (TheMediaCheck().Request(drive))
                    ShowDrive(drive);
                else
                    m_waitingDrive = drive->GetKey();
            }
        } else if (data == CMDDATA_MAP_OPEN) {
            // The double-clicked key becomes the one the maps go back to.
            rememberedKey = sender.AsKey();
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_DRIVE, sender);
        }
        return 1;
    case CMDMSG_FOLDERMAP:
        if (data == CMDDATA_MAP_PICK) {
            if (auto* folder = sender.As<CFileElement>()) {
                // A folder pick changes only the corridor map.
                corridorMap.SetElement(folder);
                corridorMap.dirty = true;
            }
        } else if (data == CMDDATA_MAP_OPEN) {
            rememberedKey = sender.AsKey();
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, sender);
        }
        return 1;
    case CMDMSG_CORRIDORMAP:
        // Corridor picks are not acted on here; only a double click, the file teleport, goes to
        // the owner.
        if (data == CMDDATA_MAP_OPEN && owner != nullptr)
            owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FILE, sender);
        return 1;
    case CMDMSG_MAPCONTROL:
        // Both buttons are set off, and the owner gets the panel's map command with the panel
        // button as sender.
        if (data == CMDDATA_MAP_OFF) {
            if (offButton)
                offButton->SetState(false);
            if (panelButton != nullptr)
                panelButton->SetState(false);
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_PANEL_COMMAND, kPanelMapCommand, panelButton);
        } else if (rememberedKey != -1) {
            SetElement(rememberedKey, false);
        }
        return 1;
    default:
        return 0;
    }
}

void zoltMapControl::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (open) {
        // Opening clears the flag, so the next close sends the resume message again.
        m_resumeSent = false;
        if (y < kShownY) {
            y += kSlideStep;
            if (y >= kShownY) {
                y = kShownY;
                // The pointer was held while the panel came down; it follows the mouse again.
                if (cursor != nullptr) {
                    cursor->CentreOnScreen();
                    cursor->SetLocked(false);
                }
            }
        }
    } else if (y > kHiddenY) {
        y -= kSlideStep;
        if (y <= kHiddenY)
            Closed();
    } else {
        // A panel that is already hidden sends the resume only once. This also covers a panel
        // never opened, whose first Draw sends it.
        y = kHiddenY;
        if (!m_resumeSent)
            Closed();
    }
    // The maps and button are drawn while any part of the panel is below the hidden position,
    // during both slides too. The button ticks every frame.
    if (y > kHiddenY) {
        driveMap.Draw(surface, x, y);
        folderMap.Draw(surface, x, y);
        corridorMap.Draw(surface, x, y);
        if (offButton)
            offButton->Draw(surface, x, y);
    }
    if (offButton)
        offButton->Tick();
}

void zoltMapControl::Closed()
{
    y = kHiddenY;
    // The flag keeps the hidden branch of Draw from sending the resume again on every frame.
    m_resumeSent = true;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_RESUME_RENDERING, 0, nullptr);
}

bool zoltMapControl::HitTest(int px, int py, int, int)
{
    // A closed panel takes no points, even while it is still sliding up.
    if (!open)
        return false;
    // The maps are tried in the order drive, folder, corridor, and the first that takes the point
    // wins.
    return driveMap.HitTest(px, py, x, y) || folderMap.HitTest(px, py, x, y) || corridorMap.HitTest(px, py, x, y);
}

bool zoltMapControl::LButtonDown(int px, int py, int, int)
{
    if (!open)
        return false;
    return driveMap.LButtonDown(px, py, x, y) || folderMap.LButtonDown(px, py, x, y)
        || corridorMap.LButtonDown(px, py, x, y);
}

bool zoltMapControl::OnLButtonDown(int pointerMode, int px, int py, int, int)
{
    if (!open)
        return false;
    // A click tries the off button before the maps, but hit tests and held buttons see only the
    // maps.
    if (offButton && offButton->OnLButtonDown(pointerMode, px, py, x, y))
        return true;
    return driveMap.OnLButtonDown(pointerMode, px, py, x, y) || folderMap.OnLButtonDown(pointerMode, px, py, x, y)
        || corridorMap.OnLButtonDown(pointerMode, px, py, x, y);
}

bool zoltMapControl::OnLButtonDblClk(int pointerMode, int px, int py, int, int)
{
    if (!open)
        return false;
    return driveMap.OnLButtonDblClk(pointerMode, px, py, x, y) || folderMap.OnLButtonDblClk(pointerMode, px, py, x, y)
        || corridorMap.OnLButtonDblClk(pointerMode, px, py, x, y);
}
