// Every test binary runs in a home of its own: a test that writes into the data root, the home
// folder and the temporary folders, even after unsetting the variables that name them, and a static
// that writes at exit, leave nothing in the home and the temporary folder it was started with.
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool WriteUnder(const char* variable, const std::string& relative)
{
    const char* folder = std::getenv(variable);
    if (folder == nullptr || *folder == 0)
        return false;
    fs::path const path = fs::path(folder) / relative;
    fs::create_directories(path.parent_path());
    return static_cast<bool>(std::ofstream(path) << "written");
}

struct WritesAtExit {
    ~WritesAtExit() { WriteUnder("TMPDIR", "written-at-exit"); }
};

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

} // namespace

// Run only by the test below, in a child process.
TEST(PrivateHome, DISABLED_WritesEverywhere)
{
    static WritesAtExit atExit;
    EXPECT_TRUE(WriteUnder("HOME", "written"));
    EXPECT_TRUE(WriteUnder("TMPDIR", "written"));
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TEST_TMPDIR" })
        WriteUnder(variable, "tarvik/written");
    EXPECT_TRUE(std::ofstream(::testing::TempDir() + "gtest-temporary") << "written");
    // A fixture that unsets the data root on its way out: the next write goes below HOME.
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(WriteUnder("HOME", ".local/share/tarvik/C/Windows/written"));
}

TEST(PrivateHome, NothingReachesTheCallersHomeOrTemporaryFolder)
{
    testkit::TempFolder caller("caller");
    fs::create_directories(caller / "home");
    fs::create_directories(caller / "tmp");
    std::string const home = (caller / "home").string();
    std::string const tmp = (caller / "tmp").string();
    testkit::ChildProcess child;
    child.Start([&] {
        for (const char* variable :
            { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TEST_TMPDIR" })
            ::unsetenv(variable);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::execl("/proc/self/exe", "testkit-child", "--gtest_filter=PrivateHome.DISABLED_WritesEverywhere",
            "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    });
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0) << "the writes themselves failed";
    EXPECT_EQ(Entries(caller / "home"), std::vector<std::string> {});
    EXPECT_EQ(Entries(caller / "tmp"), std::vector<std::string> {});
}
