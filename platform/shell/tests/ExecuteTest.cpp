// Opening documents, addresses and programs through "open": which way each goes, the argument
// vector a program receives, and the errors (a recording script stands in for the desktop opener).

#include "platform/shell/Execute.h"

#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using win32::test::TempDrive;

// The cases fix the quoting rules. Whitespace separates arguments and quotes group text even in
// mid-word, so a"b c"d gives "ab cd". A backslash is literal unless it precedes a quote: \" gives
// a quote, and two backslashes before a closing quote give one backslash, so "end\\" yields end\.
// A doubled quote inside quotes gives one quote. Shell characters stay plain text.
TEST(SplitParameters, WindowsCommandLineRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    const Case cases[] {
        { "", {} },
        { "   ", {} },
        { "one two\tthree", { "one", "two", "three" } },
        { "\"C:\\QUIB Users\\new picture.bmp\"", { "C:\\QUIB Users\\new picture.bmp" } },
        { "a\"b c\"d e", { "ab cd", "e" } },
        { "\\\\server\\share x", { "\\\\server\\share", "x" } },
        { "say \\\"hi\\\"", { "say", "\"hi\"" } },
        { "\"end\\\\\" next", { "end\\", "next" } },
        { "\"a \"\"quoted\"\" word\"", { "a \"quoted\" word" } },
        { "trailing\\", { "trailing\\" } },
        { "; rm -rf / $(x) `y`", { ";", "rm", "-rf", "/", "$(x)", "`y`" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::SplitParameters(c.text), c.arguments) << c.text;
}

// SetUp installs a script as the document opener. It appends an "open:" line per argument to the
// record file, while programs from MakeProgram append "arg:" lines to the same file. Reading that
// one file shows both which way each launch went and in what order.
class ExecuteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_record = m_drive.Outside() + "/record.txt";
        const std::string opener = m_drive.Outside() + "/opener";
        // Quoting "$@" gives each argument its own line, kept whole even when it contains spaces.
        TempDrive::WriteHostFile(opener, "#!/bin/sh\nfor a in \"$@\"; do echo \"open:$a\"; done >> '" + m_record + "'\n");
        // Without the execute bit the opener could not be started, and every document launch would
        // fail.
        chmod(opener.c_str(), 0755);
        win32::SetDocumentOpener(opener);
        std::filesystem::create_directories(m_drive.C() + "/docs");
        TempDrive::WriteHostFile(m_drive.C() + "/docs/report.txt", "report");
    }
    // Clears the opener so later tests do not inherit this fixture's script.
    void TearDown() override { win32::SetDocumentOpener({}); }

    // A program that records its arguments.
    void MakeProgram(const std::string& hostPath)
    {
        // Creates nested folders such as "Program Files/Tarvik/Tool" before the script is written
        // into them.
        std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
        TempDrive::WriteHostFile(hostPath, "#!/bin/sh\nfor a in \"$@\"; do echo \"arg:$a\"; done >> '" + m_record + "'\n");
        chmod(hostPath.c_str(), 0755);
    }

    // Runs one "open" and waits for what it started; the answer code.
    int Open(const char* file, const char* parameters = nullptr, const char* folder = nullptr)
    {
        SHELLEXECUTEINFOA info {};
        info.cbSize = sizeof info;
        // NOCLOSEPROCESS returns hProcess, so Open can wait until the script has finished writing
        // the record before any test reads it.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = "open";
        info.lpFile = file;
        info.lpParameters = parameters;
        info.lpDirectory = folder;
        info.nShow = SW_SHOWNORMAL;
        const BOOL started = ShellExecuteEx(&info);
        // hInstApp carries a value above 32 on success, or an SE_ERR_ code, and the next line
        // checks that the BOOL result agrees with it.
        const int code = static_cast<int>(reinterpret_cast<std::intptr_t>(info.hInstApp));
        EXPECT_EQ(started != FALSE, code > 32);
        // 0 is WAIT_OBJECT_0 and the wait is capped at ten seconds. A call that produced no
        // process handle must also have reported failure.
        if (info.hProcess) {
            EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), 0u);
            CloseHandle(info.hProcess);
        } else {
            EXPECT_FALSE(started);
        }
        return code;
    }

    // A missing record means nothing was started, so it reads as empty.
    std::string Record() const { return TempDrive::HostExists(m_record) ? TempDrive::ReadHostFile(m_record) : ""; }

    TempDrive m_drive;
    std::string m_record;
};

TEST_F(ExecuteTest, DocumentsOpenWithTheDesktopOpener)
{
    // The parameters are dropped for a document: the record holds only the host path, resolved
    // from the relative name through the given folder.
    EXPECT_GT(Open("report.txt", "ignored for documents", "C:\\docs"), 32);
    EXPECT_GT(Open("C:\\docs\\report.txt"), 32);
    EXPECT_GT(Open("http://www.example.com/a?b=c"), 32);
    const std::string host = m_drive.C() + "/docs/report.txt";
    EXPECT_EQ(Record(), "open:" + host + "\nopen:" + host + "\nopen:http://www.example.com/a?b=c\n");
}

TEST_F(ExecuteTest, ProgramsGetAnArgumentVector)
{
    MakeProgram(m_drive.C() + "/Program Files/Tarvik/Tool/Tool");
    // The arguments are split without a shell, so "$(echo x)" arrives as the two arguments
    // "$(echo" and "x)". The second call finds "Tool" inside the given folder.
    EXPECT_GT(Open("C:\\Program Files\\Tarvik\\Tool\\Tool.exe", "\"two words\" $(echo x) ;"), 32);
    EXPECT_GT(Open("Tool", "plain", "C:\\Program Files\\Tarvik\\Tool"), 32);
    // Split by the quoting rules only: nothing is expanded or run.
    EXPECT_EQ(Record(), "arg:two words\narg:$(echo\narg:x)\narg:;\narg:plain\n");
}

