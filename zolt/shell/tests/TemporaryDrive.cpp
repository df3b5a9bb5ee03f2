/*
 * Builds a throwaway drive C: under a host folder and points the platform layer at it. The
 * constructor lays out the suite's folders, writes a small registry file, maps drive letter C to
 * that folder, makes the program's folder current and installs the library host. The destructor
 * undoes these in reverse. MakeFile puts files on the drive, Root and Find build and search the
 * database manager's tree on demand, and SavedAfterTheCall reads back what the manager wrote to
 * its database file.
 */
#include "TemporaryDrive.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

namespace zolt::test {

namespace {

// Four registered types, one of them written in capitals, and a key that is no extension.
constexpr const char* kRegistry = R"([HKEY_CLASSES_ROOT\.txt]
@=txtfile
[HKEY_CLASSES_ROOT\txtfile]
@=Text Document
[HKEY_CLASSES_ROOT\.BMP]
@=Paint.Picture
[HKEY_CLASSES_ROOT\Paint.Picture]
@=Bitmap Image
[HKEY_CLASSES_ROOT\.zip]
@=Archive
[HKEY_CLASSES_ROOT\Archive]
@=Compressed Folder
[HKEY_CLASSES_ROOT\.abc]
@=abcfile
[HKEY_CLASSES_ROOT\abcfile]
@=Alphabet Score
[HKEY_CLASSES_ROOT\NotAnExtension]
@=Other
)";

}

TemporaryDrive::TemporaryDrive(const std::filesystem::path& folder)
    : m_drive(folder / "C")
{
    // Taken before SetCurrentDirectory changes the folder, so the destructor can put it back.
    m_previousFolder = std::filesystem::current_path();
    win32::MakeSuiteDriveLayout(m_drive.string());
    // The file has to exist before ReloadRegistry reads it below.
    std::ofstream(m_drive / "Windows" / "Registry.ini") << kRegistry;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    win32::SetDriveTable({ win32::DriveInfo { 'C', m_drive.string(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    win32::ReloadRegistry();
    ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
    FileSystemRoot::ForgetFirstRoot();
    m_installed = std::make_unique<fslib::ScopedLibraryHost>(m_host);
}

TemporaryDrive::~TemporaryDrive()
{
    // The manager's tree is closed while the library host is still installed. Only then is the
    // host removed and the folder, drive table and registry put back.
    TheDatabaseManager().Close();
    m_installed.reset();
    std::filesystem::current_path(m_previousFolder);
    win32::ResetDriveTable();
    win32::ReloadRegistry();
}

void TemporaryDrive::MakeFile(std::string_view relative, std::size_t bytes)
{
    std::string path(relative);
    // Turns "Work\One\a.txt" into Work/One/a.txt under the drive folder, so each backslash becomes
    // a nested host folder.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::filesystem::path host = m_drive / path;
    // Parent folders are made first, so any depth works. The file holds `bytes` letters 'x'; zero
    // gives an empty file.
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << std::string(bytes, 'x');
}

std::unique_ptr<FileSystemRoot> TemporaryDrive::SavedAfterTheCall()
{
    // Saving first means the file read next holds the latest changes. The bytes are then parsed
    // into a separate tree owned by the caller, not the manager's.
    TheDatabaseManager().SaveUserChanges();
    std::ifstream file(m_drive / "Program Files" / "Tarvik" / "Common Files" / "FileSystem.zydb", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
}

FileSystemRoot& TemporaryDrive::Root()
{
    // Init runs only on the first call. Files made afterwards are not in the tree until it reads
    // their folder again.
    if (TheDatabaseManager().GetRoot() == nullptr)
        TheDatabaseManager().Init();
    return *TheDatabaseManager().GetRoot();
}

CFileElement* TemporaryDrive::Find(const char* windowsPath)
{
    CFileElement* element = nullptr;
    // A FindPath result of 0 means found; any other result gives null.
    return Root().FindPath(windowsPath, element) == 0 ? element : nullptr;
}

}
