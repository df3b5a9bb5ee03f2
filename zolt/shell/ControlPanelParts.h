#pragma once

// The parts of the control panel's state, one job each. The panel owns one of each; the files of
// the panel's commands write them, the main loop and the tests read them.

#include "zolt/shell/PanelState.h"

#include "zolt/world/AnimatedSprite.h"

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <functional>
#include <string>
#include <string_view>

class CFileElement;
class CObject;
class rtzyPropElement;
class rtzySprite;
class rtzySpriteAnimation;
class zoltBrowserPlace;
class zoltControlPanelButton;
class zoltProp;
class zoltSpritePlayer;

// The categorise page's choices; they go back to the page's defaults whenever it comes up.
struct zoltCategoriseSettings {
    int firstKey = 0;
    int secondKey = 0;
    int dateSelector = 0;
    int driveCdRom = 0;
    int driveFixed = 0;
    int driveRemote = 0;
    int driveRemovable = 0;

    // What the page shows each time it comes up: by date, then by name, fixed drives only.
    void Reset()
    {
        firstKey = 2;
        secondKey = 1;
        dateSelector = 0;
        driveCdRom = 0;
        driveFixed = 1;
        driveRemote = 0;
        driveRemovable = 0;
    }
};

// One run of the delete sequence: the mascot's animations under way (ids of the sprite player, -1
// none), where the pointer stood when the item was picked, and how the delete came out.
struct zoltPanelDeleteRun {
    POINT pointerPosition {};
    int flutterId = -1;
    int walkerId = -1;
    int blastId = -1;
    int backdropId = -1;
    int waitingId = -1;
    int workmanId = -1;
    // One of zoltControlPanel's kDeleteDone, kDeleteKept and kDeleteFailed.
    int deleteOutcome = 0;
    std::string deletedName;
};

// The pick that an operation waits for (the user clicks an item in the 3D view) and what it took.
struct zoltPanelPick {
    bool waitingForPick = false;
    bool pickHappened = false;
    LONG pickedKey = -1;
    zoltProp* pickedProp = nullptr;
    rtzyPropElement* pickedMeshElement = nullptr;
    CFileElement* pickedElement = nullptr;
    zoltProp* propertiesDoor = nullptr;
    LONG propertiesKey = -1; // a file-door element's file, kept for the properties box
};

// The poster pick: a poster of a wall or of the lobby chosen for a landscape or a portrait.
struct zoltPanelPoster {
    bool posterPickMode = false;
    bool posterLandscape = false;
    CObject* posterTarget = nullptr;
    bool posterInfoShown = false;
};

// The panel's pictures, found in the resources' sprite list at Create, and the animations it made
// for some of them (the panel deletes those).
struct zoltPanelArt {
    rtzySprite* lcd = nullptr;
    rtzySprite* innerCover = nullptr;
    rtzySprite* flipUp = nullptr;
    rtzySprite* outerCover = nullptr;
    rtzySprite* body = nullptr;
    rtzySprite* carousel = nullptr;
    rtzySprite* titles = nullptr;
    rtzySprite* buttonSheet = nullptr;
    rtzySprite* buttonLabels = nullptr;
    rtzySpriteAnimation* lcdAnimation = nullptr;
    rtzySpriteAnimation* innerCoverAnimation = nullptr;
    rtzySpriteAnimation* flipUpAnimation = nullptr;
    rtzySpriteAnimation* outerCoverAnimation = nullptr;
    rtzySpriteAnimation* carouselAnimation = nullptr;
};

// What the panel shows of itself between two steps: the flip page, the buttons, the slide of a
// flip, the sound chains that are ending, and the swatch of the list that is open.
struct zoltPanelDisplay {
    bool flipPageShown = false;
    int flipTargetY = -1;
    int flipSpeed = 0;
    bool buttonsShown = false;
    bool animating = false;
    bool spinEnding = false;
    bool flipEnding = false;
    rtzySprite* swatch = nullptr;
    int swatchFrame = 0;
    int swatchOffsetX = 0;
    int swatchOffsetY = 0;
};

// The text on the LCD strip; shown until a step hides it.
class zoltLcdStrip {
public:
    const std::string& Text() const { return m_text; }
    bool Shown() const { return m_shown; }
    void Show(std::string_view text)
    {
        m_text = text;
        m_shown = true;
    }
    void Hide() { m_shown = false; }
    // Hidden, and nothing left to show again.
    void Clear()
    {
        m_text.clear();
        m_shown = false;
    }

private:
    std::string m_text;
    bool m_shown = false;
};

// The panel's state machine: the state it steps next, a state queued behind the present run, the
// ticks it waits before its next step, and what started the run. The panel's files change the
// states only through these calls.
class zoltPanelMachine {
public:
    PanelState PendingState() const { return m_pendingState; }
    void SetPendingState(PanelState state) { m_pendingState = state; }

    // A state to start once the machine is idle again.
    void Queue(PanelState state)
    {
        m_queued = true;
        m_queuedState = state;
    }
    bool Queued() const { return m_queued; }
    PanelState QueuedState() const { return m_queuedState; }
    // An idle machine takes on the queued state.
    void StartQueued()
    {
        if (!m_queued || m_pendingState != PanelState::Idle)
            return;
        m_pendingState = m_queuedState;
        m_queued = false;
        m_queuedState = PanelState::Idle;
    }

    void Wait(int ticks) { m_waitTicks = ticks; }
    int WaitTicks() const { return m_waitTicks; }
    // True while a wait runs; each call counts one tick of it off.
    bool WaitingOneTick()
    {
        if (m_waitTicks <= 0)
            return false;
        --m_waitTicks;
        return true;
    }

    // The button whose command started the run; it goes dark when the run ends.
    zoltControlPanelButton* initiatingButton = nullptr;
    // The face the picker asked for (-1 none), reached by a jump or by single steps.
    int requestedFace = -1;
    bool jump = false;

private:
    PanelState m_pendingState = PanelState::Idle;
    PanelState m_queuedState = PanelState::Idle;
    bool m_queued = false;
    int m_waitTicks = 0;
};

// What the owner lends the panel to reach beyond itself; the main object sets them, tests put in
// their own.
struct zoltPanelHooks {
    // The main object's corridor browser; none while the user is outside every corridor.
    std::function<zoltBrowserPlace*()> browser;
    // Starts a program or opens a document with its parameters, closing the browser afterwards
    // when asked; false when it could not be started. The main object hands on its host's.
    std::function<bool(const CString& program, const CString& parameters, bool close)> launch;
    // Escape held or pressed since the last pass, as the main object read it; the keyboard's
    // state when nothing is set.
    std::function<bool()> escapePressed;
    // Plays the mascot of the delete sequence; without one the steps that wait for an animation
    // go on at once.
    zoltSpritePlayer* spritePlayer = nullptr;
    // Called by the state machine where a later command takes over: the poster choice (30 or
    // 31 with the initiating button).
    std::function<void(int command, zoltControlPanelButton* button)> onDialogCommand;

    // The corridor browser the user stands in; none when it is not known.
    zoltBrowserPlace* Browser() const { return browser ? browser() : nullptr; }
};