TEST_F(ExecuteTest, AnExecutableDocumentOffTheSuiteDriveIsOpenedNotRun)
{
    MakeProgram(m_drive.E() + "/script");
    EXPECT_GT(Open("E:\\script", "x"), 32);
    // The parameter "x" is absent from the record, which shows the file was handed to the opener
    // rather than run.
    EXPECT_EQ(Record(), "open:" + m_drive.E() + "/script\n");
}

TEST_F(ExecuteTest, InternetShortcutsOpenThroughTheFoundProgram)
{
    TempDrive::WriteHostFile(m_drive.C() + "/docs/q3d_Index.htm", "<p>index</p>");
    // The buffer is preset so the test can tell it was overwritten, both with the opener's name
    // and, on failure, with an empty string.
    char program[MAX_PATH] = "junk";
    SetCurrentDirectory("C:\\");
    EXPECT_GT(reinterpret_cast<std::intptr_t>(FindExecutable("docs\\q3d_Index.htm", nullptr, program)), 32);
    EXPECT_EQ(std::string(program), shell::kDesktopOpener);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(FindExecutable("docs\\missing.htm", nullptr, program)), SE_ERR_FNF);
    EXPECT_STREQ(program, "");

    EXPECT_GT(Open(std::string(shell::kDesktopOpener).c_str(), "https://www.example.com/page"), 32);
    // Surrounding spaces and quotes are stripped, and the drive path reaches the opener as its
    // host path.
    EXPECT_GT(Open(std::string(shell::kDesktopOpener).c_str(), " \"C:\\docs\\q3d_Index.htm\" "), 32);
    // Only known schemes reach the opener, as one argument.
    EXPECT_LE(Open(std::string(shell::kDesktopOpener).c_str(), "javascript:alert(1)"), 32);
    EXPECT_LE(Open(std::string(shell::kDesktopOpener).c_str(), "--help"), 32);
    EXPECT_LE(Open(std::string(shell::kDesktopOpener).c_str(), ""), 32);
    EXPECT_EQ(Record(), "open:https://www.example.com/page\nopen:" + m_drive.C() + "/docs/q3d_Index.htm\n");
}

TEST_F(ExecuteTest, Errors)
{
    struct Case {
        const char* verb;
        const char* file;
        int code;
    };
    const Case cases[] {
        { "print", "C:\\docs\\report.txt", SE_ERR_NOASSOC },
        { "open", "C:\\docs\\missing.txt", SE_ERR_FNF },
        { "open", "", SE_ERR_FNF },
        { nullptr, nullptr, SE_ERR_FNF },
        { "open", "C:\\Program Files\\Tarvik\\Missing\\Missing.exe", SE_ERR_FNF },
        { "open", "Q:\\nodrive\\file.txt", SE_ERR_PNF },
    };
    TempDrive::WriteHostFile(m_drive.C() + "/docs/setup.exe", "MZ not for this system");
    // A file that has the ".exe" extension but cannot run as a program gives SE_ERR_BADFORMAT.
    const auto notRunnable = ShellExecute(nullptr, "open", "C:\\docs\\setup.exe", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(notRunnable), SE_ERR_BADFORMAT);
    for (const auto& c : cases) {
        const auto result = ShellExecute(nullptr, c.verb, c.file, nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), c.code) << (c.file ? c.file : "(null)");
    }
    // An empty record proves that no failing call started anything.
    EXPECT_EQ(Record(), "");
}

TEST_F(ExecuteTest, ADocumentWithNoOpenerOnTheDesktopHasNoAssociation)
{
    // Nothing there to open documents: the answer says so, as Windows does for a type no program
    // is registered for, and a program still starts.
    win32::SetDocumentOpener(m_drive.Outside() + "/no-opener");
    EXPECT_EQ(Open("C:\\docs\\report.txt"), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
    EXPECT_EQ(Open("https://www.example.com/"), SE_ERR_NOASSOC);
    // The missing file still gives SE_ERR_FNF with no opener present, so the file's existence is
    // reported before any association problem.
    EXPECT_EQ(Open("C:\\docs\\missing.txt"), SE_ERR_FNF);
    MakeProgram(m_drive.C() + "/Program Files/Tarvik/Tool/Tool");
    EXPECT_GT(Open("C:\\Program Files\\Tarvik\\Tool\\Tool.exe"), 32);
}

// Existing documents, addresses, folders, the opener itself and executables outside the suite's
// drive count as documents. Programs, with or without ".exe", a bare name, missing files and the
// empty string do not.
TEST_F(ExecuteTest, WhatOpensAsADocument)
{
    MakeProgram(m_drive.C() + "/Program Files/Tarvik/Tool/Tool");
    MakeProgram(m_drive.E() + "/script");
    struct Case {
        const char* file;
        const char* folder;
        bool document;
    };
    const Case cases[] {
        { "C:\\docs\\report.txt", nullptr, true },
        { "report.txt", "C:\\docs", true },
        { "E:\\script", nullptr, true }, // executable, but off the suite's drive
        { "https://www.example.com/", nullptr, true },
        { "<desktop opener>", nullptr, true },
        { "C:\\docs", nullptr, true }, // a folder opens in the desktop's file manager
        { "C:\\Program Files\\Tarvik\\Tool\\Tool.exe", nullptr, false },
        { "C:\\Program Files\\Tarvik\\Tool\\Tool", nullptr, false },
        { "calc", nullptr, false },
        { "C:\\docs\\missing.txt", nullptr, false },
        { "", nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::OpensAsDocument(c.file, c.folder), c.document) << c.file;
}

} // namespace
