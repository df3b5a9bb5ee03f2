/*
 * Builds and removes the world every tree test runs in. SetUp lays the suite's folders in a host
 * folder that C: maps to, writes a small file-type registry into its Windows folder, maps only C:
 * in the drive table, reloads the registry, moves the current folder to C:\Work and installs the
 * scripted host. TearDown undoes this in the opposite order and returns the process to the folder
 * it started in. The helpers turn C:-relative paths with backslashes into host paths, make files
 * and folders there, read files back, add network drives and build find records with fixed times.
 */
#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

namespace fslib::test {

namespace {

// SetUp writes this to C:\Windows\Registry.ini. Each extension key names a type key whose default
// value is the type's name. "NotAnExtension" has no leading dot. The last key gives two shell
// folder paths on C:.
constexpr const char* kRegistry = R"([HKEY_CLASSES_ROOT\.txt]
@=txtfile
[HKEY_CLASSES_ROOT\txtfile]
@=Text Document
[HKEY_CLASSES_ROOT\.bmp]
@=Paint.Picture
[HKEY_CLASSES_ROOT\Paint.Picture]
@=Bitmap Image
[HKEY_CLASSES_ROOT\.doc]
@=Word.Document
[HKEY_CLASSES_ROOT\Word.Document]
@=Document
[HKEY_CLASSES_ROOT\NotAnExtension]
@=Other
[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
Favorites=C:\Windows\Favorites
Recent=C:\Windows\Recent
)";

} // namespace

void TreeFixture::SetUp()
{
    // Saved before SetCurrentDirectory moves the process, so TearDown can put it back where it
    // was.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::path drive = m_temp / "C";
    win32::MakeSuiteDriveLayout(drive.string());
    std::filesystem::create_directories(drive / "Work");
    // Needs C:\Windows to exist already: std::ofstream makes no folders, and a failed open writes
    // nothing without any error.
    std::ofstream(drive / "Windows" / "Registry.ini") << kRegistry;
    ::setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
    // Only C: is mapped here. Fixtures that need more drives replace the table after this SetUp,
    // or append with AddShareDrive.
    win32::SetDriveTable({ win32::DriveInfo { 'C', drive.string(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    // Reloaded only after C: is mapped and the registry file is written. TearDown reloads again
    // once the drive table is reset.
    win32::ReloadRegistry();
    // "C:\Work" resolves through the drive table set just above, so this has to come after
    // SetDriveTable. A failed ASSERT in SetUp stops the test before its body runs.
    ASSERT_TRUE(::SetCurrentDirectory("C:\\Work"));
    // Cleared so that no root from an earlier test carries into this one.
    FileSystemRoot::ForgetFirstRoot();
    // A drive root's reading runs on the asking thread: on a loaded machine a reading thread can
    // start later than the tree's bounded wait, and the drive would count as not answering. Tests
    // of a drive that hangs hold its readings themselves.
    fslib::testing::ReadDriveRootsOnTheAskingThread();
    // Installed last, once drives and registry are ready. TearDown removes it first.
    m_installed = std::make_unique<ScopedLibraryHost>(m_host);
}

void TreeFixture::TearDown()
{
    m_installed.reset();
    // Passing null resets the drive-root runner, so a reading arrangement set in SetUp or by a
    // test does not carry into the next test.
    SetDriveRootRunner(nullptr);
    // Takes the process out of C:\Work, which lies inside this test's temporary folder.
    std::filesystem::current_path(m_previousFolder);
    win32::ResetDriveTable();
    // Reloaded after the drive table is reset, so the next test's registry does not come from this
    // test's C:.
    win32::ReloadRegistry();
}

std::filesystem::path TreeFixture::HostPath(std::string_view relative) const
{
    std::string path(relative);
    // The host separator is '/'. For example "Docs\a.txt" becomes <temp>/C/Docs/a.txt, and an
    // empty path gives the C folder itself.
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return m_temp / "C" / path;
}

void TreeFixture::MakeFile(std::string_view relative, std::string_view text)
{
    auto path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void TreeFixture::MakeFolder(std::string_view relative)
{
    std::filesystem::create_directories(HostPath(relative));
}

WIN32_FIND_DATA TreeFixture::FindData(const char* name, DWORD attributes, ULONGLONG size, ULONGLONG time)
{
    WIN32_FIND_DATA find {};
    find.dwFileAttributes = attributes;
    // Each FILETIME takes the low and high 32 bits of a 64-bit count. Access and write times are
    // time+1 and time+2, so date sorts can tell the three times apart.
    find.ftCreationTime = FILETIME { DWORD(time), DWORD(time >> 32) };
    find.ftLastAccessTime = FILETIME { DWORD(time + 1), DWORD((time + 1) >> 32) };
    find.ftLastWriteTime = FILETIME { DWORD(time + 2), DWORD((time + 2) >> 32) };
    find.nFileSizeLow = DWORD(size);
    // The high half keeps sizes above 4 GiB. For example 5'000'000'000 gives high 1 and low
    // 705032704.
    find.nFileSizeHigh = DWORD(size >> 32);
    // Copies at most one byte less than the buffer. The record starts zeroed, so a long name is
    // cut but still ends in a zero.
    std::strncpy(find.cFileName, name, sizeof find.cFileName - 1);
    return find;
}

std::string TreeFixture::Read(std::string_view relative) const
{
    std::ifstream in(HostPath(relative), std::ios::binary);
    if (!in)
        return "<none>";
    // Read whole into a string of the file's size: the killed-replacement cases read files of
    // megabytes at every step.
    std::string text;
    std::error_code error;
    text.resize(std::size_t(std::filesystem::file_size(HostPath(relative), error)));
    in.read(text.data(), std::streamsize(text.size()));
    // Cut to what was actually read, in case the file shrank after its size was taken.
    text.resize(std::size_t(in.gcount()));
    // What was written after its size was taken.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

std::filesystem::path TreeFixture::AddShareDrive(char letter)
{
    // The share's folder is named by its letter under the temporary folder, for example 'S' gives
    // <temp>/S. It is appended to the current table, so C: and any drives added earlier stay.
    const std::filesystem::path folder = m_temp / std::string(1, letter);
    std::filesystem::create_directories(folder);
    std::vector<win32::DriveInfo> drives = win32::DriveTable();
    drives.push_back(win32::DriveInfo { letter, folder.string(), DRIVE_REMOTE, "SHARE", 0x5678 });
    win32::SetDriveTable(drives);
    return folder;
}

} // namespace fslib::test
