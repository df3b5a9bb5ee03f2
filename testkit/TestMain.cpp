// The main function of every test binary. Before any test runs, the process is given a home of its
// own: HOME, the XDG folders and the temporary folder all point into one fresh folder under $TMPDIR
// (under /tmp where $TMPDIR is too long for the sockets the tests make), removed when the process
// ends. Nothing a test writes, or a program it starts, reaches the data
// root or the temporary folder of the person running the tests, whichever fixture sets or unsets
// a variable on the way.
#include "testkit/TempFolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

testkit::TempFolder* g_privateHome = nullptr;
pid_t g_privateHomeOwner = 0;

// Run by exit() after the statics a test made (a database saved at exit) are gone, so their last
// writes go too; a forked child that exits leaves the folder to its parent.
void RemovePrivateHome()
{
    if (g_privateHome != nullptr && ::getpid() == g_privateHomeOwner) {
        delete g_privateHome;
        g_privateHome = nullptr;
    }
}

// The tests' runtime folders hold sockets, whose whole path must fit in 108 bytes, and the deepest
// a test makes lies about 70 bytes below the temporary folder; a longer temporary folder than this
// gets the home under /tmp instead.
constexpr std::size_t kLongestTemporaryFolderForSockets = 32;

void MakePrivateHome()
{
    const char* outer = std::getenv("TMPDIR");
    if (outer != nullptr && std::strlen(outer) > kLongestTemporaryFolderForSockets)
        ::setenv("TMPDIR", "/tmp", 1);
    g_privateHome = new testkit::TempFolder("tarvik-test");
    g_privateHomeOwner = ::getpid();
    std::atexit(RemovePrivateHome);
    struct Folder {
        const char* variable;
        const char* name;
    };
    // Short names, and the temporary folder the home's own top: the tests' runtime folders hold
    // sockets, whose whole path must fit in 108 bytes.
    for (auto const& [variable, name] : { Folder { "HOME", "home" }, Folder { "XDG_DATA_HOME", "home/.local/share" },
             Folder { "XDG_CONFIG_HOME", "home/.config" }, Folder { "XDG_CACHE_HOME", "home/.cache" },
             Folder { "XDG_STATE_HOME", "home/.local/state" }, Folder { "XDG_RUNTIME_DIR", "run" },
             Folder { "TMPDIR", "" }, Folder { "TEST_TMPDIR", "" } }) {
        std::filesystem::path const folder = *name != 0 ? *g_privateHome / name : g_privateHome->Path();
        std::filesystem::create_directories(folder);
        ::setenv(variable, folder.c_str(), 1);
    }
    // The runtime folder is checked to be private before it is used.
    ::chmod((*g_privateHome / "run").c_str(), 0700);
}

} // namespace

int main(int argc, char** argv)
{
    MakePrivateHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
