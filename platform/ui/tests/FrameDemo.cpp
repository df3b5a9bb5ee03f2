// The frame tests' program on the real screen, to be driven by hand or by xdotool: menus,
// accelerators, the toolbar, the splitter and the status bar. `--maximized` fills the screen.
// The commands that reached a handler are printed when it ends.

#include "TestFrameApp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    ui::test::AddTestFrameResources();
    ui::test::AddSplitFrameResources();
    ui::test::SplitApp app;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--maximized") == 0)
            app.m_nCmdShow = SW_SHOWMAXIMIZED;
    const int code = AfxWinMain(1, argv);
    for (const auto& command : ui::test::CommandLog())
        std::printf("%s\n", command.c_str());
    return code;
}
