#pragma once
// The child side of the tests that start the staged suite on a virtual X server: the environment a
// user's session gives it, under the test's folder, then tools/run-suite.sh, as `make run` starts
// it. For a test target that defines TARVIK_SOURCE_ROOT and TARVIK_BUILD_DIR.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zolt::apptest {

// Called in the started child: replaces it with the staging script, which starts the browser.
// <base>/data is the suite's data folder, <base>/run the runtime folder, <base>/home the home.
inline void ExecStagedSuite(const std::filesystem::path& base, const std::string& display)
{
    setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
    setenv("HOME", (base / "home").c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("TARVIK_DISPLAY");
    unsetenv("TARVIK_WINDOWED");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // In the sanitizer build: the desktop libraries SDL loads at run time keep blocks at exit that
    // the leak check cannot even name; the program's own code is leak-checked by the tests that run
    // it in process.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string script = (std::filesystem::path(TARVIK_SOURCE_ROOT) / "tools/run-suite.sh").string();
    execl("/bin/bash", "bash", script.c_str(), TARVIK_BUILD_DIR, static_cast<char*>(nullptr));
}

} // namespace zolt::apptest
