// The second program of the two-process tests: a window of class "UiHelper_class" on the headless
// display. It writes <ready> once its window is up, <ready>.restore when it is asked to come
// forward, and ends with 0 when its window is closed (3 when nothing happens for 20 s).

#include "platform/ui/testing/HelperWindow.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    setenv("TARVIK_DISPLAY", "headless", 1);
    return ui::test::RunHelperWindow("UiHelper_class", "Helper", argv[1]);
}
