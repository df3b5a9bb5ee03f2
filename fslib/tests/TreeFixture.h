#pragma once

// A temporary drive C: with the suite's folders and a small registry of file types, the current
// folder on it, and a scripted library host installed: what every test of the tree needs.

#include "fslib/PlatformTypes.h"

#include "ScriptedHost.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Files.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fslib::test {

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host folder of a path on C: ("Docs\a.txt").
    std::filesystem::path HostPath(std::string_view relative) const;
    // Creates a file (and its folders) on C:.
    void MakeFile(std::string_view relative, std::string_view text = "x");
    void MakeFolder(std::string_view relative);
    // Adds a network drive "SHARE" of the letter on a folder of its own (made): the folder.
    std::filesystem::path AddShareDrive(char letter);
    // The contents of a file on C:, or "<none>" when it cannot be read.
    std::string Read(std::string_view relative) const;

    // A find record as a directory listing gives it, with fixed times.
    static WIN32_FIND_DATA FindData(const char* name, DWORD attributes, ULONGLONG size = 0, ULONGLONG time = 0);

    testkit::TempFolder m_temp { "fslib" };
    ScriptedHost m_host;

private:
    std::unique_ptr<ScopedLibraryHost> m_installed;
    std::filesystem::path m_previousFolder;
};

} // namespace fslib::test
