/*
 * Runs the settings dialog. It lists the DirectDraw devices the device service reports, turns each
 * Direct3D device's facts into capability bits that enable or disable the option boxes, and works
 * out which 16-bit picture sizes the chosen device can hold in video memory. OnInitDialog writes
 * the default file on a first run and fills the controls; DeviceChanged then UpdateModes refresh
 * them whenever the device changes, and UpdateData keeps the fields and the controls in step. Auto
 * and Look hide the window and start the benchmark, which OnIdleBenchmark polls until it is idle
 * before showing or applying the result. OK and Launch Overview validate and write the [Render]
 * keys, and OK also starts the browser found through the registry.
 */
#include "quibsettings/SettingsDlg.h"

#include "quibsettings/SettingsFile.h"
#include "quibsettings/SettingsLog.h"
#include "suite/drawing/DialogBackground.h"
#include "suite/layout/BrowserSettings.h"

#include "fslib/util/PathText.h"

#include "pivmark/VideoBudget.h"

#include "platform/d3drm/D3D.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Identifiers of the template's controls; the tests refer to the same controls by these numbers
// (1000, 1007, 1008 and so on).
enum SettingsControl : int {
    kRes640 = 1000,
    kLaunchOverview = 1001,
    kDeviceList = 1002,
    kBilinearBox = 1003,
    kSoundBox = 1004,
    kDitheringBox = 1005,
    kRes800 = 1007,
    kHardwareBox = 1008,
    kAutoButton = 1009,
    kLookButton = 1010,
};

// Capability bits of one Direct3D device.
constexpr int kCapFiltering = 0x1;
constexpr int kCapDithering = 0x2;
constexpr int kCapHardware = 0x4;

// Any nonzero line filter caps counts as filtering, the dither raster bit as dithering, and a
// hardware device as hardware; for example, filter caps set, the dither bit set and hardware true
// give 0x7.
int SettingsCapsOf(const Direct3DFacts& device)
{
    int caps = 0;
    if (device.lineFilterCaps != 0)
        caps |= kCapFiltering;
    if ((device.lineRasterCaps & D3DPRASTERCAPS_DITHER) != 0)
        caps |= kCapDithering;
    if (device.hardware)
        caps |= kCapHardware;
    return caps;
}

// Clears written on a failure and never sets it back: callers start with true and call this for
// each key, so one failed key makes the whole save fail while the remaining keys are still tried.
void SettingsWrite(const char* key, const char* value, bool& written)
{
    if (!WritePrivateProfileString("Render", key, value, kSettingsFileName))
        written = false;
}

constexpr const char* kNoDirectX = "Please install DirectX before proceeding";
constexpr const char* kInstallKey = "Software\\Tarvik\\Zolt";
// The browser's folder under the suite's install path.
constexpr const char* kBrowserFolder = "Zolt\\";
constexpr const char* kBrowserFile = "zolt.exe";
constexpr DWORD kInstallPathLimit = 400;
constexpr int kBackgroundBitmap = 132;

// Pairs a button with the bitmap resource that OnInitDialog loads onto it.
struct ButtonFace {
    int control;
    int bitmap;
};
constexpr ButtonFace kButtonFaces[] = { { IDCANCEL, 129 }, { kLaunchOverview, 130 }, { IDOK, 131 },
    { kLookButton, 136 }, { kAutoButton, 135 } };

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOMMAND()
    ON_CBN_SELCHANGE(kDeviceList, OnDeviceSelected)
    ON_BN_CLICKED(kLaunchOverview, OnLaunchOverview)
    ON_BN_CLICKED(kAutoButton, OnAuto)
    ON_BN_CLICKED(kLookButton, OnLook)
    ON_BN_CLICKED(kRes640, OnSmallPicture)
    ON_BN_CLICKED(kRes800, OnLargePicture)
END_MESSAGE_MAP()
// clang-format on

CSettingsDlg::CSettingsDlg(SettingsServices services)
    : m_services(std::move(services))
{
    m_nTemplateId = kTemplateId;
}

