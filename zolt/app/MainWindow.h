#pragma once

// The 3D browser's only window: a borderless 2 by 2 popup at the screen's corner (the full screen
// belongs to the main object's display mode) that owns the main object, hands it the user's
// input, drives its loop from the application's idle time and turns activation and closing into
// the main object's reactions.

#include "zolt/app/MainObject.h"

#include "platform/ui/afx/AfxWin.h"

#include <memory>

class zoltMainWindow : public CWnd {
public:
    static constexpr const char* kTitle = "QUIB Zolt(tm)";
    static constexpr UINT kIconId = 128;

    explicit zoltMainWindow(zoltMainObjectFactory factory);
    ~zoltMainWindow() override;

    // Makes the window and the main object and runs its start-up: 0, or the start-up code (the
    // window is then told to close). A window that cannot be made answers kNoWindow.
    unsigned Create();
    static constexpr unsigned kNoWindow = 7;

    // One pass of the main loop while active: 1, else 0 (the application then waits for input).
    int Tick();

    zoltMainObject* MainObject() const { return m_main.get(); }

    bool Active() const { return m_active != 0; }
    bool Ready() const { return m_ready != 0; }

protected:
    void OnClose();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT character, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnSysCommand(UINT id, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Counts a call into the main object for as long as it runs. As the outermost one returns,
    // what a person changed with it is saved (zoltDatabaseManager::SaveUserChanges), and a close
    // held meanwhile is made.
    class InMainObject {
    public:
        explicit InMainObject(zoltMainWindow& window);
        ~InMainObject();
        InMainObject(const InMainObject&) = delete;
        InMainObject& operator=(const InMainObject&) = delete;

    private:
        zoltMainWindow& m_window;
    };

    zoltMainObjectFactory m_factory;
    int m_callsUnderWay { 0 };
    bool m_closeHeld { false };
    std::unique_ptr<zoltMainObject> m_main;
    int m_active { 0 };
    int m_ready { 0 };
    // The last activation message before ready was an activation.
    bool m_activatedBeforeReady { false };
    RECT m_savedClip {};
};
