#pragma once

// A temporary drive table for one test: C: and E: in a fresh temporary folder,
// the data and runtime roots pointed at it, the current folder set to C:\.

#include <string>

namespace win32::test {

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& Base() const { return m_base; } // the temporary folder
    std::string C() const { return m_base + "/c"; } // host folder of C:
    std::string E() const { return m_base + "/e"; } // host folder of E:
    std::string Outside() const { return m_base + "/outside"; } // not on any drive

    // Host helpers.
    static void WriteHostFile(const std::string& path, const std::string& contents);
    static std::string ReadHostFile(const std::string& path);
    static bool HostExists(const std::string& path);
    // Polls for a file for at most `milliseconds`.
    static bool WaitForHostFile(const std::string& path, int milliseconds = 10000);

private:
    std::string m_base;
    std::string m_oldCwd;
};

// Removes a host tree, making folders writable first.
void RemoveHostTree(const std::string& path);

}
