#pragma once

// The 3D map control: a drive map, a folder map and a corridor map side by side on a model (the
// foyer's, the lobby's, a branch segment's). Picking a drive or a folder makes the maps to its
// right follow it; double-picking a drive, folder or file teleports the user there (the owner,
// the main object, gets CMDMSG_TELEPORT). A picked prop only counts within 2 units of the user
// on the floor plane; mesh elements count from anywhere. The first map pick of a beginner shows
// the maps' tutorial page once.

#include "zolt/building/CorridorMap3D.h"
#include "zolt/building/DriveMap3D.h"
#include "zolt/building/FolderMap3D.h"

#include "zolt/world/MessageTarget.h"

#include <string_view>

#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

struct zoltMapPrefixes {
    std::string_view drive;
    std::string_view folder;
    std::string_view corridor;
};

class zoltMapControl3D : public zoltControl3D {
public:
    // Squared distance on the floor plane beyond which a prop pick is not taken.
    static constexpr float kPickReachSquared = 4.0f;
    static constexpr int kTutorialPage = 34;
    // The element a refresh falls back to when the remembered one has gone.
    static constexpr LONG kFallbackKey = 1;

    zoltMapControl3D() = default;

    // The maps on the model's elements (or the props), the drive map on the element of *key,
    // the folder and corridor maps on the control's own current key (the same element). The
    // position source's position is added to a picked prop's for the distance test (none: the
    // props are placed in the scene). True.
    bool Create(zoltMessageTarget* owner, zoltModel* model, const LONG* key, const zoltMapPrefixes& prefixes,
        rtzyFrame* positionSource);
    bool Create(zoltMessageTarget* owner, const CObList& props, const LONG* key, const zoltMapPrefixes& prefixes,
        rtzyFrame* positionSource);
    // The maps' textures are made and put on (Show) or released (Hide). Showing reads a folder
    // map left empty by a drive that did not answer again.
    void Show();
    void Hide();
    // Shows the element in the three maps; with force (or nothing remembered) it is remembered.
    // 0 for an unknown key.
    int SetElement(LONG key, bool force);
    // Only once created: the remembered element again, or key 1 when it has gone.
    int Refresh();
    void OnActivateApp() { }

    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    // The maps' picks (53, 54, 55 with 200 or 201) and the centre arrows' CMDMSG_MAPCONTROL3D.
    int MessagePump(int message, int data, MsgObject sender) override;
    void Tick() override;

    zoltDriveMap3D& DriveMap() { return m_driveMap; }
    zoltFolderMap3D& FolderMap() { return m_folderMap; }
    zoltCorridorMap3D& CorridorMap() { return m_corridorMap; }
    LONG CurrentKey() const { return m_currentKey; }
    LONG RememberedKey() const { return m_rememberedKey; }
    bool IsCreated() const { return m_created; }

private:
    // The folder and corridor maps follow a drive.
    void ShowDrive(CFileElement* drive);
    void ReadFolderMapLeftToBeRead();

    void Begin(zoltMessageTarget* owner, const LONG* key, rtzyFrame* positionSource);
    // Whether the prop stands within reach of the user.
    bool WithinReach(zoltProp* prop) const;
    void ShowMapTutorial();
    void Send(int message, int data, MsgObject sender);

    zoltMessageTarget* m_owner = nullptr;
    zoltDriveMap3D m_driveMap;
    zoltFolderMap3D m_folderMap;
    zoltCorridorMap3D m_corridorMap;
    LONG m_currentKey = -1;
    LONG m_rememberedKey = -1;
    // A disc drive picked before its disc had answered: shown once it has.
    LONG m_waitingDrive = -1;
    bool m_created = false;
    rtzyFrame* m_positionSource = nullptr;
};
