#pragma once

// The demonstration program: its window shows the slide on the second display device, and the
// first key or mouse button down ends the program with code 0.

#include "mirrin/DemoWindow.h"

#include "platform/ui/afx/AfxWin.h"

namespace mirrin {

class MirrinApp : public CWinApp {
public:
    explicit MirrinApp(rtzyDirectX& library);

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;

    zoltMain& MainObject() { return m_main; }

private:
    zoltMain m_main;
};

} // namespace mirrin