// Only bitmaps that loaded were kept in m_faces, so each handle here is one to delete.
CSettingsDlg::~CSettingsDlg()
{
    for (HBITMAP face : m_faces)
        DeleteObject(face);
}

// The picture size is two radio buttons rather than one group index, so ExchangeResolution moves
// it by hand in the exchange's direction.
void CSettingsDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Check(exchange, kHardwareBox, m_hardware);
    DDX_Check(exchange, kSoundBox, m_sound);
    DDX_Check(exchange, kDitheringBox, m_dithering);
    DDX_Check(exchange, kBilinearBox, m_bilinear);
    DDX_CBIndex(exchange, kDeviceList, m_device);
    ExchangeResolution(exchange->m_bSaveAndValidate != FALSE);
}

// The two radio buttons stand for choices 0 (640 x 480) and 1 (800 x 600); neither is -1.
void CSettingsDlg::ExchangeResolution(bool save)
{
    // Reading back: with neither button checked the result is -1, which ChoiceIsValid rejects.
    if (save) {
        if (IsDlgButtonChecked(kRes640) == BST_CHECKED)
            m_resolution = 0;
        else if (IsDlgButtonChecked(kRes800) == BST_CHECKED)
            m_resolution = 1;
        else
            m_resolution = -1;
        return;
    }
    // Writing: -1 unchecks both buttons.
    CheckDlgButton(kRes640, m_resolution == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kRes800, m_resolution == 1 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A first run killed before its benchmark came to an end left the default file marked: this
    // run is the first run again, over that file.
    const bool missing = !SettingsFileExists();
    // Either a missing file or the unfinished mark left by an earlier first run makes this a first
    // run; OnIdleBenchmark then starts the automatic benchmark once.
    m_firstRun = missing || suite::BrowserSettingsUnfinished();
    for (const ButtonFace& face : kButtonFaces) {
        HBITMAP bitmap = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(face.bitmap));
        // A bitmap that fails to load leaves that button with its plain face and is not kept for
        // deletion.
        if (bitmap == nullptr)
            continue;
        m_faces.push_back(bitmap);
        SendDlgItemMessage(face.control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    }
    // Dithering follows the hardware box; its own box is never shown.
    GetDlgItem(kDitheringBox)->ShowWindow(SW_HIDE);
    m_services.devices->Initialise();
    const auto names = m_services.devices->DirectDrawNames();
    CWnd* list = GetDlgItem(kDeviceList);
    list->SendMessage(CB_RESETCONTENT);
    // With no DirectDraw device the list carries only the notice, and both buttons that save the
    // choice are hidden; Auto and Look stay.
    if (names.empty()) {
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoDirectX));
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        GetDlgItem(kLaunchOverview)->ShowWindow(SW_HIDE);
    } else {
        for (const std::string& name : names)
            list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // Marked before the file is written: a run killed at any moment after leaves both.
    if (missing)
        suite::MarkBrowserSettingsUnfinished();
    // Runs only when nothing stood there. A failed write is reported, the dialog still opens, and
    // WriteRender reports again when saving.
    if (missing && WriteSettingsTemplate() != TemplateWrite::Written) {
        const std::string text = "The settings file " + PathForPeople(CString(SettingsFilePath().c_str())).str()
            + " could not be created.\n\nThe settings you choose cannot be saved until it can be.";
        MessageBox(text.c_str(), "Quib 3D Pivmark", MB_OK | MB_ICONERROR);
    }
    // A negative count means sound devices could not be listed; zero still leaves the box enabled.
    GetDlgItem(kSoundBox)->EnableWindow(m_services.devices->DirectSoundCount() >= 0);

    GetPrivateProfileInt("Render", "SoftwareRender", 0, kSettingsFileName);
    // The stored index is capped at the number of names, one past the last entry. Such an index
    // selects nothing in the list, so reading it back gives -1. With no names it is 0, the
    // notice's entry.
    m_device = std::min(int(GetPrivateProfileInt("Render", "DirectDrawDevice", 0, kSettingsFileName)), int(names.size()));
    // The index must reach the list first, because DeviceChanged starts by reading the controls
    // back.
    UpdateData(FALSE);
    DeviceChanged();
    UpdateData(FALSE);
    // As the dialog always has: the saved picture size and hardware box are not read back.
    // UpdateModes chooses 800 x 600 whenever the device has it, and UpdateOptions ticks Hardware
    // 3D for a hardware device; the controls show that one choice.
    UpdateModes();
    UpdateOptions();
    // The boxes are read only after UpdateOptions may have ticked hardware; a missing key gives 0
    // for dithering and 1 for filtering and sound.
    m_dithering = int(GetPrivateProfileInt("Render", "Dithering", 0, kSettingsFileName));
    m_bilinear = int(GetPrivateProfileInt("Render", "BilinearFiltering", 1, kSettingsFileName));
    m_sound = int(GetPrivateProfileInt("Render", "Sound", 1, kSettingsFileName));
    UpdateData(FALSE);
    return TRUE;
}

