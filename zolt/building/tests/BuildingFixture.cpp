/*
 * Implements the building tests' fixture. SetUp lays out a drive C in the temporary folder and
 * points the drive table, registry, data folder and debug log at it. It then makes the program
 * folder current and installs the library host, and TearDown undoes these steps. Relative
 * Windows-style paths map onto that host folder, and the file-system tree over C: is made on first
 * use.
 */
#include "BuildingFixture.h"

#include "zolt/common/DebugLog.h"

#include "fslib/tree/FileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <fstream>

namespace zolt::test {

void BuildingFixture::SetUp()
{
    // Kept so TearDown can restore the working folder that SetCurrentDirectory below changes.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::path drive = m_temp / "C";
    win32::MakeSuiteDriveLayout(drive.string());
    ::setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
    win32::SetDriveTable({ win32::DriveInfo { 'C', drive.string(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    win32::ReloadRegistry();
    std::filesystem::create_directories(m_temp / "log");
    DebugLogFile::Process().SetFolder((m_temp / "log").string());
    // This resolves only because the drive table above maps C to the temporary layout; a failed
    // assert ends SetUp here, and the library host is not installed.
    ASSERT_TRUE(::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    FileSystemRoot::ForgetFirstRoot();
    m_installed = std::make_unique<fslib::ScopedLibraryHost>(m_host);
}

void BuildingFixture::TearDown()
{
    // The tree is released before the host is uninstalled, the reverse of the order they were made
    // in.
    m_root.reset();
    m_installed.reset();
    DebugLogFile::Process().SetFolder({});
    std::filesystem::current_path(m_previousFolder);
    win32::ResetDriveTable();
    win32::ReloadRegistry();
}

std::filesystem::path BuildingFixture::Host(std::string_view relative) const
{
    std::string path(relative);
    // Example: "Work\a.txt" becomes <temp>/C/Work/a.txt.
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return m_temp / "C" / path;
}

void BuildingFixture::MakeFile(std::string_view relative)
{
    auto path = Host(relative);
    std::filesystem::create_directories(path.parent_path());
    // Each file gets the single byte "x", so none is empty.
    std::ofstream(path) << "x";
}

void BuildingFixture::MakeFolder(std::string_view relative)
{
    std::filesystem::create_directories(Host(relative));
}

FileSystemRoot& BuildingFixture::Root()
{
    if (!m_root)
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    return *m_root;
}

LONG BuildingFixture::KeyOf(const char* windowsPath)
{
    CFileElement* element = nullptr;
    // -1 both when FindPath fails and when it succeeds without giving an element.
    return Root().FindPath(windowsPath, element) == 0 && element ? element->GetKey() : -1;
}

} // namespace zolt::test
