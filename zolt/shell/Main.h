#pragma once

// The 3D browser's main object: created by the main window, it owns the device chain, the scene
// frame with every place of the building, the user, the mascot pointer and the 2D controls drawn
// over the view, and runs the main loop one pass per Tick. The window forwards its mouse and keys
// to it while the program is active, and its activation and closing.
//
// The building lies above the shell: the places come from the zoltPlaceFactory the program hands
// over at construction (zolt/shell/Places.h). What the program itself does for the main object
// (the launcher and the back dialog) comes through zoltMainHost; overlays that are made by later
// parts of the shell come through the factories of zoltMainOverlays.
//
// The window's calls, in order: construct, Start (0, or a start-up code), then Tick from the idle
// loop while active, the input handlers, OnActivateApp / OnDeactivateApp, and Close on WM_CLOSE;
// the window deletes the main object when it is deleted itself.

#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/CursorOwner.h"
#include "zolt/shell/MainParts.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/TreeUpdate.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "suite/launch/LaunchOutcome.h"

#include "platform/core/CString.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class rtzyDirect3D3;
class rtzyDirect3DDevice3;
class rtzyDirect3DRMDevice3;
class rtzyDirect3DRMFrame3;
class rtzyDirect3DRMLight;
class rtzyDirectDraw4;
class rtzyDirectX;
class rtzyDirectDrawSurface4;
class rtzyScene;
class rtzySprite;
class rtzyPropElement;
class rtzyViewport;
class zoltCursor;
class zoltDialog;
class zoltProp;
class zoltSpritePlayer;
class zoltTreeViews;
class zoltUser;

// What the program does for the main object.
class zoltMainHost {
public:
    virtual ~zoltMainHost() = default;
    // Opens a document or starts a program; returns when it has ended, as the launcher does, with
    // what came of it.
    virtual suite::LaunchResult LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool close)
    {
        return {};
    }
    // Runs the back dialog modally over the minimised main window.
    virtual void RunBackDialog(HWND window) { }
    // The free bytes of the drive of the program's folder; false when they cannot be known.
    virtual bool FreeDiskBytes(std::uint64_t& bytes);
    // Whether a key is down now (virtual-key codes, and VK_LBUTTON).
    virtual bool KeyDown(int virtualKey);
    // Whether a key is down now or went down since it was last asked: a tap that began and ended
    // between two passes.
    virtual bool KeyPressed(int virtualKey);
    // Asks the main window to close (WM_CLOSE posted to it).
    virtual void PostClose(HWND window);
};

// Makers of the overlays the main object opens. An empty maker makes nothing (the start-up goes
// on without it); a maker that returns null has failed.
struct zoltMainOverlays {
    // The shell's own: the help box, the walk-through, the tutorials, the sponsor picture and the name
    // label.
    static zoltMainOverlays Shell();

    std::function<zoltControl*(zoltMessageTarget& owner)> toolTip;
    std::function<void(zoltControl& toolTip, int tip)> showTip;
    std::function<zoltControl*(zoltMessageTarget& owner)> walkThrough;
    std::function<bool(zoltControl& walkThrough)> walkThroughRunning;
    std::function<void(zoltControl& walkThrough, int tip)> setWalkThroughTip;
    std::function<void(zoltControl& walkThrough, int tip)> startWalkThrough;
    // Page and mode (1 the system's offer, 0 the user's request); the control is of control type 5.
    std::function<zoltControl*(zoltMessageTarget& owner, int page, int mode)> tutorial;
    std::function<bool(zoltControl& tutorial)> tutorialVisible;
    std::function<zoltControl*(zoltMessageTarget& owner, int picture)> sponsorPicture;
    std::function<zoltControl*(zoltMessageTarget& owner, LONG key, int x, int y)> nameLabel;
    // Stand-ins for the control panel's picks of a prop-set element or a prop (tests); left empty,
    // the panel's own OnPickElement and OnPickProp are asked. True when it took the pick.
    std::function<bool(rtzyPropElement* element, int pointerMode)> panelPickElement;
    std::function<bool(zoltProp* prop, int pointerMode)> panelPickProp;
};

