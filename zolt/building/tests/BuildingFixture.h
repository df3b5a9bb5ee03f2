#pragma once

// A temporary drive C: with the suite's folders, the program's folder current, the 3D browser's
// library host installed and a tree over the drive: what the building's tests walk through.

#include "fslib/PlatformTypes.h"

#include "zolt/world/LibraryServices.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace zolt::test {

class BuildingFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates a file, or a folder, at a path relative to C:\ ("Work\a.txt").
    void MakeFile(std::string_view relative);
    void MakeFolder(std::string_view relative);
    FileSystemRoot& Root();
    // The key of an element of C: by its Windows path; -1 when the tree has none.
    LONG KeyOf(const char* windowsPath);

    testkit::TempFolder m_temp { "zoltbuilding" };
    zoltLibraryHost m_host { {}, [] { return false; } };

private:
    std::filesystem::path Host(std::string_view relative) const;

    std::unique_ptr<fslib::ScopedLibraryHost> m_installed;
    std::unique_ptr<FileSystemRoot> m_root;
    std::filesystem::path m_previousFolder;
};

} // namespace zolt::test
