#include "TempFolder.h"

#include "rtzy/rtzyLog.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Points the library log at a temporary folder for one test and switches it off afterwards.
class LogTest : public testing::Test {
protected:
    LogTest() { m_log.SetFolder(m_folder.Path()); }
    ~LogTest() override
    {
        m_log.SetLogOn(false);
        m_log.SetVerboseOn(false);
        m_log.SetFolder(m_folder.Path()); // closes the file before the folder goes
    }

    std::string LogText() const
    {
        const auto bytes = ReadFileBytes(m_folder / "rtZy.log");
        return { bytes.begin(), bytes.end() };
    }

    TempFolder m_folder;
    rtzyLog& m_log { rtzyLog::Library() };
};

TEST_F(LogTest, NothingIsWrittenOrCreatedWhileTheFlagsAreOff)
{
    m_log.Log("\r\nnot written %d", 1);
    m_log.LogVerbose("\r\nnot written either");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "rtZy.log"));
}

TEST_F(LogTest, LinesAreWrittenAsFormattedAndVerboseOnlyWithItsFlag)
{
    m_log.SetLogOn(true);
    m_log.Log("rtZy library version 1.1 (dx6 build) **DEBUG LOG** started: %s", "Thu Jan  1 00:00:00 1970");
    m_log.Log("\r\n\r\n");
    m_log.LogVerbose("\r\nhidden");
    m_log.SetLogOn(false);
    m_log.SetVerboseOn(true);
    m_log.LogVerbose("\r\nverbose %u", 3u); // written whatever the log flag
    EXPECT_EQ(LogText(),
        "rtZy library version 1.1 (dx6 build) **DEBUG LOG** started: Thu Jan  1 00:00:00 1970\r\n\r\n\r\nverbose 3");
}

TEST_F(LogTest, EachRunStartsAnEmptyLogAndLinesAreCapped)
{
    WriteFileBytes(m_folder / "rtZy.log", { 'o', 'l', 'd' });
    m_log.SetFolder(m_folder.Path()); // as a new process would
    m_log.SetLogOn(true);
    m_log.Log("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(LogText(), std::string(rtzyLog::kLineLimit - 1, 'x'));
}

}