void CSettingsDlg::DeviceChanged()
{
    UpdateData(TRUE);
    m_caps.clear();
    // An index outside the devices, including -1 for no selection, leaves m_caps empty, so
    // UpdateOptions disables every option box.
    if (m_device < 0 || m_device >= m_services.devices->DirectDrawCount())
        return;
    DirectDrawFacts facts;
    // A device that fails to open likewise leaves no capabilities.
    if (m_services.devices->Open(m_device, facts) != DeviceOpening::Opened)
        return;
    const int n = int(facts.devices.size());
    if (n > 0) {
        for (const Direct3DFacts& device : facts.devices)
            m_caps.push_back(SettingsCapsOf(device));
        // Picks the last Direct3D device but at most the third: with two devices m_d3d is 1, with
        // five it is 2. With none, m_d3d keeps its old value, which the bounds check in
        // UpdateOptions treats as unknown.
        m_d3d = std::min(n - 1, 2);
    }
    UpdateOptions();
    UpdateData(FALSE);
}

void CSettingsDlg::UpdateOptions()
{
    UpdateData(TRUE);
    // An m_d3d outside m_caps counts as a device with no capabilities.
    const bool known = m_d3d >= 0 && m_d3d < int(m_caps.size());
    const int caps = known ? m_caps[std::size_t(m_d3d)] : 0;
    GetDlgItem(kBilinearBox)->EnableWindow((caps & kCapFiltering) != 0);
    GetDlgItem(kDitheringBox)->EnableWindow((caps & kCapDithering) != 0);
    const bool hardware = (caps & kCapHardware) != 0;
    GetDlgItem(kHardwareBox)->EnableWindow(hardware);
    // A hardware device forces the box on; a later uncheck holds only until the next
    // UpdateOptions.
    if (hardware)
        m_hardware = 1;
    UpdateData(FALSE);
}

