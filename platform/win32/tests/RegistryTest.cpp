/*
 * Tests of the registry emulation, which serves keys and values from a text store at
 * C:\Windows\Registry.ini on a temporary drive. The first test writes its own store, then opens
 * keys and reads values by names in any letter case. It also checks buffer sizes, enumeration
 * order, closing a handle twice, default values and refused write access. The second test starts
 * with no store and expects one to be made with shell folders and install paths, plus file types
 * taken from the host's MIME database when it has one.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace win32;
using win32::test::TempDrive;

namespace {

constexpr const char* kStore = "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Zolt]\n"
                               "InstallPath=C:\\Program Files\\Tarvik\\\n"
                               "Version=1.0\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Korrel]\n"
                               "InstallPath=C:\\Program Files\\Tarvik\\Korrel\\\n"
                               "[HKEY_CLASSES_ROOT\\.txt]\n"
                               "@=txtfile\n"
                               "[HKEY_CLASSES_ROOT\\txtfile]\n"
                               "@=Text Document\n";

// Collects the subkey names of an open key in enumeration order, each into a 64-byte buffer.
std::vector<std::string> SubKeys(HKEY key)
{
    std::vector<std::string> names;
    char name[64];
    // The loop stops at the first status other than ERROR_SUCCESS, so an error ends the list just
    // as ERROR_NO_MORE_ITEMS does.
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        names.emplace_back(name);
    return names;
}

TEST(Registry, ReadsKeysAndValuesFromTheStore)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/Windows/Registry.ini", kStore);
    HKEY key = nullptr;
    // The path differs in case from the store's section name, so a successful open shows that key
    // lookup ignores case.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\TARVIK\\Zolt", 0, KEY_READ, &key), ERROR_SUCCESS);
    char data[400];
    DWORD size = sizeof data, type = 0;
    // Value names ignore case too: "installpath" finds the store's InstallPath entry.
    ASSERT_EQ(RegQueryValueEx(key, "installpath", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(data, "C:\\Program Files\\Tarvik\\");
    EXPECT_EQ(type, REG_SZ);
    // 25 is the path's 24 characters plus the terminating NUL, so the reported size counts the
    // terminator.
    EXPECT_EQ(size, 25u);
    // A 4-byte buffer is too small, so the call gives ERROR_MORE_DATA and still writes back the
    // full size needed, 25.
    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
        static_cast<LSTATUS>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 25u);
    // An unknown value name gives ERROR_FILE_NOT_FOUND whatever the buffer size.
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
        static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));

    char name[32];
    DWORD nameSize = sizeof name, dataSize = sizeof data;
    // Index 1 gives Version, the second line of the section, so values are enumerated in the
    // store's order.
    ASSERT_EQ(RegEnumValue(key, 1, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize),
        ERROR_SUCCESS);
    EXPECT_STREQ(name, "Version");
    EXPECT_STREQ(data, "1.0");
    nameSize = sizeof name;
    // The section has two values, so index 2 is past the end; data pointers may be null when only
    // the name is wanted.
    EXPECT_EQ(RegEnumValue(key, 2, name, &nameSize, nullptr, &type, nullptr, nullptr),
        static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle is invalid once closed, so a second close is refused.
    EXPECT_EQ(RegCloseKey(key), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
    // Two store keys lie below SOFTWARE, yet only one subkey is listed, and it is spelled as in
    // the store rather than as it was opened.
    EXPECT_EQ(SubKeys(software), std::vector<std::string> { "Tarvik" });
    HKEY tarvik = nullptr;
    ASSERT_EQ(RegOpenKeyEx(software, "Tarvik", 0, KEY_READ, &tarvik), ERROR_SUCCESS);
    // The subkeys come in the store's order, not sorted.
    EXPECT_EQ(SubKeys(tarvik), (std::vector<std::string> { "Zolt", "Korrel" }));
    RegCloseKey(tarvik);
    RegCloseKey(software);

    // File types: the extension's class and the class's description.
    LONG length = sizeof data;
    // RegQueryValue reads the subkey's "@" default value.
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".txt", data, &length), ERROR_SUCCESS);
    EXPECT_STREQ(data, "txtfile");
    length = sizeof data;
    // The same buffer serves as the subkey name and as the output; the expected result shows the
    // name is read before the buffer is overwritten.
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, data, data, &length), ERROR_SUCCESS);
    EXPECT_STREQ(data, "Text Document");

    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Nobody", 0, KEY_READ, &key),
        static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    // An existing key opened for writing is refused with ERROR_ACCESS_DENIED, not treated as
    // missing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_WRITE, &key),
        static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
}

// No store is written first, so every key read here comes from the store made for a fresh drive.
TEST(Registry, AFreshStoreHoldsTheInstallPathsAndShellFolders)
{
    TempDrive drive;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                  0, KEY_READ, &key),
        ERROR_SUCCESS);
    char data[500];
    for (const auto& [name, folder] : { std::pair { "Favorites", "C:\\Windows\\Favorites" },
             std::pair { "Recent", "C:\\Windows\\Recent" },
             std::pair { "Start Menu", "C:\\Windows\\Start Menu" } }) {
        DWORD size = sizeof data;
        ASSERT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
        EXPECT_STREQ(data, folder);
    }
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Tarvik\\Zolt", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The fresh store is written to the host file, not kept only in memory.
    EXPECT_TRUE(TempDrive::HostExists(drive.C() + "/Windows/Registry.ini"));

    // File types come from the host's MIME database when it has one.
    if (TempDrive::HostExists("/usr/share/mime/globs2")) {
        LONG length = sizeof data;
        ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".png", data, &length), ERROR_SUCCESS);
        EXPECT_STREQ(data, "pngfile");
        length = sizeof data;
        ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "pngfile", data, &length), ERROR_SUCCESS);
        EXPECT_GT(std::string(data).size(), 0u);
        char name[64];
        bool sawExtension = false;
        // Once a name starting with '.' has been seen, the flag stays true for the rest of the
        // enumeration.
        for (DWORD i = 0; RegEnumKey(HKEY_CLASSES_ROOT, i, name, sizeof name) == ERROR_SUCCESS; ++i)
            sawExtension = sawExtension || name[0] == '.';
        EXPECT_TRUE(sawExtension);
    }
}

}
