#pragma once

// A suite drive for the application's tests: C: with "Windows" (holding zolt.ini), the program's
// folder (current) and "Common Files", the headless display, the log in the program's folder,
// and a main object that records what the window asks of it.

#include "zolt/app/App.h"
#include "zolt/app/MainObject.h"

#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {

class RecordingMain : public zoltMainObject {
public:
    RecordingMain(std::vector<std::string>& calls, unsigned startCode)
        : m_calls(calls)
        , m_startCode(startCode)
    {
    }
    ~RecordingMain() override { m_calls.push_back("destroyed"); }
    unsigned Start(HWND) override
    {
        m_calls.push_back("Start");
        return m_startCode;
    }
    void Tick() override { m_calls.push_back("Tick"); }
    void OnMouseMove(UINT, int x, int y) override { m_calls.push_back("MouseMove " + std::to_string(x) + "," + std::to_string(y)); }
    void OnLButtonDown(UINT, int, int) override { m_calls.push_back("LButtonDown"); }
    void OnLButtonDblClk(UINT, int, int) override { m_calls.push_back("LButtonDblClk"); }
    void OnLButtonUp(UINT, int, int) override { m_calls.push_back("LButtonUp"); }
    void OnRButtonDown(UINT, int, int) override { m_calls.push_back("RButtonDown"); }
    void OnKeyDown(UINT key, UINT, UINT) override { m_calls.push_back("KeyDown " + std::to_string(key)); }
    void OnChar(UINT key, UINT, UINT) override { m_calls.push_back("Char " + std::to_string(key)); }
    void OnActivateApp() override { m_calls.push_back("OnActivateApp"); }
    void OnDeactivateApp() override { m_calls.push_back("OnDeactivateApp"); }
    void Close() override { m_calls.push_back("Close"); }

private:
    std::vector<std::string>& m_calls;
    unsigned m_startCode;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host paths.
    std::string Zolt() const { return m_drive.C() + "/Program Files/Tarvik/Zolt"; }
    std::string Common() const { return m_drive.C() + "/Program Files/Tarvik/Common Files"; }
    std::string Windows() const { return m_drive.C() + "/Windows"; }
    std::string Log() const;
    bool Exists(const std::string& hostPath) const { return win32::test::TempDrive::HostExists(hostPath); }
    void Write(const std::string& hostPath, const std::string& text = {}) const
    {
        win32::test::TempDrive::WriteHostFile(hostPath, text);
    }

    // Services whose main object records into `calls` and answers `startCode`.
    zoltApp::Services Recording(unsigned startCode = 0);
    // Handles the messages waiting for this thread.
    static void Pump();

    win32::test::TempDrive m_drive;
    std::vector<std::string> calls;
};

} // namespace zolt::test
