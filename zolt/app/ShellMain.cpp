/*
 * Makes the window's main object from zoltMain. ShellMain forwards each window call to zoltMain,
 * while ProgramHost answers zoltMain's host requests by handing launches to the application and
 * running the back dialog modally. The panel's map, film and camera makers are installed in the
 * constructor. MakeShellMain sets the processor and memory texts before building the object.
 */
#include "zolt/app/ShellMain.h"

#include "zolt/app/App.h"
#include "zolt/app/BackDialog.h"
#include "zolt/app/PanelMaps.h"
#include "zolt/app/FilmChildren.h"
#include "suite/system/SystemTexts.h"
#include "zolt/building/InfoScreen.h"
#include "zolt/common/CmdMsg.h"
#include "zolt/shell/Main.h"

namespace {

class ProgramHost final : public zoltMainHost {
public:
    suite::LaunchResult LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool close) override
    {
        zoltApp* app = TheApp();
        // With no application object, a default LaunchResult is answered and nothing is launched.
        return app != nullptr ? app->LaunchFile(file, folder, parameters, close) : suite::LaunchResult {};
    }
    void RunBackDialog(HWND window) override
    {
        // The given window becomes the dialog's parent, and DoModal returns only once the dialog
        // has ended.
        zoltBackDialog dialog(CWnd::FromHandle(window));
        dialog.DoModal();
    }
};

class ShellMain final : public zoltMainObject {
public:
    explicit ShellMain(zoltPlaceFactory& places)
        : m_main(places, m_host)
    {
        zoltInstallMapControl(m_main.panelChildren);
        // The lambda reads m_main.pointer each time the panel makes a child, so it gets the
        // pointer as it is then.
        AddFilmChildren(m_main.panelChildren, [this] { return m_main.pointer.get(); });
    }
    unsigned Start(HWND window) override { return unsigned(m_main.Start(window)); }
    void Tick() override { m_main.Tick(); }
    DWORD TimeToNextTick() const override { return m_main.TimeToNextTick(); }
    void OnMouseMove(UINT flags, int x, int y) override { m_main.OnMouseMove(flags, x, y); }
    void OnLButtonDown(UINT flags, int x, int y) override { m_main.OnLButtonDown(flags, x, y); }
    void OnLButtonDblClk(UINT flags, int x, int y) override { m_main.OnLButtonDblClk(flags, x, y); }
    void OnLButtonUp(UINT flags, int x, int y) override { m_main.OnLButtonUp(flags, x, y); }
    void OnRButtonDown(UINT flags, int x, int y) override { m_main.OnRButtonDown(flags, x, y); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override { m_main.OnKeyDown(key, repeat, flags); }
    void OnChar(UINT key, UINT repeat, UINT flags) override { m_main.OnChar(key, repeat, flags); }
    void OnActivateApp() override { m_main.OnActivateApp(); }
    void OnDeactivateApp() override { m_main.OnDeactivateApp(); }
    void Close() override { m_main.Close(); }

private:
    ProgramHost m_host;
    zoltMain m_main;
};

} // namespace

std::unique_ptr<zoltMainObject> MakeShellMain(zoltPlaceFactory& places)
{
    // The foyer's information screen tells the processor and the memory.
    SystemTexts().cpu = [] {
        CString text;
        GetCPUDescription(text);
        return text;
    };
    SystemTexts().memory = [] {
        CString text;
        GetMemoryDescription(text);
        return text;
    };
    return std::make_unique<ShellMain>(places);
}
