#pragma once

// The main object on a headless screen for the shell's tests: a small machine (C: with the
// suite's folders, D: with a few files), its database, the fake places of the building, and a
// host that records launches and answers key state and free disk space from fields. Pass()
// moves the fake clock by one loop interval and ticks.

#include "PanelFixture.h"

#include "zolt/shell/Main.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/LibraryServices.h"

#include "fslib/host/HostServices.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zolt::test {

using zolt::testing::FakePlaceFactory;

class FakeMainHost : public zoltMainHost {
public:
    struct Launch {
        std::string file;
        std::string folder;
        friend bool operator==(const Launch&, const Launch&) = default;
    };
    suite::LaunchResult LaunchFile(const CString& file, const CString& folder, const CString&, bool) override
    {
        launches.push_back({ file.c_str(), folder.c_str() });
        return { launchOutcome };
    }
    void RunBackDialog(HWND) override { ++backDialogs; }
    bool FreeDiskBytes(std::uint64_t& bytes) override
    {
        ++diskAsked;
        bytes = freeBytes;
        return true;
    }
    bool KeyDown(int key) override { return keys.contains(key); }
    // A key in `taps` went down and up since the last pass: answered once.
    bool KeyPressed(int key) override { return keys.contains(key) || taps.erase(key) != 0; }
    void PostClose(HWND) override { ++closes; }

    std::vector<Launch> launches;
    suite::LaunchOutcome launchOutcome = suite::LaunchOutcome::Started;
    int backDialogs = 0;
    int diskAsked = 0;
    std::uint64_t freeBytes = 1ull << 40;
    std::set<int> keys;
    std::set<int> taps;
    int closes = 0;
};

// A control that counts what the loop does with it and answers input from fields.
class CountingControl : public zoltControl {
public:
    void Tick() override
    {
        ++ticks;
        if (onTick)
            onTick(*this);
    }
    void Draw(rtzyDirectDrawSurface4*, int, int) override { ++draws; }
    bool OnLButtonDown(int, int, int, int, int) override
    {
        ++clicks;
        return takesClicks;
    }
    bool LButtonDown(int x, int y, int, int) override
    {
        ++held;
        heldAt.push_back({ x, y });
        return takesClicks;
    }
    bool OnLButtonDblClk(int, int, int, int, int) override
    {
        ++doubleClicks;
        return takesClicks;
    }
    bool HitTest(int, int, int, int) override { return takesClicks; }

    int ticks = 0;
    int draws = 0;
    int clicks = 0;
    int held = 0;
    std::vector<POINT> heldAt;
    int doubleClicks = 0;
    bool takesClicks = false;
    std::function<void(CountingControl&)> onTick;
};

class MainTest : public PanelTest {
protected:
    MainTest();
    ~MainTest() override;

    // A main object whose world is built from the fake places (no device chain, no artwork).
    zoltMain& Main();
    // The fake clock moves by one interval, then one Tick.
    void Pass(DWORD milliseconds = zoltMain::kTickInterval);
    // The key of an element of the database by its path ("D:\\docs\\letter.txt").
    LONG KeyOf(const char* path);
    // What the debug log holds so far.
    std::string LogText() const;
    // The device chain of a 640x480 16-bit screen in the main object, with its scene frame, the
    // user at (0, 0, -5) looking along z and a full-screen viewport.
    bool BuildView();
    // A box prop of the kind and pick code under the scene frame at the origin (owned by the test).
    zoltProp* AddBox(int kind, int pickCode, CObject* owner);
    // Takes the boxes out of the scene frame and deletes them.
    void RemoveBoxes();
    // A mascot pointer that is not initialised, so its hot spot is where it is put.
    void PlacePointer(int x, int y);

    std::vector<std::unique_ptr<zoltProp>> m_boxes;

    std::filesystem::path m_machine;
    FakePlaceFactory m_places;
    FakeMainHost m_host;
    std::unique_ptr<zoltMain> m_main;
    zoltLibraryHost m_libraryHost;
    std::unique_ptr<fslib::ScopedLibraryHost> m_installed;
    std::filesystem::path m_previousFolder;
};

}
