#pragma once

// The bases of the 3D browser's object model. A message target receives command messages
// (zolt/common/CmdMsg.h) by a direct call on the caller's thread; a control is a 2D overlay over
// the 3D view that takes the mouse and the keyboard; a 3D control is an object in the scene that
// answers picks. None has a run-time class of its own: each reports CObject's.

#include "zolt/common/CmdMsg.h"

#include "rtzy/rtzyDirect3DRMObject.h"

#include "platform/core/CObject.h"

#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

// Something that keeps pointers to message targets it was handed (a sound's owner, an
// animation's end owner) and must forget a target that is destroyed. Main thread only.
class zoltTargetWatcher {
public:
    virtual void TargetGone(zoltMessageTarget* target) = 0;

    static void Register(zoltTargetWatcher* watcher);
    static void Unregister(zoltTargetWatcher* watcher);

protected:
    ~zoltTargetWatcher() = default;
};

class zoltMessageTarget : public CObject {
public:
    // A watched target tells every watcher that it goes.
    ~zoltMessageTarget() override;
    // Called by a watcher that keeps this target.
    void WatchLifetime() { m_watched = true; }

    // Ignores every message; the result is read only where a message says so.
    virtual int MessagePump(int message, int data, MsgObject sender) { return 0; }
    // Answers question `what` into `answer` and returns true when this target knows it; the
    // default knows none and leaves the answer alone.
    virtual bool GetState(int what, bool* answer) { return false; }

private:
    bool m_watched = false;
};

// Pointer modes of the mascot pointer, cycled by the right button and passed with every click
// and pick to the button handlers and the places.
inline constexpr int kPointerPlain = 0;
inline constexpr int kPointerSelect = 1;
inline constexpr int kPointerTips = 2;
inline constexpr int kPointerAutopilot = 3;
inline constexpr int kPointerModes = 4;

// Control types the owners look for.
inline constexpr int kControlDefault = 0;
inline constexpr int kControlSpriteButton = 1;
inline constexpr int kControlPanelPicker = 4;
inline constexpr int kControlTutorialDialog = 5;

class zoltControl : public zoltMessageTarget {
public:
    int MessagePump(int message, int data, MsgObject sender) override { return 0; }
    bool GetState(int what, bool* answer) override { return false; }
    virtual bool HitTest(int x, int y, int originX, int originY) { return false; }
    // Draws onto the back surface with the origin added to the control's own position.
    virtual void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) { }
    virtual void Tick() { }
    // A true answer means the control took the event and nobody else is offered it.
    virtual bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) { return false; }
    // Asked on every input pass while the button is held (auto-repeat).
    virtual bool LButtonDown(int x, int y, int originX, int originY) { return false; }
    virtual void OnLButtonUp(int pointerMode, int x, int y, int originX, int originY) { }
    virtual bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) { return false; }
    virtual bool OnMouseMove(int x, int y) { return false; }
    virtual bool OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) { return false; }
    virtual bool OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) { return false; }

    int controlType = kControlDefault;
    // Set by the control when it has finished; its owner deletes it at the next tick. A control
    // never deletes itself.
    bool pendingDelete = false;
};

// A scene object that answers picks. It owns a parentless frame that its creator attaches to a
// scene; it is no message target, its pump is its own.
class zoltControl3D : public rtzyFrame {
public:
    virtual bool OnPick(rtzyPropElement* element, int pointerMode) { return false; }
    virtual bool OnPick(zoltProp* prop, int pointerMode) { return false; }
    virtual bool OnPickDblClk(rtzyPropElement* element) { return false; }
    virtual bool OnPickDblClk(zoltProp* prop) { return false; }
    virtual int MessagePump(int message, int data, MsgObject sender) { return 0; }
    virtual void Tick() { }
};
