/*
 * Prepares each application test's suite drive: the headless display is installed and paths are
 * mapped to host files, then C:'s Windows, program and "Common Files" folders are made, a
 * "zolt.ini" with sound off is written, the program's folder is made current and the log is
 * pointed there. TearDown undoes the log folder and the current folder.
 */
#include "zolt/app/tests/AppFixture.h"

#include "zolt/common/DebugLog.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/win32/Paths.h"

#include <sys/stat.h>

namespace zolt::test {

void AppFixture::SetUp()
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    display::Install(std::make_unique<display::HeadlessBackend>());
    CFile::SetPathMapper(win32::HostPathForOpen);
    // Parents come before children, since mkdir makes one level at a time.
    for (const std::string& folder : { Windows(), m_drive.C() + "/Program Files", m_drive.C() + "/Program Files/Tarvik",
             Zolt(), Common() })
        mkdir(folder.c_str(), 0700);
    Write(Windows() + "/zolt.ini", "[Render]\r\nSound=0\r\n");
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    DebugLogFile::Process().SetFolder(Zolt());
}

void AppFixture::TearDown()
{
    DebugLogFile::Process().SetFolder({});
    win32::ResetCurrentFolder();
}

std::string AppFixture::Log() const
{
    const std::string path = Zolt() + "/zolt.log";
    // A missing log reads as empty, so a run that never logged can be checked with empty().
    return Exists(path) ? win32::test::TempDrive::ReadHostFile(path) : std::string();
}

zoltApp::Services AppFixture::Recording(unsigned startCode)
{
    zoltApp::Services services;
    // The main object keeps a reference to the fixture's `calls`, so it must not outlive the
    // fixture.
    services.makeMainObject = [this, startCode] { return std::make_unique<RecordingMain>(calls, startCode); };
    return services;
}

void AppFixture::Pump()
{
    MSG msg;
    // PM_REMOVE takes each message off the queue, so the loop ends once none waits.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace zolt::test
