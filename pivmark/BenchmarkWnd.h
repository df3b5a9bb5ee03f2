#pragma once

// The benchmark's window object: it finds the candidate configurations and builds the test list
// when made, runs the tests one frame per idle call (a two-second warm-up, then one full turn of
// the camera per test in an automatic run, or one test until a key in single mode) and answers
// with the chosen configuration.

#include "pivmark/BenchmarkConfig.h"
#include "pivmark/BenchmarkScene.h"
#include "pivmark/DeviceFacts.h"
#include "pivmark/FrameRateSampler.h"

#include "platform/ui/afx/AfxWin.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The highest frame rate a test is given: a faster device is told this.
inline constexpr double kBenchmarkFpsCap = 40.0;

class CBenchmarkWnd : public CWnd {
public:
    static constexpr const char* kTitle = "QUIB 3D Pivmark";
    static constexpr UINT kIconId = 128;

    // Builds the test list from the devices.
    CBenchmarkWnd(std::unique_ptr<BenchmarkDevices> devices, std::unique_ptr<BenchmarkScene> scene);
    ~CBenchmarkWnd() override;

    // The small pop-up the display modes belong to; false when it cannot be made.
    bool CreateBenchmarkWindow();

    // Every test in turn. False when there is none or the first cannot be set up.
    bool StartAll();
    // One configuration until a key is pressed. False with no tests or when it cannot be set up.
    bool StartMode(int dd, int d3d, int width, int height, int bpp, bool bilinear);
    // One frame of the running test; true once no test runs any more.
    bool IdleStep();
    // Ends the running test at the next idle step as a key does (a single test keeps its rate).
    void StopTest() { m_stoppedByKey = true; }
    // The chosen test of an automatic run, or the test of a single run; nothing after a key ended
    // an automatic run, or after a test could not be set up.
    std::optional<BenchmarkConfig> GetResult() const;

    const std::vector<BenchmarkConfig>& Candidates() const { return m_candidates; }
    const std::vector<BenchmarkConfig>& Tests() const { return m_tests; }
    const BenchmarkConfig& CurrentTest() const { return m_current; }
    double TurnAngle() const { return m_turnAngle; }
    int FrameCount() const { return m_frameCount; }
    const FrameRateSampler& Sampler() const { return m_sampler; }
    bool IsDone() const { return m_done; }

private:
    // Closing the window (Alt+F4, or the system ending the program) stops a running test as a key
    // does; the display is given back by the next idle step.
    void OnClose();

    bool SetUpCurrent();
    bool BeginCurrentTest();
    void StartTiming();
    double AverageFps() const;
    void RenderFrame();
    // Restores the display, lets the test go and closes the window.
    void EndRun();

    std::unique_ptr<BenchmarkDevices> m_devices;
    std::unique_ptr<BenchmarkScene> m_scene;
    FrameRateSampler m_sampler;
    std::vector<BenchmarkConfig> m_candidates;
    std::vector<BenchmarkConfig> m_tests;
    DWORD m_timingStart { 0 };
    int m_frameCount { 0 };
    bool m_autoMode { false };
    bool m_stoppedByKey { false };
    bool m_setUpFailed { false };
    double m_turnAngle { 0.0 };
    std::size_t m_position { 0 };
    bool m_done { true };
    DWORD m_testStart { 0 };
    BenchmarkConfig m_current {};
    // In single mode, a configuration the test list does not hold is measured as a record of its own.
    bool m_currentOwnRecord { false };

    DECLARE_MESSAGE_MAP()
};