void CSettingsDlg::UpdateModes()
{
    UpdateData(TRUE);
    // Sizes stay as they were when the index names no device or DirectDraw is absent; any other
    // failed opening clears both flags below and stops at the first mode.
    if (m_device < 0 || m_device >= m_services.devices->DirectDrawCount())
        return;
    DirectDrawFacts facts;
    const DeviceOpening opening = m_services.devices->Open(m_device, facts);
    if (opening == DeviceOpening::NoDirectDraw)
        return;
    // Both flags start false; if no mode passes, the fallback after the loop still offers 640 x
    // 480.
    m_has640 = false;
    m_has800 = false;
    const ScreenFacts screen = m_services.devices->Screen();
    for (const DisplayModeFacts& mode : facts.modes) {
        SettingsLog(facts.primary ? "\r\nTesting Video Memory for Primary Surface"
                                  : "\r\nTesting Video Memory for Secondary Surface");
        // No Direct3D object, or none of its devices chosen: the enumeration stops.
        if (opening != DeviceOpening::Opened || m_d3d < 0 || m_d3d >= int(facts.devices.size()))
            break;
        const Direct3DFacts& device = facts.devices[std::size_t(m_d3d)];
        const std::int64_t budget = TextureBudget(facts.primary && device.hardware, screen, facts.textureMemory);
        const std::int64_t needed = NeededVideoMemory(ZDepthOf(device.zBufferDepths), mode);
        SettingsLog("\r\nTexture Memory Available is %d (Hardware=%d) DD=%d D3D=%d, W=%d, H=%d, Bpp=%d", int(budget),
            device.hardware ? 1 : 0, m_device, m_d3d, mode.width, mode.height, mode.bpp);
        // Only hardware devices are held to the budget; for a software device every mode passes
        // whatever the numbers.
        if (device.hardware && budget < needed)
            continue;
        SettingsLog("\r\nVideo Mem Accepted mode");
        // Only 16-bit modes count, matching the DisplayBitDepth of 16 that WriteRender always
        // saves, so an 800 x 600 x 32 mode alone does not enable the large size.
        if (mode.bpp != 16)
            continue;
        if (mode.width == 640 && mode.height == 480)
            m_has640 = true;
        if (mode.width == 800 && mode.height == 600)
            m_has800 = true;
    }
    UpdateData(FALSE);
    GetDlgItem(kRes640)->EnableWindow(m_has640);
    GetDlgItem(kRes800)->EnableWindow(m_has800);
    // 800 x 600 is chosen whenever it is available, replacing any earlier choice.
    m_resolution = m_has800 ? 1 : 0;
    // With neither size available, 640 x 480 is enabled again as the fallback; m_resolution is
    // already 0.
    if (!m_has640 && !m_has800) {
        m_has640 = true;
        GetDlgItem(kRes640)->EnableWindow(TRUE);
    }
    UpdateData(FALSE);
}

// The two picture sizes stand in different groups of the template (800 x 600 before the group
// that 640 x 480 starts), so the buttons do not clear each other: the dialog keeps one chosen.
void CSettingsDlg::OnSmallPicture()
{
    m_resolution = 0;
    ExchangeResolution(false);
}

void CSettingsDlg::OnLargePicture()
{
    m_resolution = 1;
    ExchangeResolution(false);
}

void CSettingsDlg::OnDeviceSelected()
{
    DeviceChanged();
    UpdateModes();
}

// The tick counts only while the box is enabled, that is, while the chosen Direct3D device is
// hardware; a tick left on a disabled box is ignored.
bool CSettingsDlg::HardwareChosen() const
{
    CWnd* box = GetDlgItem(kHardwareBox);
    return box->IsWindowEnabled() && m_hardware != 0;
}

