#include "mirrin/MirrinApp.h"

#include "platform/display/Input.h"
#include "platform/ui/Windows.h"

#include <cstdlib>

namespace mirrin {

namespace {

constexpr int kVirtualKeyCount = 256;

} // namespace

MirrinApp::MirrinApp(rtzyDirectX& library)
    : m_main(library)
{
}

BOOL MirrinApp::InitInstance()
{
    Enable3dControls();
    m_pMainWnd = &m_main;
    if (!m_main.CreateDemoWindow())
        std::exit(0);
    return m_main.CreateDisplay() ? TRUE : FALSE;
}

BOOL MirrinApp::OnIdle(LONG count)
{
    // The loop ends at once with code 0, so main's objects end in order: the window object, then
    // the library object with the log's closing line.
    for (int key = 0; key < kVirtualKeyCount; ++key)
        if (GetAsyncKeyState(key) & 0x8000) {
            PostQuitMessage(0);
            return FALSE;
        }
    return CWinApp::OnIdle(count);
}

} // namespace mirrin
