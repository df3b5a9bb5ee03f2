#pragma once

// A temporary drive C: with the suite's folders, a small registry of file types and the 3D
// browser's library host, the program's folder current and the browser's file-system tree over
// it (TheDatabaseManager()): for the overlays that show or edit what the tree holds.

#include "fslib/PlatformTypes.h"

#include "zolt/world/LibraryServices.h"

#include "fslib/host/HostServices.h"

#include <filesystem>
#include <memory>
#include <string_view>

class FileSystemRoot;

namespace zolt::test {

class TemporaryDrive {
public:
    explicit TemporaryDrive(const std::filesystem::path& folder);
    ~TemporaryDrive();
    TemporaryDrive(const TemporaryDrive&) = delete;
    TemporaryDrive& operator=(const TemporaryDrive&) = delete;

    // Creates a file of that many bytes at a path relative to C:\ ("Work\a.txt").
    void MakeFile(std::string_view relative, std::size_t bytes = 1);
    // The tree, made at the first call (so files made before it are in it).
    FileSystemRoot& Root();
    // The tree as its database file holds it now (what a browser killed now would leave), after
    // the save the main window makes once a call has returned.
    std::unique_ptr<FileSystemRoot> SavedAfterTheCall();
    CFileElement* Find(const char* windowsPath);

private:
    std::filesystem::path m_drive;
    std::filesystem::path m_previousFolder;
    zoltLibraryHost m_host { {}, [] { return false; } };
    std::unique_ptr<fslib::ScopedLibraryHost> m_installed;
};

}
