#pragma once

// The map panel: the drive, folder and corridor maps side by side, 640 pixels wide, sliding
// down from the top of the screen while the control panel holds it open, with an off button.
// A click on a drive or folder makes the maps to its right follow it; a double click on a
// drive, folder or file teleports the user there through the panel. One exists, made by the
// control panel's maker; main thread only.

#include "zolt/building/Map2D.h"

#include "zolt/shell/PanelMap.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/SpriteButton.h"

#include <memory>

class zoltCursor;

class zoltMapControl : public zoltControl, public zoltPanelMap {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHiddenY = -310;
    static constexpr int kShownY = 10;
    static constexpr int kSlideStep = 10;
    static constexpr int kPanelMapCommand = 60;
    static constexpr const char* kOffSheet = "CameraOffButtons.bmp";

    zoltMapControl();
    ~zoltMapControl() override;

    // Places the panel for the screen's width, starts all three maps on the drive of floor 1
    // and makes the off button; false when a map's surface cannot be made.
    bool Create(zoltMessageTarget* owner, rtzyDirectDraw4* directDraw);
    // Shows an element in all three maps (remembering it when nothing is, or when forced); 0
    // when the key is unknown.
    int SetElement(LONG key, bool force) override;
    // Shows the remembered element again, or the drive of floor 1 when it is gone.
    void Refresh() override;
    // The panel's button that opened the map, switched off when the map closes.
    void SetButton(zoltControlPanelButton* button) override;
    // The main object, through which the mascot pointer is reached once the panel is in.
    void SetMain(zoltMessageTarget* main) override;
    // The panel holds the map open (it slides in) or lets it go (it slides out). Opening reads a
    // folder map left empty by a drive that did not answer again.
    void SetShown(bool shown) override;
    bool IsShown() const override { return open; }

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    bool LButtonDown(int x, int y, int originX, int originY) override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;
    // Shows a disc drive picked before its disc had answered, once it has.
    void Tick() override;

    // Forgets the last removable medium's serial number (there is one for the program).
    static void ForgetVolumeSerial();

    zoltMessageTarget* mainObject = nullptr;
    zoltCursor* cursor = nullptr;
    zoltMessageTarget* owner = nullptr;
    zoltDriveMap driveMap;
    zoltFolderMap folderMap;
    zoltCorridorMap corridorMap;
    std::unique_ptr<zoltSpriteButton> offButton;
    zoltControlPanelButton* panelButton = nullptr;
    bool open = false;
    int x = 0;
    int y = kHiddenY;
    LONG currentDriveKey = -1;
    LONG rememberedKey = -1;

private:
    // The folder and corridor maps follow a drive.
    void ShowDrive(CFileElement* drive);
    void ReadFolderMapLeftToBeRead();
    void Closed();

    LONG m_waitingDrive = -1;

    bool m_resumeSent = true;
};
