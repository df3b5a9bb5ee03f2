#pragma once

// The mascot pointer. The 3D browser hides the system pointer over its view and draws this
// animated sprite instead: it follows the mouse, leans and drifts when the mouse moves sideways,
// points over controls, shows the four pointer modes, a target or delete picture while an
// operation waits for a pick, flies with the film, and glides to the bottom of the screen while
// the user walks. Small scripts (CursorScripts.h) run at a fixed pace under a state machine.
// Main thread only.

#include "zolt/shell/CursorScripts.h"

#include "zolt/world/MessageTarget.h"

#include "platform/core/CObject.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

class rtzyDirectDrawSurface4;
class rtzySprite;
class rtzySpriteList;
class zoltCursorOwner;

// States of the machine that the owners set (SetState); the others are its own.
inline constexpr int kCursorNormal = 12;
inline constexpr int kCursorTarget = 8;
inline constexpr int kCursorDelete = 10;
inline constexpr int kCursorFilmIn = 28;
inline constexpr int kCursorFilmOut = 30;

class zoltCursor : public CObject {
public:
    zoltCursor();
    ~zoltCursor() override;
    zoltCursor(const zoltCursor&) = delete;
    zoltCursor& operator=(const zoltCursor&) = delete;

    // Finds the 29 sheets by name in `sprites` (which keeps them), builds the frame table and puts
    // the resting pointer at the bottom centre of a screen of that size. False when a sheet is
    // missing: the pointer then stays inert.
    bool Init(zoltCursorOwner* owner, const rtzySpriteList& sprites, int screenWidth, int screenHeight);

    // One step of the state machine and, when due, one script step.
    void Tick();
    // The current frame at the pointer's corner plus the draw offset, colour-keyed.
    void Draw(rtzyDirectDrawSurface4& surface);
    int SetState(int state);

    // Moves the pointer's corner there and the system pointer to its click point.
    void SetPosition(int x, int y);
    POINT GetPosition() const;
    // The click point of every mouse action.
    POINT GetHotSpot() const;
    void CentreOnScreen();
    // Whether the pointer's frame at its corner (without the draw offset) meets the rectangle.
    bool IntersectsRect(const RECT& rect) const;

    // The mouse at (x, y): the pointer is drawn with its click point there.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    // The right button: plain, select, tips, autopilot, plain again.
    void CycleMode();
    // Called on every input pass while movement is on; `walking` while Up or Down is held.
    void FollowWalk(bool walking);
    int GetMode() const { return m_mode; }

    // Runs a script from its first word; the words must outlive the run.
    void Play(zolt::cursor::Script script);

    // The pointer on or off (the control panel hides it while the delete sequence plays). It
    // only comes on once Init has succeeded.
    void SetActive(bool active);
    bool IsActive() const { return m_initialised; }
    // While locked, the mouse, mode cycling and walk following are ignored.
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    bool IsBusy() const { return m_busy; }
    bool IsScriptRunning() const { return m_scriptRunning; }
    // Drawn after every overlay; off while the film rises, so that the film strip covers it.
    bool IsOnTop() const { return m_onTop; }
    int GetState() const { return m_state; }
    int GetDirection() const { return m_direction; }
    // The current global frame, -1 before Init.
    int GetFrame() const { return m_frame; }
    DWORD GetStepInterval() const { return m_stepInterval; }
    POINT GetHotSpotOffset() const { return { m_hotSpotX, m_hotSpotY }; }
    POINT GetDrawOffset() const { return { m_drawOffsetX, m_drawOffsetY }; }

private:
    struct FrameEntry {
        std::int32_t sheet;
        std::int32_t frame;
    };

    void RunStateMachine();
    // Logged when it changes.
    void SetMode(int mode);
    void StepScript();
    void EndScript();
    // False when the words run out before the operands do.
    bool Operands(std::int32_t* out, int count);
    bool LeaveLoop();
    void Show(std::int32_t frame);
    void TakeRestingHotSpot();
    // A new click point in the picture, kept under the system pointer while the mouse leads.
    void SetHotSpotOffset(int x, int y);
    void MovePointerToHotSpot();
    bool ControlUnder(int x, int y) const;
    int FrameWidth() const;
    int FrameHeight() const;

    zoltCursorOwner* m_owner { nullptr };
    std::vector<rtzySprite*> m_sheets; // kept by the resources
    std::vector<FrameEntry> m_frames;
    int m_sheet { 0 };
    int m_sheetFrame { 0 };
    int m_frame { -1 };
    bool m_initialised { false };
    int m_screenWidth { 0 };
    int m_screenHeight { 0 };
    int m_x { 0 };
    int m_y { 0 };
    int m_drawOffsetX { 0 };
    int m_drawOffsetY { 0 };
    int m_hotSpotX { zolt::cursor::kRestHotSpotX };
    int m_hotSpotY { zolt::cursor::kRestHotSpotY };
    int m_direction { 0 };
    bool m_onTop { true };
    bool m_scriptRunning { false };
    DWORD m_stepInterval { 0 };
    DWORD m_nextStep { 0 };
    zolt::cursor::Script m_script;
    std::size_t m_position { 0 };
    std::size_t m_loopStart { 0 };
    int m_loopCounter { 0 };
    int m_loopKind { zolt::cursor::kLoopCounted };
    bool m_locked { false };
    bool m_busy { false };
    int m_state { 0 };
    int m_mode { kPointerPlain };
    bool m_wasWalking { false };
};