// Start-up codes of Start (0 is success); the program shows them as "Error Code : N.".
enum zoltStartCode : int {
    kStartOk = 0,
    kStartArtwork = 1,
    kStartDirectDraw = 2,
    kStartCooperativeLevel = 3,
    kStartDisplayMode = 4,
    kStartDirect3D = 5,
    kStartSurfaces = 6,
    kStartZBuffer = 8,
    kStartDevice = 9,
    kStartRetainedDevice = 10,
    kStartViewport = 11,
    kStartBufferCount = 12,
    kStartSound = 13,
    kStartResources = 14,
    kStartCursor = 15,
    kStartLibrary = 16,
};

class zoltMain : public zoltMessageTarget, public zoltCursorOwner {
public:
    static constexpr DWORD kTickInterval = 25;
    static constexpr DWORD kMinute = 60000;
    static constexpr int kSplashSteps = 275;
    static constexpr float kUpperLevel = 3.3f;
    static constexpr float kAmbientStep = 25.5f;
    static constexpr float kBrightestAmbient = 255.0f;
    // The display mode a fresh "zolt.ini" names, used where the file's cannot be set.
    static constexpr int kFallbackWidth = 640;
    static constexpr int kFallbackHeight = 480;
    static constexpr int kFallbackBitDepth = 16;
    static constexpr float kDefaultBackClip = 60.0f;
    static constexpr std::uint64_t kLowDiskBytes = 30000000;
    // The database update works in what a pass leaves after its frame, stopping this long before
    // the next pass is due, so the frames keep their pace...
    static constexpr DWORD kTreeUpdateMargin = 3;
    // ...and at least this long a pass, so that it also ends where a frame takes the whole pass.
    static constexpr DWORD kTreeUpdateLeast = 8;

    // Keys-used bits.
    static constexpr int kKeyUp = 1;
    static constexpr int kKeyDown = 2;
    static constexpr int kKeyLeft = 4;
    static constexpr int kKeyRight = 8;
    static constexpr int kKeyA = 16;
    static constexpr int kKeyZ = 32;
    static constexpr int kAllKeys = 63;

    // Deferred actions of the state machine.
    enum State : int {
        kStateNone = 0,
        kStateExit = 1,
        kStateClosing = 2,
        kStateTeleport = 3,
        kStateFollowMap = 4,
        kStateUpdateDatabase = 5,
        kStateCloseNotice = 6,
    };

    zoltMain(zoltPlaceFactory& places, zoltMainHost& host);
    ~zoltMain() override;
    zoltMain(const zoltMain&) = delete;
    zoltMain& operator=(const zoltMain&) = delete;

    // The whole start-up on the window; 0 or a zoltStartCode. What was made stays until the
    // destructor.
    int Start(HWND window);
    bool BuildWorld(bool showProgress);
    // Hangs the scene under the scene frame and appends it to the scenes (which own it).
    void AddScene(zoltScene* scene);
    // 0 the whole device, 1 480x360, 2 320x240, 3 160x120, centred.
    bool SetViewport(int size);

    // One pass of the main loop, at most one per 25 ms: an earlier call returns at once.
    void Tick();
    // How long until the next pass is due (0: now). The idle loop sleeps this long, waking
    // early for input, instead of calling Tick in a spin.
    DWORD TimeToNextTick() const;
    void HandleInput();
    void RunPendingEvent();
    void RunStateMachine();
    void RenderOverlays();
    void ClearViewport();
    void HideAllScenes();
    bool HasTutorialDialog(bool visibleOnly);

    int MessagePump(int message, int data, MsgObject sender) override;
    bool GetState(int what, bool* answer) override;
    bool HitTestControls(int x, int y) override;

    // Input from the main window while it is active.
    void OnMouseMove(UINT flags, int x, int y);
    void OnLButtonDown(UINT flags, int x, int y);
    void OnLButtonDblClk(UINT flags, int x, int y);
    // Keeps a left press's click point for the next pass's held buttons.
    void NotePress(POINT at);
    static constexpr std::size_t kPressesKeptPerPass = 8;
    void OnLButtonUp(UINT flags, int x, int y);
    void OnRButtonDown(UINT flags, int x, int y);
    void OnKeyDown(UINT character, UINT repeatCount, UINT flags);
    void OnChar(UINT character, UINT repeatCount, UINT flags);

    // A click and a double click in the 3D view, at a screen point.
    void OnPick(int x, int y);
    void OnPickDblClk(int x, int y);

