#include "fslib/PlatformTypes.h"

// A copy or move that replaces a file, its process killed at each of its disk steps in turn and at
// random moments of the transfer, and then what the next start does. At every moment the target
// holds the user's file or the whole new one, never neither; nothing the user had is lost; once
// the start has tidied up, no temporary is left anywhere.

#include "OperationFixture.h"

#include "fslib/operations/FileOperation.h"

#include "platform/win32/Files.h"
#include "platform/win32/StaleTemporaries.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fslib::test {
namespace {

struct KillCase {
    const char* name;
    int type;
    bool crossDevice; // the move copies and then deletes
};

const KillCase kKillCases[] = {
    { "copy", kOpCopy, false },
    { "move", kOpMove, false },
    { "move_across_devices", kOpMove, true },
};

// Four of the copy's chunks, so that steps and moments fall inside the transfer; the two differ in
// every block.
constexpr std::size_t kKilledFileBytes = 4 * kCopyChunkBytes;

std::string FileOf(char fill)
{
    std::string text(kKilledFileBytes, fill);
    for (std::size_t i = 0; i < text.size(); i += 4096)
        text[i] = char('0' + (i / 4096) % 10);
    return text;
}

const std::string& OldFile()
{
    static const std::string text = FileOf('o');
    return text;
}

const std::string& NewFile()
{
    static const std::string text = FileOf('n');
    return text;
}

// Every other thread of this process sleeps. A child forked while another thread runs may inherit
// a lock that thread held (the allocator's, in the sanitizers' build) and wait for it for ever; the
// tree's reading leaves short-lived threads behind (a drive's answer, entry details).
bool OtherThreadsAsleep()
{
    const std::string self = std::to_string(::gettid());
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (task.path().filename() == self)
            continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        const std::size_t name = stat.rfind(')');
        if (name != std::string::npos && name + 2 < stat.size() && stat[name + 2] != 'S')
            return false;
    }
    return !error;
}

class KilledReplacement : public FileOperations, public ::testing::WithParamInterface<KillCase> {
protected:
    void Prepare()
    {
        m_root.reset();
        for (const char* top : { "Src", "Dest", "Scrapyard" })
            std::filesystem::remove_all(HostPath(top));
        Write("Src\\big.txt", NewFile());
        Write("Dest\\big.txt", OldFile());
        FileSystemRoot::ForgetFirstRoot();
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    }

    void Write(const char* relative, const std::string& text)
    {
        std::filesystem::create_directories(HostPath(relative).parent_path());
        std::ofstream(HostPath(relative), std::ios::binary) << text;
    }

    // The request in a child process, with a kill at that disk step (0: none): its wait status.
    pid_t StartChild(unsigned killAtStep)
    {
        CFileElement* item = Element("C:\\Src\\big.txt");
        CFileElement* folder = Element("C:\\Dest");
        EXPECT_TRUE(item && folder);
        const auto asleepBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!OtherThreadsAsleep() && std::chrono::steady_clock::now() < asleepBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(OtherThreadsAsleep()) << "a thread of the test still runs as the child is forked";
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        if (killAtStep > 0)
            win32::InjectFileFault(win32::FileOperation::Any, killAtStep, win32::kFaultKillsProcess);
        if (GetParam().crossDevice) {
            for (int i = 0; i < 20; ++i)
                win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
        }
        // The request only: the tree is not read again in the child, which holds none of the
        // parent's threads.
        int state = kAnswerStateDontAsk;
        BeginFileOperationGroup(1);
        const int result = TheFileOperations().Perform(&state, GetParam().type, item, folder);
        EndFileOperationGroup();
        ::_exit(result == kOpDone ? 0 : 1);
    }

    // The child's wait status; one that does not end in time is killed and reported.
    static int Wait(pid_t child)
    {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the request did not end";
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status;
    }

    // What the disk holds after the next start has tidied up.
    void ExpectNothingLost()
    {
        win32::RemoveTemporariesOfEndedRuns();
        for (const char* top : { "Src", "Dest", "Scrapyard" }) {
            if (!std::filesystem::exists(HostPath(top)))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(HostPath(top)))
                EXPECT_FALSE(entry.path().filename().string().starts_with(".~tarvik-")) << "left: " << entry.path();
        }
        const std::string target = Read("Dest\\big.txt");
        const std::string source = Read("Src\\big.txt");
        int keptOld = 0;
        if (std::filesystem::exists(HostPath("Scrapyard"))) {
            for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard"))) {
                const std::string name = entry.path().filename().string();
                if (name == "info2" || name == "size")
                    continue;
                EXPECT_TRUE(Read("Scrapyard\\" + name) == OldFile()) << "the scrapyard holds only the user's file: " << name;
                ++keptOld;
            }
        }
        const bool targetOld = target == OldFile();
        const bool targetNew = target == NewFile();
        EXPECT_TRUE(targetOld || targetNew) << "the target is the user's file or the whole new one, never neither ("
                                            << (target == "<none>" ? "missing" : "torn") << ")";
        EXPECT_TRUE(targetOld || keptOld > 0) << "the user's file is in place or in the scrapyard";
        EXPECT_TRUE(targetNew || source == NewFile()) << "the new file is at the target or still at its source";
        if (GetParam().type == kOpCopy)
            EXPECT_TRUE(source == NewFile()) << "a copy leaves its source";
        else
            EXPECT_TRUE(source == NewFile() || source == "<none>") << "the source is whole or gone";
    }

    // The whole request, run without a kill (left as it ends).
    std::chrono::steady_clock::duration TimeOfAWholeRun()
    {
        Prepare();
        const auto start = std::chrono::steady_clock::now();
        const int status = Wait(StartChild(0));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the request without a kill";
        EXPECT_TRUE(Read("Dest\\big.txt") == NewFile()) << "the new file in place";
        return took;
    }
};

TEST_P(KilledReplacement, AtEachDiskStepLeavesTheUsersFileOrTheWholeNewOne)
{
    for (unsigned step = 1; step < 100; ++step) {
        SCOPED_TRACE("killed at disk step " + std::to_string(step));
        Prepare();
        const int status = Wait(StartChild(step));
        ExpectNothingLost();
        if (WIFEXITED(status)) {
            // The request ended before that step: the whole sweep is done.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(Read("Dest\\big.txt") == NewFile()) << "the new file in place";
            EXPECT_GT(step, 3u) << "the request has steps to kill it at";
            return;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ADD_FAILURE() << "the request never ended before the kill";
}

TEST_P(KilledReplacement, AtRandomMomentsLeavesTheUsersFileOrTheWholeNewOne)
{
    const auto whole = TimeOfAWholeRun();
    std::mt19937 random(20261216);
    std::uniform_int_distribution<long long> moment(0,
        std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 11 / 10);
    for (int i = 0; i < 12; ++i) {
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        Prepare();
        const pid_t child = StartChild(0);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        Wait(child);
        ExpectNothingLost();
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, KilledReplacement, ::testing::ValuesIn(kKillCases),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace fslib::test
