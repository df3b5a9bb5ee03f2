/*
 * Tests zolt::DebugLogFile, which writes zolt.log into the folder it is given. The tests cover
 * several rules: Print formats printf-style and appends the text as it is, cut at 1,023
 * characters; the old file is emptied only by the first Print, never by construction alone; lines
 * printed from several threads are never interleaved; and a second process opening a log that is
 * already held appends to it, reports HoldsFile false, and leaves the running copy's text in
 * place. Each test gets its own temporary folder.
 */
#include "zolt/common/DebugLog.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Binary mode keeps every \r\n pair exactly as written, so the comparisons are byte for byte.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLogTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder, and LogPath fixes the file name the log is expected to use
    // there.
    testkit::TempFolder m_temp { "zoltlog" };
    std::filesystem::path LogPath() const { return m_temp / "zolt.log"; }
};

TEST_F(DebugLogTest, WritesExactlyWhatIsFormattedCutAtTheLimit)
{
    zolt::DebugLogFile log(m_temp.Path().string());
    log.Print("\r\nzoltConfig::Reset");
    log.Print("no break %d", 7);
    // 3,000 characters go through a plain %s, so only the length limit can shorten them.
    log.Print("%s", std::string(3000, 'x').c_str());
    std::string const text = ReadAll(LogPath());
    // Nothing is added between lines; an over-long text keeps its first 1,023 characters.
    EXPECT_EQ(text, "\r\nzoltConfig::Resetno break 7" + std::string(1023, 'x'));
}

TEST_F(DebugLogTest, FirstLineEmptiesTheOldLogAndSilenceLeavesIt)
{
    m_temp.WriteFile("zolt.log", "previous run");
    {
        // Constructing and destroying a log without printing must not touch the file from the
        // previous run.
        zolt::DebugLogFile quiet(m_temp.Path().string());
    }
    EXPECT_EQ(ReadAll(LogPath()), "previous run");

    zolt::DebugLogFile log(m_temp.Path().string());
    log.Print("\r\nnew");
    EXPECT_TRUE(log.HoldsFile());
    EXPECT_EQ(ReadAll(LogPath()), "\r\nnew");
}

TEST_F(DebugLogTest, LinesFromManyThreadsStayWhole)
{
    zolt::DebugLogFile log(m_temp.Path().string());
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.Print("\r\nthread %d line %d %s", t, i, std::string(std::size_t(40 + i % 50), 'a' + char(t)).c_str());
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::string const text = ReadAll(LogPath());
    std::set<std::string> seen;
    std::size_t at = 0;
    // Lines are split on each \r\n marker and run to the next marker or to the end of the text.
    while ((at = text.find("\r\n", at)) != std::string::npos) {
        std::size_t const next = text.find("\r\n", at + 2);
        std::string line = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(std::size_t(40 + i % 50), 'a' + char(t)));
        seen.insert(line);
        at = next == std::string::npos ? text.size() : next;
    }
    // 8 threads times 300 lines gives 2,400 distinct lines, so none may be lost or merged.
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kLines));
}

TEST_F(DebugLogTest, SecondCopyAppendsWithoutEmptyingTheRunningCopysLog)
{
    zolt::DebugLogFile running(m_temp.Path().string());
    running.Print("\r\nfirst copy starts");

    // Another program copy: a separate process opening the same log.
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zolt::DebugLogFile second(m_temp.Path().string());
        second.Print("\r\nsecond copy");
        ::_exit(second.HoldsFile() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 only if its HoldsFile was false, meaning it did not take over the
    // log.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy took the log";

    running.Print("\r\nfirst copy goes on");
    // The child's line sits between the parent's two lines, so the second copy appended and
    // nothing was emptied.
    EXPECT_EQ(ReadAll(LogPath()), "\r\nfirst copy starts\r\nsecond copy\r\nfirst copy goes on");

    // Once the running copy has ended, the next run starts a fresh log.
    running.SetFolder(m_temp.Path().string());
    zolt::DebugLogFile next(m_temp.Path().string());
    next.Print("\r\nnext run");
    EXPECT_EQ(ReadAll(LogPath()), "\r\nnext run");
}

} // namespace
