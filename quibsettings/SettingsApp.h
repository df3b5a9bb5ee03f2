#pragma once

// The settings program: checks the DirectX level, welcomes the user and runs the settings dialog
// as its main window, driving the benchmark from the idle loop.

#include "quibsettings/SettingsDlg.h"

#include "platform/ui/afx/AfxWin.h"

#include <memory>

class SingleInstanceGuard;

class QuibSettingsApp : public CWinApp {
public:
    explicit QuibSettingsApp(SettingsServices services);
    ~QuibSettingsApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;

    CSettingsDlg* Dialog() const { return m_dialog.get(); }

private:
    SettingsServices m_services;
    // One settings program at a time writes "zolt.ini"; the browser asks the running one forward.
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<CSettingsDlg> m_dialog;
};