bool CSettingsDlg::ChoiceIsValid()
{
    UpdateData(TRUE);
    // The device is checked first, so with neither a device nor a size only the device is asked
    // for.
    if (m_device < 0) {
        MessageBox("Please select a DirectDraw Device Driver.", "DirectDraw Driver Selection", MB_OK | MB_ICONERROR);
        return false;
    }
    if (m_resolution < 0) {
        MessageBox("No Screen Resolution has been selected.", "Screen Resolution Selection", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool CSettingsDlg::WriteRender()
{
    const bool hardware = HardwareChosen();
    const bool bilinear = GetDlgItem(kBilinearBox)->IsWindowEnabled() && m_bilinear != 0;
    const std::string device = std::to_string(m_device);
    // Without hardware, Direct3D device 0 is written whatever m_d3d holds.
    const std::string d3d = hardware ? std::to_string(m_d3d) : "0";
    const bool wide = m_resolution == 1;
    bool written = true;
    SettingsWrite("DirectDrawDevice", device.c_str(), written);
    SettingsWrite("Direct3DDevice", d3d.c_str(), written);
    // Dithering is saved as the hardware choice, not from its own hidden box.
    SettingsWrite("Dithering", hardware ? "1" : "0", written);
    SettingsWrite("BilinearFiltering", bilinear ? "1" : "0", written);
    SettingsWrite("Sound", m_sound != 0 ? "1" : "0", written);
    // Any m_resolution other than 1 saves 640 x 480.
    SettingsWrite("DisplayWidth", wide ? "800" : "640", written);
    SettingsWrite("DisplayHeight", wide ? "600" : "480", written);
    SettingsWrite("DisplayBitDepth", "16", written);
    if (!written) {
        const std::string text = "The settings could not be saved into "
            + PathForPeople(CString(SettingsFilePath().c_str())).str() + ".\n\nCheck that it is a file you may change, then press OK again.";
        MessageBox(text.c_str(), "Quib 3D Pivmark", MB_OK | MB_ICONERROR);
    }
    return written;
}

void CSettingsDlg::OnOK()
{
    // A failed check or write keeps the dialog open with nothing more done; after a good write the
    // dialog closes even when the browser cannot be found.
    if (!ChoiceIsValid() || !WriteRender())
        return;
    StartSettingsBrowser();
    DestroyWindow();
}

void CSettingsDlg::StartSettingsBrowser()
{
    HKEY key = nullptr;
    char path[kInstallPathLimit + 1] {};
    // A missing key, a missing or non-string value, an empty string, or a value too long for the
    // buffer each count as not found.
    bool found = RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (found) {
        // One byte short of the buffer, so the zero-filled last byte ends the string even when the
        // stored value has no terminator.
        DWORD size = kInstallPathLimit;
        DWORD type = 0;
        found = RegQueryValueEx(key, "InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(path), &size)
                == ERROR_SUCCESS
            && type == REG_SZ && path[0] != '\0';
        RegCloseKey(key);
    }
    if (!found) {
        MessageBox("QUIB ZOLT cannot be found on this computer. Please install it again.", "QUIB ZOLT Not Installed",
            MB_OK | MB_ICONERROR);
        return;
    }
    std::string folder(path);
    // path[0] was checked to be non-empty, so back() has a character to read.
    if (folder.back() != '\\')
        folder += '\\';
    folder += kBrowserFolder;
    const std::string file = folder + kBrowserFile;
    // One argument, the folder: quoted for its spaces, the closing backslash doubled so that it
    // does not escape the quote.
    const std::string parameters = "\"" + folder + "\\\"";
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.hwnd = GetSafeHwnd();
    info.lpVerb = "open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    // Goes through the service, so tests can record the launch instead of starting a process.
    m_services.execute(&info);
}

void CSettingsDlg::OnLaunchOverview()
{
    if (!ChoiceIsValid() || !WriteRender())
        return;
    // Same check and save as OK, but the dialog closes without starting the browser.
    DestroyWindow();
}

void CSettingsDlg::OnCancel()
{
    DestroyWindow();
}

void CSettingsDlg::OnAuto()
{
    // One benchmark at a time.
    if (!m_idle)
        return;
    // Initialise comes before every start. Clearing m_idle makes OnIdleBenchmark poll the
    // benchmark, and m_automatic selects which questions follow the result.
    m_services.benchmark->Initialise();
    m_services.benchmark->StartAutomatic();
    m_idle = false;
    m_automatic = true;
    StepAsideForTest();
}

void CSettingsDlg::OnLook()
{
    if (!m_idle)
        return;
    UpdateData(TRUE);
    const bool bilinear = GetDlgItem(kBilinearBox)->IsWindowEnabled() && m_bilinear != 0;
    // The Direct3D device is 0 unless hardware is chosen, just as WriteRender saves it.
    const int d3d = HardwareChosen() ? m_d3d : 0;
    // Any value other than 0, including -1 with no button checked, tries 800 x 600.
    const bool small = m_resolution == 0;
    m_services.benchmark->Initialise();
    m_services.benchmark->StartOne(m_device, d3d, small ? 640 : 800, small ? 480 : 600, 16, bilinear);
    m_idle = false;
    m_automatic = false;
    StepAsideForTest();
}

// A test owns the whole screen: the dialog drawn over its picture would hide the scene, stand at
// the test's scale with its buttons off the screen, and take the keys meant to stop the test.
void CSettingsDlg::StepAsideForTest()
{
    ShowWindow(SW_HIDE);
}

void CSettingsDlg::ComeBackAfterTest()
{
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
}

void CSettingsDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // The test is what the program shows while it runs: restored, the dialog stood over it.
    if ((id & 0xFFF0) == SC_RESTORE && !m_idle && !IsWindowVisible())
        return;
    CDialog::OnSysCommand(id, lParam);
}

bool CSettingsDlg::OnIdleBenchmark()
{
    // Started on the first idle pass, after the dialog is up, and only once, because the flag is
    // cleared here.
    if (m_firstRun) {
        m_firstRun = false;
        OnAuto();
    }
    // True while a benchmark runs, false when none was started; only a benchmark that has just
    // gone idle reaches its result.
    if (m_idle || !m_services.benchmark->Idle())
        return !m_idle;
    if (m_services.hostAskedToEnd && m_services.hostAskedToEnd()) {
        // The host's request to end went to the test, which stopped: the program ends, as at any
        // other time, without a result nobody is there to read.
        m_services.benchmark->CleanUp();
        m_idle = true;
        DestroyWindow();
        return false;
    }
    ComeBackAfterTest();
    // The benchmark came to an end with the user there: the first run's settings have been offered.
    suite::ClearBrowserSettingsUnfinished();
    BenchmarkAnswer answer;
    if (!m_services.benchmark->GetConfiguration(answer)) {
        // Stopped by a key, or nothing could be measured: no message, but the benchmark goes.
        m_services.benchmark->CleanUp();
        m_idle = true;
        return false;
    }
    // Large enough for either message; snprintf cuts anything longer.
    char text[512];
    if (m_automatic)
        std::snprintf(text, sizeof text,
            "The mode which gives the best performance when compared\nto image quality has a Frame Rate of %.2f "
            "frames/second\n\nDo you wish QUIB ZOLT to use this setting?",
            answer.fps);
    else
        std::snprintf(text, sizeof text, "The average Frame Rate for the tested mode is %.2f frames/second.",
            answer.fps);
    if (m_automatic) {
        const bool garbled = MessageBox("Did you experience any garbled images? (You'd know it if you saw it!)",
                                 "Quib 3D Pivmark", MB_YESNO | MB_ICONQUESTION)
            == IDYES;
        // A garbled answer forces 640 x 480 and, if the result is accepted, keeps the 800 x 600
        // button disabled.
        if (garbled) {
            answer.width = 640;
            answer.height = 480;
        }
        if (MessageBox(text, "Mode Information", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
            // The device goes into the list before DeviceChanged reads it back, and UpdateModes
            // then recomputes the sizes. m_d3d is set only after both calls, because DeviceChanged
            // chooses its own.
            m_device = answer.dd;
            UpdateData(FALSE);
            DeviceChanged();
            UpdateModes();
            GetDlgItem(kRes800)->EnableWindow(!garbled);
            m_d3d = answer.d3d;
            UpdateOptions();
            // Any width other than 640 is taken as 800 x 600.
            m_resolution = answer.width != 640 ? 1 : 0;
            m_bilinear = answer.bilinear ? 1 : 0;
            // Hardware is ticked only when the answer names Direct3D device 1.
            m_hardware = answer.d3d == 1 ? 1 : 0;
            UpdateData(FALSE);
        }
    } else {
        MessageBox(text, "Mode Information", MB_OK | MB_ICONINFORMATION);
    }
    // Cleanup and the return to idle follow every shown result, whether or not it was accepted.
    m_services.benchmark->CleanUp();
    m_idle = true;
    return false;
}

BOOL CSettingsDlg::OnEraseBkgnd(CDC* dc)
{
    // Falls back to the default erase when the background bitmap cannot be painted.
    if (!suite::PaintDialogBackground(dc->GetSafeHdc(), kBackgroundBitmap))
        return CDialog::OnEraseBkgnd(dc);
    return TRUE;
}
