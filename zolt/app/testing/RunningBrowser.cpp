/*
 * Runs the browser's main object inside a test. It stages a temporary drive tree with the settings
 * file and artwork, installs a headless screen, silent sound and a clock the test controls, then
 * builds and starts the main object. Tests then step it tick by tick and drive it with held keys,
 * real key events and mouse calls. They locate things by picking points on the viewport and read
 * back pixels of the last drawn frame. RecordingHost stands in for the host: it records launches
 * and close requests, and answers key queries from its `held` set until a keyboard call switches
 * it to the screen's own key state.
 */
#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/app/BuildingPlaces.h"
#include "zolt/app/FilmChildren.h"
#include "zolt/app/PanelMaps.h"
#include "zolt/app/ProgramResources.h"

#include "zolt/building/MapResources.h"

#include "zolt/common/DebugLog.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/world/SpriteButton.h"

#include "suite/layout/BrowserSettings.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/User.h"
#include "zolt/world/WorldResources.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyViewport.h"

#include "platform/d3drm/RMObject.h"
#include "platform/display/Display.h"
#include "platform/display/Events.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/display/VirtualKeys.h"
#include "platform/dsound/DSound.h"
#include "platform/ui/Messages.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zolt::apptest {

namespace fs = std::filesystem;

namespace {

// Radians per degree (pi / 180), used to turn the atan2 result into degrees.
constexpr float kDegree = 0.01745329252f;

// Calls Release on the held pointer when it leaves scope. Copying is deleted so that one pointer
// is never released twice.
template<class T>
struct Held {
    T* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
};

// The prop of the innermost frame of the nearest hit, as the main object finds it.
zoltProp* PropAt(rtzyViewport& viewport, int x, int y)
{
    Held<IDirect3DRMPickedArray> picked;
    // A failed pick, a null array and an empty array all mean no prop.
    if (!viewport.rtzyDirect3DRMViewport::Pick(x, y, &picked.p) || picked.p == nullptr || picked.p->GetSize() == 0)
        return nullptr;
    Held<IDirect3DRMVisual> visual;
    Held<IDirect3DRMFrameArray> frames;
    D3DRMPICKDESC desc {};
    if (picked.p->GetPick(0, &visual.p, &frames.p, &desc) != D3DRM_OK || frames.p == nullptr
        || frames.p->GetSize() == 0)
        return nullptr;
    Held<IDirect3DRMFrame3> frame;
    if (frames.p->GetElement(frames.p->GetSize() - 1, &frame.p) != D3DRM_OK || frame.p == nullptr)
        return nullptr;
    return rtzyDirect3DRMObject::WrapperOf<zoltProp>(frame.p);
}

// Creates missing parent folders first; this form of create_directories throws on failure. The
// result reports whether the stream is still good after the write.
bool WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

// Records only the file and the folder, ignores the other arguments, and always reports the launch
// as started.
suite::LaunchResult RecordingHost::LaunchFile(const CString& file, const CString& folder, const CString&, bool)
{
    launches.push_back({ std::string(file.c_str()), std::string(folder.c_str()) });
    return { suite::LaunchOutcome::Started };
}

bool RecordingHost::FreeDiskBytes(std::uint64_t& bytes)
{
    // 2^40 bytes (1 TiB), so any free-space check in the code under test passes.
    bytes = 1ull << 40;
    return true;
}

bool RecordingHost::KeyDown(int virtualKey)
{
    // With `keyboard` false, a key counts as down and as pressed exactly while it is in `held`.
    // Walking and turning use that. Tap, Press and Release set `keyboard`, which switches to the
    // real key state.
    return keyboard ? zoltMainHost::KeyDown(virtualKey) : held.contains(virtualKey);
}

bool RecordingHost::KeyPressed(int virtualKey)
{
    return keyboard ? zoltMainHost::KeyPressed(virtualKey) : held.contains(virtualKey);
}

void RecordingHost::PostClose(HWND)
{
    // Only counts the request, so the test can check that a close was asked for while the browser
    // keeps running.
    ++closeRequests;
}

std::string StagedSettings()
{
    // What the settings program writes at a first start, so the tests start from the same file.
    return std::string(suite::BrowserSettingsTemplate()) + "\n";
}

fs::path PictureFolder(const fs::path& otherwise)
{
    // A non-empty TARVIK_KEEP_PICTURES chooses the folder instead of `otherwise`. A failure to
    // create the folder is ignored here.
    const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
    const fs::path folder = fs::absolute(keep != nullptr && *keep != 0 ? fs::path(keep) : otherwise);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

RunningBrowser::RunningBrowser(std::vector<TestDrive> drives, const std::string& settingsSuffix,
    const std::function<void()>& beforeStart)
{
    // The process id keeps test processes that run at once apart. remove_all clears whatever an
    // earlier run of the same id left.
    m_folder = fs::temp_directory_path() / ("zolt_running_" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    win32::MakeSuiteDriveLayout((m_folder / "C").string());
    WriteText(m_folder / "C" / "Windows" / "zolt.ini", StagedSettings() + settingsSuffix);
    const fs::path program = m_folder / "C" / "Program Files" / "Tarvik" / "Zolt";
    // The generated artwork beside the program, as `make run` stages it (linked: it is only read).
    for (const auto& entry : fs::directory_iterator(ZOLT_ARTWORK_DIR)) {
        const fs::path link = program / entry.path().filename();
        if (!fs::exists(link))
            fs::create_symlink(entry.path(), link);
    }
    // Drive C is always first, with serial 1. Each test drive uses its letter's code as its
    // serial.
    std::vector<win32::DriveInfo> table { { 'C', (m_folder / "C").string(), DRIVE_FIXED, "HARD DISK", 1 } };
    for (const TestDrive& drive : drives) {
        const fs::path root = m_folder / std::string(1, drive.letter);
        fs::create_directories(root);
        for (const std::string& file : drive.files) {
            // A name ending in '/' becomes a folder. Any other name becomes a file holding one
            // line that names it.
            if (file.ends_with('/'))
                fs::create_directories(root / file);
            else
                WriteText(root / file, "The file " + file + ".\n");
        }
        table.push_back({ drive.letter, root.string(), DRIVE_FIXED, drive.label, DWORD(drive.letter) });
    }
    win32::SetDriveTable(table);
    if (beforeStart) {
        beforeStart();
        // The table is set again after the hook, so whatever the hook did to the drive table is
        // replaced.
        win32::SetDriveTable(table);
    }
    ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
    zolt::DebugLogFile::Process().SetFolder(m_folder.string());
    rtzyLog::Library().SetFolder(m_folder.string());
    auto screen = std::make_unique<display::HeadlessBackend>();
    m_screen = screen.get();
    display::Install(std::move(screen));
    dsound::SetOutput(dsound::Output::Null);
    // Every read of the clock moves `m_now` on by `m_stepOnRead`, so time passes even between
    // ticks.
    SetTimeSource([this] { return m_now += m_stepOnRead; });

    m_library = std::make_unique<rtzyDirectX>();
    zoltAddProgramResources(program.string());
    TheResourcer().ReadSettings();
    // Returns leave `m_started` false, and the constructor does not throw. Tests check that flag
    // before driving the browser.
    if (!TheDatabaseManager().Init())
        return;
    m_places = std::make_unique<zoltBuildingPlaces>();
    m_main = std::make_unique<zoltMain>(*m_places, m_host);
    m_main->library = m_library.get();
    // The panel's map, film strip and clip camera, as the program hands them over.
    zoltInstallMapControl(m_main->panelChildren);
    AddFilmChildren(m_main->panelChildren, [this] { return m_main->pointer.get(); });
    // A fixed non-null handle value stands for the window, since the headless screen has no real
    // one.
    if (m_main->Start(reinterpret_cast<HWND>(std::uintptr_t(0x1000))) != kStartOk)
        return;
    m_started = true;
}

RunningBrowser::~RunningBrowser()
{
    // The main object is closed and freed before the places it refers to. Sound and database are
    // closed before the 3D library goes. Any value of ZOLT_RUNNING_KEEP keeps the folder.
    if (m_main)
        m_main->Close();
    m_main.reset();
    m_places.reset();
    TheSoundManager().Close();
    TheDatabaseManager().Close();
    m_library.reset();
    SetTimeSource(nullptr);
    dsound::SetOutput(dsound::Output::Automatic);
    std::error_code ignored;
    if (!std::getenv("ZOLT_RUNNING_KEEP"))
        fs::remove_all(m_folder, ignored);
}

fs::path RunningBrowser::DriveRoot(char letter) const
{
    return m_folder / std::string(1, letter);
}

void RunningBrowser::Pass(int passes)
{
    for (int i = 0; i < passes; ++i) {
        // Each pass moves the clock one tick interval before the tick. Clock reads inside the tick
        // add `m_stepOnRead` on top.
        m_now += zoltMain::kTickInterval;
        m_main->Tick();
    }
}

bool RunningBrowser::PassUntil(const std::function<bool()>& condition, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        Pass();
    }
    // The condition is checked before each pass and once after the last, so at most `limit` passes
    // run. The result is true as soon as it holds.
    return condition();
}

D3DVECTOR RunningBrowser::Position() const
{
    D3DVECTOR at {};
    if (m_main->user)
        m_main->user->GetPosition(&at);
    return at;
}

D3DVECTOR RunningBrowser::Facing() const
{
    D3DVECTOR direction { 0, 0, 1 };
    D3DVECTOR up { 0, 1, 0 };
    if (m_main->user)
        m_main->user->GetOrientation(&direction, &up);
    // The facing is flattened onto the ground plane and made unit length. When there is no user it
    // stays +z. A straight up or down direction gives length 0 and leaves x and z as they are.
    const float length = std::hypot(direction.x, direction.z);
    if (length > 0) {
        direction.x /= length;
        direction.z /= length;
    }
    direction.y = 0;
    return direction;
}

namespace {

// The turn from the facing to the point, in degrees; positive: the point lies to the right.
float BearingTo(const D3DVECTOR& at, const D3DVECTOR& facing, float x, float z)
{
    const float dx = x - at.x;
    const float dz = z - at.z;
    // Left-handed, y up: turning right takes +z towards +x.
    const float cross = facing.z * dx - facing.x * dz;
    const float dot = facing.x * dx + facing.z * dz;
    return std::atan2(cross, dot) / kDegree;
}

} // namespace

bool RunningBrowser::TurnTowards(float x, float z, float degrees, int limit)
{
    for (int i = 0; i < limit; ++i) {
        const float bearing = BearingTo(Position(), Facing(), x, z);
        // Keys are cleared on every loop, so a turn key is held for exactly one pass. Success also
        // returns with no keys held.
        m_host.held.clear();
        if (std::fabs(bearing) <= degrees)
            return true;
        m_host.held.insert(bearing > 0 ? int(VK_RIGHT) : int(VK_LEFT));
        Pass();
    }
    m_host.held.clear();
    return false;
}

bool RunningBrowser::SteerTowards(float x, float z, float reach)
{
    const D3DVECTOR at = Position();
    m_host.held.clear();
    if (std::hypot(x - at.x, z - at.z) <= reach)
        return false;
    const float bearing = BearingTo(at, Facing(), x, z);
    // Turn on the spot when the point is well off the way ahead, else walk and correct.
    if (std::fabs(bearing) > 3.0f)
        m_host.held.insert(bearing > 0 ? int(VK_RIGHT) : int(VK_LEFT));
    if (std::fabs(bearing) < 30.0f)
        m_host.held.insert(int(VK_UP));
    return true;
}

bool RunningBrowser::WalkTo(float x, float z, float reach, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (!SteerTowards(x, z, reach))
            return true;
        Pass();
    }
    m_host.held.clear();
    return false;
}

bool RunningBrowser::PicksAt(ScreenPoint at, const PickTest& wanted) const
{
    rtzyViewport* viewport = m_main->devices.viewport.get();
    if (viewport == nullptr)
        return false;
    rtzyPropElement* element = viewport->Pick(unsigned(at.x), unsigned(at.y));
    // Elements are picked first; the prop is picked only when no element is hit. So `wanted`
    // always gets exactly one non-null argument.
    zoltProp* prop = element != nullptr ? nullptr : PropAt(*viewport, at.x, at.y);
    return (element != nullptr || prop != nullptr) && wanted(element, prop);
}

ScreenPoint RunningBrowser::Find(const PickTest& wanted, int step) const
{
    rtzyViewport* viewport = m_main->devices.viewport.get();
    if (viewport == nullptr)
        return {};
    std::vector<ScreenPoint> hits;
    long sumX = 0;
    long sumY = 0;
    // The viewport is centred on a 640 by 480 screen. For example, a 320-wide viewport starts at x
    // 160. The grid begins half a step in from the edge.
    const int left = (640 - m_main->view.viewportWidth) / 2;
    const int top = (480 - m_main->view.viewportHeight) / 2;
    for (int y = top + step / 2; y < top + m_main->view.viewportHeight; y += step)
        for (int x = left + step / 2; x < left + m_main->view.viewportWidth; x += step) {
            rtzyPropElement* element = viewport->Pick(unsigned(x), unsigned(y));
            zoltProp* prop = element != nullptr ? nullptr : PropAt(*viewport, x, y);
            if ((element != nullptr || prop != nullptr) && wanted(element, prop)) {
                hits.push_back({ x, y });
                sumX += x;
                sumY += y;
            }
        }
    if (hits.empty())
        return {};
    // The hit nearest the centre of all hits is returned rather than the centre itself, so the
    // point is always one that picked the target, even when the hits form a ring or an L. No hits
    // give a default point.
    const float cx = float(sumX) / float(hits.size());
    const float cy = float(sumY) / float(hits.size());
    ScreenPoint best = hits.front();
    float nearest = 1e30f;
    for (const ScreenPoint& hit : hits) {
        const float d = (float(hit.x) - cx) * (float(hit.x) - cx) + (float(hit.y) - cy) * (float(hit.y) - cy);
        if (d < nearest) {
            nearest = d;
            best = hit;
        }
    }
    return best;
}

ScreenPoint RunningBrowser::DialogButton(int data) const
{
    const zoltDialog* dialog = nullptr;
    // Every control is walked, so the last dialog in the list is the one used.
    for (POSITION position = m_main->controls.GetHeadPosition(); position;)
        if (auto* shown = dynamic_cast<zoltDialog*>(m_main->controls.GetNext(position)))
            dialog = shown;
    if (dialog == nullptr)
        return {};
    for (POSITION position = dialog->Children().GetHeadPosition(); position;) {
        auto* button = dynamic_cast<zoltSpriteButton*>(dialog->Children().GetNext(position));
        if (button == nullptr || button->data != data)
            continue;
        // The button's picture: where it takes a click.
        long sumX = 0;
        long sumY = 0;
        long count = 0;
        // Scans every pixel of the dialog and averages those the button's picture takes. The first
        // button with the wanted data and at least one such pixel gives the point. Otherwise a
        // default point is returned.
        for (int y = dialog->Y(); y < dialog->Y() + dialog->Height(); ++y)
            for (int x = dialog->X(); x < dialog->X() + dialog->Width(); ++x)
                if (button->HitTest(x, y, dialog->X(), dialog->Y())) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        if (count > 0)
            return { int(sumX / count), int(sumY / count) };
    }
    return {};
}

void RunningBrowser::Tap(std::initializer_list<UINT> keys)
{
    // Sets `keyboard` for good, so from now on the host answers from the screen's key state and no
    // longer from `held`.
    m_host.keyboard = true;
    for (const UINT key : keys)
        m_screen->KeyDown(key);
    // No messages are handled between the downs and the ups. Release handles both at once, so the
    // main object sees the whole tap in one go.
    Release(keys);
}

void RunningBrowser::Press(std::initializer_list<UINT> keys)
{
    m_host.keyboard = true;
    for (const UINT key : keys)
        m_screen->KeyDown(key);
    HandleInput();
}

void RunningBrowser::Release(std::initializer_list<UINT> keys)
{
    m_host.keyboard = true;
    for (const UINT key : keys)
        m_screen->KeyUp(key);
    HandleInput();
}

void RunningBrowser::HandleInput()
{
    MSG msg;
    // Pumps every message waiting, so key events reach the main object before the caller goes on.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void RunningBrowser::PointAt(ScreenPoint at)
{
    m_main->OnMouseMove(0, at.x, at.y);
    if (m_main->pointer) {
        // The pointer's click point lies off the mouse position by the picture's own offset.
        const POINT hot = m_main->pointer->GetHotSpot();
        // Example: with the mouse at (100,100) and the hot spot at (104,102), the second move goes
        // to (96,98). This puts the click point on (100,100) as long as the offset stays the same.
        m_main->OnMouseMove(0, at.x - (hot.x - at.x), at.y - (hot.y - at.y));
    }
}

void RunningBrowser::Click(ScreenPoint at)
{
    PointAt(at);
    m_main->OnLButtonDown(display::MK_LBUTTON, at.x, at.y);
    m_main->OnLButtonUp(0, at.x, at.y);
    // One pass lets the main object act on the click before the test looks at the result.
    Pass();
}

void RunningBrowser::DoubleClick(ScreenPoint at)
{
    PointAt(at);
    m_main->OnLButtonDown(display::MK_LBUTTON, at.x, at.y);
    m_main->OnLButtonUp(0, at.x, at.y);
    // Down, up, double-click, up: the order Windows gives a double click, which the main object
    // expects.
    m_main->OnLButtonDblClk(display::MK_LBUTTON, at.x, at.y);
    m_main->OnLButtonUp(0, at.x, at.y);
    Pass();
}

bool RunningBrowser::WriteFrame(const fs::path& png) const
{
    const display::Display& screen = display::Get();
    // There is no frame before the first one is drawn, so nothing is written.
    if (screen.LastFrame().empty())
        return false;
    return display::WritePng(png.string(), screen.LastFrame().data(), screen.LastFrameWidth(), screen.LastFrameHeight());
}

int RunningBrowser::LitPixels(int left, int top, int right, int bottom) const
{
    const display::Display& screen = display::Get();
    const int width = screen.LastFrameWidth();
    int lit = 0;
    for (int y = top; y < bottom && y < screen.LastFrameHeight(); ++y)
        for (int x = left; x < right && x < width; ++x)
            lit += screen.LastFrame()[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0 ? 1 : 0;
    return lit;
}

std::uint32_t RunningBrowser::PixelAt(int x, int y) const
{
    const display::Display& screen = display::Get();
    // A point outside the frame reads as 0, the same as an unlit pixel.
    if (x < 0 || y < 0 || x >= screen.LastFrameWidth() || y >= screen.LastFrameHeight())
        return 0;
    return screen.LastFrame()[std::size_t(y) * std::size_t(screen.LastFrameWidth()) + std::size_t(x)];
}

} // namespace zolt::apptest
