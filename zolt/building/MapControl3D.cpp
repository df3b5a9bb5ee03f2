/*
 * Runs three 3D maps (drive, folder and corridor) built either on a model's elements or on a list
 * of props, and keeps them in step. Picks go to the maps in turn. The maps report back through
 * MessagePump, which moves the maps to the right of the pick or forwards a teleport request to the
 * owner. The control's own current key is shared with the folder and corridor maps by address, and
 * a remembered key is what Refresh and the centre arrows return to. A disc drive that has not
 * answered yet is parked in m_waitingDrive and shown by a later Tick. Refresh does nothing until
 * one of the Create calls has run.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/MapControl3D.h"

#include "zolt/shell/MainGlobals.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/MediaCheck.h"
#include "zolt/world/Config.h"
#include "zolt/world/Prop.h"
#include "zolt/world/User.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

void zoltMapControl3D::Begin(zoltMessageTarget* owner, const LONG* key, rtzyFrame* positionSource)
{
    m_owner = owner;
    // A null key starts the control with -1, which means no element.
    m_currentKey = key ? *key : -1;
    // Only an empty memory takes the starting key, so creating the control again keeps what was
    // remembered before.
    if (m_rememberedKey == -1)
        m_rememberedKey = m_currentKey;
    m_positionSource = positionSource;
}

// The corridor map is made before the folder map, as the 2D maps are: it reads its folder from disk
// again, and the folder map is to list what that read found.
bool zoltMapControl3D::Create(zoltMessageTarget* owner, zoltModel* model, const LONG* key,
    const zoltMapPrefixes& prefixes, rtzyFrame* positionSource)
{
    Begin(owner, key, positionSource);
    m_driveMap.Create(this, model, key, prefixes.drive);
    // These two maps get the address of the control's own copy of the key, set in Begin, rather
    // than the caller's key.
    m_corridorMap.Create(this, model, &m_currentKey, prefixes.corridor);
    m_folderMap.Create(this, model, &m_currentKey, prefixes.folder);
    m_created = true;
    return true;
}

bool zoltMapControl3D::Create(zoltMessageTarget* owner, const CObList& props, const LONG* key,
    const zoltMapPrefixes& prefixes, rtzyFrame* positionSource)
{
    Begin(owner, key, positionSource);
    m_driveMap.Create(this, props, key, prefixes.drive);
    m_corridorMap.Create(this, props, &m_currentKey, prefixes.corridor);
    m_folderMap.Create(this, props, &m_currentKey, prefixes.folder);
    m_created = true;
    return true;
}

void zoltMapControl3D::Show()
{
    ReadFolderMapLeftToBeRead();
    m_driveMap.Show();
    m_folderMap.Show();
    m_corridorMap.Show();
}

// A folder map built while its drive did not answer shows the drive empty, marked to be read; it
// is built again on the same folder, read if the drive answers now (the wait for it is bounded).
void zoltMapControl3D::ReadFolderMapLeftToBeRead()
{
    // Null means no folder map is waiting to be read, so showing costs nothing more.
    CFileElement* folder = m_folderMap.View().LeftToBeRead();
    if (folder == nullptr)
        return;
    m_folderMap.SetPath(folder, false);
    m_folderMap.Rerender();
}

void zoltMapControl3D::Hide()
{
    m_driveMap.Hide();
    m_folderMap.Hide();
    m_corridorMap.Hide();
}

int zoltMapControl3D::SetElement(LONG key, bool force)
{
    // The key is remembered before it is looked up, so a forced unknown key is still remembered
    // even though 0 is returned. For example, with 7 remembered, SetElement(9, false) keeps 7 and
    // passes same as false, while SetElement(9, true) remembers 9 and passes true.
    if (m_rememberedKey == -1 || force)
        m_rememberedKey = key;
    const bool same = m_rememberedKey == key;
    CFileElement* element = zoltLookupElement(key);
    if (element == nullptr)
        return 0;
    m_corridorMap.SetElement(element);
    m_corridorMap.Rerender();
    m_folderMap.SetPath(element, same);
    m_folderMap.Rerender();
    m_driveMap.SetCurrent(element);
    m_driveMap.Rerender();
    return 1;
}

int zoltMapControl3D::Refresh()
{
    if (!m_created)
        return 0;
    // The fallback is shown without force, so a remembered key that has gone stays remembered and
    // is tried again by the next Refresh.
    return SetElement(zoltLookupElement(m_rememberedKey) ? m_rememberedKey : kFallbackKey, false);
}

bool zoltMapControl3D::WithinReach(zoltProp* prop) const
{
    zoltUser* user = TheUser();
    if (user == nullptr || prop == nullptr)
        return false;
    // Only x and z are compared; height is ignored. For example, with the user at (0, 0, 0), a
    // prop at (1, 5, 1.5) gives 1 + 2.25 = 3.25, which is within reach, while one at (1.5, 0, 1.5)
    // gives 4.5, which is not.
    D3DVECTOR at {};
    D3DVECTOR part {};
    user->GetPosition(&at);
    prop->GetPosition(&part);
    // A prop placed relative to a frame gets that frame's position added, so the test is made in
    // world terms.
    if (m_positionSource) {
        D3DVECTOR source {};
        m_positionSource->GetPosition(&source);
        part.x += source.x;
        part.z += source.z;
    }
    const float dx = at.x - part.x;
    const float dz = at.z - part.z;
    return dx * dx + dz * dz <= kPickReachSquared;
}

bool zoltMapControl3D::OnPick(rtzyPropElement* element, int pointerMode)
{
    // The first map that takes the pick ends the chain. The tutorial is offered only when some map
    // took it. Mesh elements skip the distance test.
    if (!m_driveMap.OnPick(element, pointerMode) && !m_folderMap.OnPick(element, pointerMode)
        && !m_corridorMap.OnPick(element, pointerMode))
        return false;
    ShowMapTutorial();
    return true;
}

bool zoltMapControl3D::OnPick(zoltProp* prop, int pointerMode)
{
    if (!WithinReach(prop))
        return false;
    if (!m_driveMap.OnPick(prop, pointerMode) && !m_folderMap.OnPick(prop, pointerMode)
        && !m_corridorMap.OnPick(prop, pointerMode))
        return false;
    ShowMapTutorial();
    return true;
}

bool zoltMapControl3D::OnPickDblClk(rtzyPropElement* element)
{
    if (!m_driveMap.OnPickDblClk(element) && !m_folderMap.OnPickDblClk(element) && !m_corridorMap.OnPickDblClk(element))
        return false;
    ShowMapTutorial();
    return true;
}

bool zoltMapControl3D::OnPickDblClk(zoltProp* prop)
{
    if (!WithinReach(prop))
        return false;
    if (!m_driveMap.OnPickDblClk(prop) && !m_folderMap.OnPickDblClk(prop) && !m_corridorMap.OnPickDblClk(prop))
        return false;
    ShowMapTutorial();
    return true;
}

void zoltMapControl3D::ShowMapTutorial()
{
    // Only skill mode 1 sees the page, and the config's flag keeps it to a single showing.
    if (zoltConfig.SkillMode() != 1 || zoltConfig.TutorialShown(kTutorialPage))
        return;
    Send(CMDMSG_SHOW_TUTORIAL, kTutorialPage, nullptr);
    zoltConfig.SetTutorialShown(kTutorialPage, true);
}

int zoltMapControl3D::MessagePump(int message, int data, MsgObject sender)
{
    switch (message) {
    case CMDMSG_DRIVEMAP3D:
        if (data == CMDDATA_MAP_PICK) {
            auto* drive = sender.As<CFileElement>();
            // A pick without a file element is the only case of this message left unhandled,
            // returning 0.
            if (drive == nullptr)
                return 0;
            // A disc drive is read only once its check has found a disc in it.
            m_waitingDrive = -1;
            // A true answer means the drive can be read now. Otherwise its key waits for Tick.
            // Clearing the wait first lets a new pick replace an older one.
            if (TheMediaCheck().Request(drive))
                ShowDrive(drive);
            else
                m_waitingDrive = drive->GetKey();
        } else if (data == CMDDATA_MAP_OPEN) {
            // The picked element goes to the owner unchanged as the sender.
            Send(CMDMSG_TELEPORT, CMDDATA_TELEPORT_DRIVE, sender);
        }
        return 1;
    case CMDMSG_FOLDERMAP3D:
        DebugLog("\r\nzoltMapControl3D::MessagePump_FolderMap");
        if (data == CMDDATA_MAP_PICK) {
            if (auto* folder = sender.As<CFileElement>()) {
                // A folder pick moves only the corridor map; the drive and folder maps keep their
                // view.
                m_corridorMap.SetElement(folder);
                m_corridorMap.Rerender();
            }
        } else if (data == CMDDATA_MAP_OPEN) {
            Send(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, sender);
        }
        return 1;
    case CMDMSG_CORRIDORMAP3D:
        if (data == CMDDATA_MAP_OPEN)
            Send(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FILE, sender);
        return 1;
    case CMDMSG_MAPCONTROL3D:
        // Nothing happens while no key is remembered; force is off, so the memory is not changed.
        if (m_rememberedKey != -1)
            SetElement(m_rememberedKey, false);
        return 1;
    default:
        return 0;
    }
}

void zoltMapControl3D::ShowDrive(CFileElement* drive)
{
    // The folder map is put on the drive, then the corridor map, each drawn again after its
    // change.
    m_folderMap.SetPath(drive, true);
    m_folderMap.Rerender();
    DebugLog("\r\nDone rendering Folders");
    m_corridorMap.SetElement(drive);
    m_corridorMap.Rerender();
}

void zoltMapControl3D::Tick()
{
    // Polled on every tick. A vanished drive or a NotReady state ends the wait, Ready shows the
    // drive, and any other state keeps waiting for the next tick.
    if (m_waitingDrive != -1) {
        CFileElement* drive = zoltLookupElement(m_waitingDrive);
        const char letter = drive != nullptr ? drive->GetPath(true).GetAt(0) : 0;
        const auto state = TheMediaCheck().StateOf(letter);
        // A drive whose disc does not answer is not opened: the maps stay where they were.
        if (drive == nullptr || state == zoltMediaCheck::State::NotReady)
            m_waitingDrive = -1;
        else if (state == zoltMediaCheck::State::Ready) {
            m_waitingDrive = -1;
            ShowDrive(drive);
        }
    }
    // The maps tick whether or not a drive is waiting.
    m_driveMap.Tick();
    m_folderMap.Tick();
    m_corridorMap.Tick();
}

void zoltMapControl3D::Send(int message, int data, MsgObject sender)
{
    // Without an owner, teleports and tutorial requests are dropped.
    if (m_owner)
        m_owner->MessagePump(message, data, sender);
}