    void Teleport(int data, LONG key);
    void OnDisplayCommand(int data);
    void OnSceneNotify(int data);
    void ShowSponsorPicture(int data, MsgObject object);
    void ShowSkillModeDialog();
    void MessagePump_SkillMode(int data, zoltDialog* dialog);
    void MessagePump_ToolTip(int tip);
    void ShowLobbyGroundDoor();
    void ShowLobbyUpperDoor();
    // Closes an open corridor browser: its frame leaves the scene frame, it leaves the scenes and
    // is deleted.
    void CloseBrowser();
    // Takes the place out of the scene frame and the scenes; it is deleted at the next pass.
    void DropScene(zoltScene* scene);
    void DropScenes();

    // The window's activation and closing.
    void OnActivateApp();
    void OnDeactivateApp();
    void Close();

    // Adds a control at the tail of the controls (drawn last, asked first).
    void AddControl(zoltControl* control);
    // Opens a dialog of the kind and adds it; null when it could not be built.
    zoltDialog* AddDialog(int replyMessage, int kind, const char* line1 = nullptr, const char* line2 = nullptr,
        const char* line3 = nullptr, const char* line4 = nullptr);

    zoltPlaceFactory& places;
    zoltMainHost& host;
    // The library object the device chain is made through; none: the one initialised last that
    // still lives, else the program's `theDirectX`.
    rtzyDirectX* library = nullptr;
    zoltMainOverlays overlays = zoltMainOverlays::Shell();
    // The building's children of the control panel, handed to its Create.
    zoltControlPanelChildren panelChildren;

    std::unique_ptr<zoltUser> user;
    std::unique_ptr<zoltSpritePlayer> spritePlayer;
    std::unique_ptr<zoltCursor> pointer;
    HWND window = nullptr;
    zoltDeviceChain devices;
    zoltMainView view;
    zoltFrameLoop frames;
    zoltMainFonts fonts;
    zoltWalkingState walking;
    zoltObList controls;
    zoltControlPanel* controlPanel = nullptr;
    zoltMainOverlayState overlayState;
    zoltObList scenes;
    zoltMainPlaces building;
    zoltMainDeferred deferred;

private:
    // The control at that address while it is still among the controls, else null.
    zoltControl* ListedControl(std::intptr_t pointer) const;
    // Ends what a waiting notice's state still holds before the state machine takes on anything
    // else: the notice goes, or a database update it waited for begins now. Without this a
    // second notice (the program activated twice on the way back from a launched document) or a
    // teleport took the state over and the first notice stayed for good.
    void SettleNotice();
    // Goes on with the database update a notice waits for, for `milliseconds`; once it is done
    // the views are refreshed and the notice goes.
    void ContinueTreeUpdate(DWORD milliseconds);
    // What is left of this pass for the database update once its frame is shown.
    DWORD TreeUpdateTimeLeft() const;
    void DeleteSender(zoltControl* sender);
    void OpenBrowser(int message, int data, LONG rootKey);
    void OrientUser(float x, float y, float z);
    void SetAmbient(float level);
    static std::uint32_t AmbientColour(float level);
    void Restore();
    void OfferMinutePages();
    // After a change of the file tree made outside the control panel's steps: the views are
    // refreshed when the tree says it changed.
    void RefreshViewsOnTreeChange();

    // Senders taken out of the controls by a message; deleted at the next pass, when none of
    // their own calls can still be running.
    zoltObList m_doomed;
    zoltObList m_doomedScenes;
    bool m_demoKeyHeld = false;
    bool m_exitKeysHeld = false;
    bool m_shiftLastPass = false;
    // The pointer's click point at each left press since the last pass, so that the held
    // buttons judge a quick click where it was made, not where the pointer has gone since.
    std::vector<POINT> m_pressesSincePass;
    // Escape as this pass read it; the panel asks for it here, as the keyboard keeps a quick press
    // only for its first reader.
    bool m_escapePressed = false;
    bool m_softModeLooked = false;
    rtzySprite* m_softMode = nullptr;
    std::unique_ptr<zoltTreeViews> m_treeViews;
    zoltTreeUpdate m_treeUpdate;
    // An update is under way, or done and its views not yet refreshed; the notice shown meanwhile.
    bool m_treeUpdateWaited = false;
    std::intptr_t m_treeUpdateNotice = 0;
    // The file the question before opening it is about; opened on Yes.
    LONG m_pendingKey = -1;
};
