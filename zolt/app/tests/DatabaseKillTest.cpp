// The program killed while it writes its database leaves the old or the new database whole.

#include "fslib/database/FileSystemRoot.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WholeFile.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(DatabaseKill, AKillDuringASaveLeavesAWholeDatabase)
{
    win32::test::TempDrive drive;
    // The suite's drive of the helper (its C: in the data root) with enough folders and files
    // that a save takes a while.
    const fs::path c = drive.Base() + "/data/tarvik/C";
    for (int folder = 0; folder < 40; ++folder) {
        const fs::path dir = c / ("Folder " + std::to_string(folder));
        fs::create_directories(dir);
        for (int file = 0; file < 100; ++file)
            std::ofstream(dir / ("document number " + std::to_string(file) + ".txt")) << "x";
    }
    fs::create_directories(c / "Program Files/Tarvik/Zolt");
    fs::create_directories(c / "Program Files/Tarvik/Common Files");
    const fs::path home = drive.Base() + "/home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    const fs::path database = c / "Program Files/Tarvik/Common Files/FileSystem.zydb";

    std::size_t elements = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::string ready = drive.Base() + "/ready" + std::to_string(round);
        const std::vector<std::string> arguments { SAVE_LOOP_HELPER, ready };
        HANDLE helper = win32::StartProcess(arguments);
        ASSERT_NE(helper, nullptr);
        ASSERT_TRUE(win32::test::TempDrive::WaitForHostFile(ready, 60000));
        // Somewhere inside one of the saves that follow.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        TerminateProcess(helper, 9);
        WaitForSingleObject(helper, 10000);
        CloseHandle(helper);

        std::ifstream in(database, std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty());
        auto root = FileSystemRoot::FromBytes(1, bytes);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetLoadState(), FileSystemRoot::LoadState::Loaded);
        if (elements == 0)
            elements = root->GetRegisteredCount();
        EXPECT_GE(elements, 4000u);
        EXPECT_EQ(root->GetRegisteredCount(), elements);
    }
}

} // namespace
