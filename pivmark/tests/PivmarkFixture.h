#pragma once

// The benchmark under test: the headless display and window system, a clock the test moves, the
// logs in a temporary folder that is also the current folder, and fake devices and scenes.

#include "pivmark/BenchmarkScene.h"
#include "pivmark/DeviceFacts.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace display {
class HeadlessBackend;
}

// Devices that answer from tables; an Open call can be made to fail by its number (from 1).
class FakeDevices final : public BenchmarkDevices {
public:
    std::vector<DirectDrawFacts> directDraws;
    ScreenFacts screen { 16, 640, 480 };
    int failingOpen { 0 };
    DeviceOpening failure { DeviceOpening::NoDirectDraw };
    int opens { 0 };

    int DirectDrawCount() override { return int(directDraws.size()); }
    DeviceOpening Open(int dd, DirectDrawFacts& facts) override
    {
        if (++opens == failingOpen)
            return failure;
        facts = directDraws.at(std::size_t(dd));
        return DeviceOpening::Opened;
    }
    ScreenFacts Screen() override { return screen; }
};

// A scene that draws nothing and writes down what it is asked.
class FakeScene final : public BenchmarkScene {
public:
    std::vector<std::string>* calls;
    std::vector<TestSettings>* setUps;
    std::vector<double>* turnSteps;
    std::vector<FrameOverlays>* overlays;
    int failingSetUp { 0 }; // the set-up that fails, from 1
    int setUpCount { 0 };

    bool SetUp(HWND, const TestSettings& settings) override
    {
        calls->push_back("SetUp");
        setUps->push_back(settings);
        return ++setUpCount != failingSetUp;
    }
    void RenderFrame(double turnStep, const FrameOverlays& frame) override
    {
        turnSteps->push_back(turnStep);
        overlays->push_back(frame);
    }
    void RestoreDisplay() override { calls->push_back("RestoreDisplay"); }
    void ReleaseAll() override { calls->push_back("ReleaseAll"); }
};

class PivmarkTest : public ::testing::Test {
protected:
    PivmarkTest();
    ~PivmarkTest() override;

    // The log's text so far.
    std::string LogText() const;
    // Runs the messages that wait.
    void Pump();

    testkit::TempFolder m_folder { "pivmark" };
    std::filesystem::path m_previousFolder;
    display::HeadlessBackend* m_headless { nullptr };
    DWORD m_now { 100000 };
};

// A device with a software and/or a hardware Direct3D device offering the given modes.
DirectDrawFacts MakeDirectDraw(bool primary, DWORD textureMemory, std::vector<Direct3DFacts> devices,
    std::vector<DisplayModeFacts> modes);
Direct3DFacts SoftwareDevice(bool filtering = true);
Direct3DFacts HardwareDevice(bool filtering = true, DWORD depths = 0x400);
