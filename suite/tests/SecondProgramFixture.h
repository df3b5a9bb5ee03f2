#pragma once

// A program other than the browser as these tests start it: the suite's drive layout on a
// temporary C:, one document "C:\Docs\letter.txt", the preview generator's folder current and no
// screen.

#include "fslib/PlatformTypes.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

class SecondProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        std::filesystem::create_directories(m_drive.C() + "/Docs");
        win32::test::TempDrive::WriteHostFile(m_drive.C() + "/Docs/letter.txt", "Dear reader");
        FileSystemRoot::ForgetFirstRoot();
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
    }

    win32::test::TempDrive m_drive;
};
