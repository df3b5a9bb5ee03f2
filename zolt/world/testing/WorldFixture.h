#pragma once

// A temporary machine for the world kit's tests: drive C: with the suite's folders (and, when
// asked, more drives), a registry with the shell folders, the program's folder as the current
// folder, the 3D browser's library host installed, and the debug log in a temporary folder.

#include "fslib/PlatformTypes.h"

#include "zolt/world/LibraryServices.h"

#include "fslib/host/HostServices.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the drive table with C: and drives of these letters (each a fresh folder).
    void UseDrives(std::string_view letters);
    // The host path of a Windows path on one of the test drives ("C:\QUIB Users\a.txt").
    std::filesystem::path Host(std::string_view windowsPath) const;
    // What the debug log holds so far.
    std::string LogText() const;

    testkit::TempFolder m_temp { "zoltworld" };
    bool m_escapeHeld = false;
    zoltLibraryHost m_host { {}, [this] { return m_escapeHeld; } };

private:
    std::unique_ptr<fslib::ScopedLibraryHost> m_installed;
    std::filesystem::path m_previousFolder;
};

} // namespace zolt::test
