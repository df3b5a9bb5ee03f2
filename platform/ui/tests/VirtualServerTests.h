#pragma once
// What the tests of programs on a virtual X server check before they start one.

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <cstdlib>
#include <string>

namespace ui::test {

// Why programs on a virtual X server cannot be tried here, empty when they can; then the programs
// the test starts get `runtime` as their runtime folder (their single-instance guards live there).
inline std::string VirtualServerUnavailable(const testkit::TempFolder& runtime)
{
    if (!testkit::OnPath("Xvfb"))
        return "Xvfb is not installed (tools/setup-deps.sh installs it)";
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    return {};
}

} // namespace ui::test
