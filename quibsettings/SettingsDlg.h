#pragma once

// The settings program's main window: a modeless dialog in which the user picks the display
// device, the picture size, hardware 3D, bilinear filtering and sound, tries them (Look) or lets
// the benchmark pick (Auto), and saves them into [Render] of "zolt.ini".

#include "quibsettings/SettingsServices.h"

#include "platform/ui/afx/AfxDialog.h"

#include <vector>

class CSettingsDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 193;

    explicit CSettingsDlg(SettingsServices services);
    ~CSettingsDlg() override;

    // One pass of the idle loop: the first run's automatic benchmark, a frame of a running one,
    // and its result. True while a benchmark runs or is about to.
    bool OnIdleBenchmark();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* exchange) override;

    void DeviceChanged();
    void UpdateOptions();
    void UpdateModes();
    // Saves the choice into [Render]; false (after saying so) when the file cannot be written.
    bool WriteRender();
    void OnAuto();
    void OnLook();
    void OnLaunchOverview();

    // The dialog's state, for its tests.
    int DeviceIndex() const { return m_device; }
    int Resolution() const { return m_resolution; }
    int Direct3DIndex() const { return m_d3d; }
    bool FirstRun() const { return m_firstRun; }
    bool BenchmarkIdle() const { return m_idle; }

private:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDeviceSelected();
    // One picture size at a time.
    void OnSmallPicture();
    void OnLargePicture();
    // Validation shared by OK and Launch Overview.
    bool ChoiceIsValid();
    bool HardwareChosen() const;
    void ExchangeResolution(bool save);
    void StartSettingsBrowser();
    // Hidden while a test holds the screen, shown again when it ends.
    void StepAsideForTest();
    void ComeBackAfterTest();
    // A request to come forward (another start of the browser) leaves it aside while a test runs.
    void OnSysCommand(UINT id, LPARAM lParam);

    SettingsServices m_services;
    int m_hardware { 0 };
    int m_sound { 0 };
    int m_dithering { 0 };
    int m_bilinear { 0 };
    int m_device { -1 };
    int m_resolution { -1 }; // 0: 640 x 480, 1: 800 x 600
    std::vector<int> m_caps; // per Direct3D device: kCap* bits
    int m_d3d { -1 };
    std::vector<HBITMAP> m_faces;
    bool m_has640 { false };
    bool m_has800 { false };
    bool m_idle { true };
    bool m_automatic { false };
    bool m_firstRun { false };

    DECLARE_MESSAGE_MAP()
};
