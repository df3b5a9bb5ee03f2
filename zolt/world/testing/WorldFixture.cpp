/*
 * Turns the temporary folder into a small Windows machine for each test and puts the process back
 * afterwards. SetUp builds drive C: with the suite's layout and a registry file, and points the
 * drive table, the current folder and the debug log at the temporary folder. It then installs the
 * library host. TearDown removes the host first and then restores the saved folder, the drive
 * table and the registry. Host maps a Windows path on a test drive to the matching folder under
 * the temporary folder.
 */
#include "zolt/world/testing/WorldFixture.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zolt::test {

namespace {

constexpr const char* kRegistry = R"([HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
Favorites=C:\Windows\Favorites
Recent=C:\Windows\Recent
Start Menu=C:\Windows\Start Menu
)";

} // namespace

void WorldFixture::SetUp()
{
    // Saved so TearDown can return the process to its earlier folder; without it, the change of
    // folder below would carry over into later tests.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::path drive = m_temp / "C";
    win32::MakeSuiteDriveLayout(drive.string());
    // Written before ReloadRegistry below, which reads it once UseDrives has mapped C:.
    std::ofstream(drive / "Windows" / "Registry.ini") << kRegistry;
    ::setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
    UseDrives("");
    win32::ReloadRegistry();
    std::filesystem::create_directories(m_temp / "log");
    DebugLogFile::Process().SetFolder((m_temp / "log").string());
    // This is a Windows path, so it resolves only after UseDrives has mapped C: to the temporary
    // drive.
    ASSERT_TRUE(::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    FileSystemRoot::ForgetFirstRoot();
    m_installed = std::make_unique<fslib::ScopedLibraryHost>(m_host);
}

void WorldFixture::TearDown()
{
    m_installed.reset();
    DebugLogFile::Process().SetFolder({});
    std::filesystem::current_path(m_previousFolder);
    win32::ResetDriveTable();
    win32::ReloadRegistry();
}

void WorldFixture::UseDrives(std::string_view letters)
{
    std::vector<win32::DriveInfo> drives;
    for (char letter : letters) {
        std::filesystem::path root = m_temp / std::string(1, letter);
        std::filesystem::create_directories(root);
        drives.push_back(win32::DriveInfo { letter, root.string(), DRIVE_FIXED, std::string("DRIVE ") + letter, 0 });
    }
    // C: is added after the requested letters, and the sort puts the table in letter order
    // whatever order the letters came in.
    drives.push_back(win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 });
    std::sort(drives.begin(), drives.end(), [](const auto& a, const auto& b) { return a.letter < b.letter; });
    win32::SetDriveTable(drives);
}

std::filesystem::path WorldFixture::Host(std::string_view windowsPath) const
{
    // Drops the "X:\" prefix, so the path needs at least three characters; "c:\QUIB Users\a.txt"
    // becomes <temp>/C/QUIB Users/a.txt, with the letter upper-cased to match the folders
    // UseDrives creates.
    std::string rest(windowsPath.substr(3));
    for (char& c : rest) {
        if (c == '\\')
            c = '/';
    }
    char const letter = char(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    return m_temp / std::string(1, letter) / rest;
}

std::string WorldFixture::LogText() const
{
    // Reads the whole log as bytes; if the file does not exist yet, the result is an empty string.
    std::ifstream in(m_temp / "log" / "zolt.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zolt::test
