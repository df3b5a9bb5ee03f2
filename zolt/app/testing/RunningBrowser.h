#pragma once

// The 3D browser running headless as the program runs it: the suite staged on a temporary drive C:
// (the generated artwork in the program's folder, "zolt.ini" with the defaults `make run` stages),
// a drive table of the test's drives as the building's floors, the main object over the building's
// places, the millisecond clock in the caller's hands, and a host that records what would be
// opened instead of opening it. Driven as a user drives it: held keys, mouse clicks and double
// clicks at screen points, one main-loop pass at a time; the last frame shown can be written as PNG.

#include "zolt/shell/Main.h"

#include "platform/display/Forward.h"
#include "platform/win32/Types.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class rtzyDirectX;
class rtzyPropElement;
class zoltBuildingPlaces;
class zoltProp;

namespace zolt::apptest {

// A drive of the table: its letter, label and the files it holds (relative paths with '/'; a
// path ending in '/' is an empty folder).
struct TestDrive {
    char letter = 'D';
    std::string label;
    std::vector<std::string> files;
};

// What the program would have opened.
struct Launch {
    std::string file;
    std::string folder;
};

class RecordingHost final : public zoltMainHost {
public:
    suite::LaunchResult LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool close) override;
    bool FreeDiskBytes(std::uint64_t& bytes) override;
    bool KeyDown(int virtualKey) override;
    bool KeyPressed(int virtualKey) override;
    void PostClose(HWND window) override;

    // Keys read from the display's keyboard, as the program reads them, instead of `held`.
    bool keyboard = false;
    std::set<int> held;
    std::vector<Launch> launches;
    // Requests to close the main window.
    int closeRequests = 0;
};

// Whether a picked thing is what is looked for: an element of a model, or a prop (one is null).
using PickTest = std::function<bool(rtzyPropElement* element, zoltProp* prop)>;

struct ScreenPoint {
    int x = -1;
    int y = -1;
    bool Found() const { return x >= 0; }
};

class RunningBrowser {
public:
    // Stages the suite with the drives (C: is made as the suite's drive) and starts the main
    // object; Started() tells whether it did. `beforeStart` runs once the suite and the drives are
    // in place (and the drive table set), before the program starts: another program's work the
    // browser is to find, as the preview generator's store.
    explicit RunningBrowser(std::vector<TestDrive> drives, const std::string& settingsSuffix = {},
        const std::function<void()>& beforeStart = {});
    ~RunningBrowser();
    RunningBrowser(const RunningBrowser&) = delete;
    RunningBrowser& operator=(const RunningBrowser&) = delete;

    bool Started() const { return m_started; }
    zoltMain& Main() { return *m_main; }
    RecordingHost& Host() { return m_host; }
    const std::filesystem::path& Folder() const { return m_folder; }
    // The host folder of a drive's root.
    std::filesystem::path DriveRoot(char letter) const;

    // One pass of the main loop (the clock moves on by its interval), or several.
    void Pass(int passes = 1);
    // The clock's time now, without moving it.
    DWORD Now() const { return m_now.load(); }
    // From now on each reading of the clock moves it on by `step` (0: only passes move it), so a
    // wait the program bounds by the clock ends, and its length shows.
    void MoveClockOnRead(DWORD step) { m_stepOnRead = step; }
    // Passes until the condition holds, at most `limit`; whether it held.
    bool PassUntil(const std::function<bool()>& condition, int limit);

    // The user's feet and the horizontal direction it faces.
    D3DVECTOR Position() const;
    D3DVECTOR Facing() const;

    // Turns (left and right keys held) until the point is ahead within `degrees`.
    bool TurnTowards(float x, float z, float degrees = 4.0f, int limit = 400);
    // Walks with the arrow keys, steering towards the point, until the feet are within `reach` of
    // it (in the horizontal plane); false when it is not reached within `limit` passes.
    bool WalkTo(float x, float z, float reach = 0.4f, int limit = 1500);
    // The keys of one pass of that walk (held until changed); false when already within reach.
    bool SteerTowards(float x, float z, float reach = 0.4f);

    // The screen point nearest the middle of where the test's thing shows in the last frame's
    // view (checked every `step` pixels), as a user finds it by eye.
    ScreenPoint Find(const PickTest& wanted, int step = 8) const;
    // Whether the program's pick at the screen point is the test's thing.
    bool PicksAt(ScreenPoint at, const PickTest& wanted) const;
    // The middle of the button of the open dialog (the last one opened) that answers with `data`
    // (CMDDATA_YES, ...); not found when no dialog shows one.
    ScreenPoint DialogButton(int data) const;
    // Keys pressed together and let go (down in order, then up in the same order, as a quick
    // typist or xdotool does) on the display's keyboard, and the input handled as the program's
    // loop handles it between two passes; no pass runs meanwhile. The host reads the keyboard from
    // then on.
    void Tap(std::initializer_list<UINT> keys);
    // The keys' presses alone, or their releases alone, handled the same way.
    void Press(std::initializer_list<UINT> keys);
    void Release(std::initializer_list<UINT> keys);

    // The mouse moved so that the pointer's click point is on the screen point, and clicked there
    // (down and up), or double-clicked (down, up, double click, up); a pass follows.
    void Click(ScreenPoint at);
    void DoubleClick(ScreenPoint at);

    // The last frame shown, written as PNG.
    bool WriteFrame(const std::filesystem::path& png) const;
    // Pixels of the rectangle of the last frame that are not black.
    int LitPixels(int left, int top, int right, int bottom) const;
    // The colour of a pixel of the last frame (0 outside it).
    std::uint32_t PixelAt(int x, int y) const;

private:
    void PointAt(ScreenPoint at);
    // The thread's messages handled, as the program's loop handles them between two passes.
    void HandleInput();

    std::filesystem::path m_folder;
    display::HeadlessBackend* m_screen = nullptr;
    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<zoltBuildingPlaces> m_places;
    RecordingHost m_host;
    std::unique_ptr<zoltMain> m_main;
    std::atomic<DWORD> m_now { 100000 };
    std::atomic<DWORD> m_stepOnRead { 0 };
    bool m_started = false;
};

// The settings the suite is staged with (the defaults `make run` writes), read from the source tree.
std::string StagedSettings();

// Where pictures of a run are kept: TARVIK_KEEP_PICTURES, else the given folder.
std::filesystem::path PictureFolder(const std::filesystem::path& otherwise);

} // namespace zolt::apptest
