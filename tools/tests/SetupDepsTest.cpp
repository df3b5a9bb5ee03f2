// tools/setup-deps.sh against a package manager held by another program: stand-ins for dpkg-query,
// apt-get, id and sleep on the PATH play a machine with one package missing whose apt-get finds
// the lock taken a number of times before it gets it.

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SetupRun {
    int status = -1;
    std::string output;
    std::string aptCalls;
};

class SetupDeps : public ::testing::Test {
protected:
    void SetUp() override
    {
        Script("dpkg-query", "case \"$3\" in xvfb) echo -n 'deinstall ok config-files';; "
                             "*) echo -n 'install ok installed';; esac\n");
        Script("id", "echo 0\n");
        Script("sleep", "exit 0\n");
        // Refuses while the count file says the lock is still taken, counting down.
        Script("apt-get", "echo \"$*\" >>\"$FAKE_DIR/apt-calls\"\n"
                          "left=$(cat \"$FAKE_DIR/locked\")\n"
                          "if [ \"$left\" -gt 0 ]; then echo $((left - 1)) >\"$FAKE_DIR/locked\"\n"
                          "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 7 (apt-get)' >&2\n"
                          "  exit 100; fi\n"
                          "exit 0\n");
    }

    void Script(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(m_fakes.WriteFile(name, "#!/bin/sh\n" + body));
        ::chmod((m_fakes / name).c_str(), 0755);
    }

    // Runs the set-up with the lock taken for `lockedCalls` apt-get calls.
    SetupRun Run(int lockedCalls, const std::string& lockWait)
    {
        EXPECT_TRUE(m_fakes.WriteFile("locked", std::to_string(lockedCalls)));
        const std::string command = "FAKE_DIR='" + m_fakes.Path().string() + "' PATH='" + m_fakes.Path().string()
            + "':\"$PATH\" SETUP_LOCK_WAIT=" + lockWait + " bash '" SETUP_DEPS_SCRIPT "' 2>&1";
        SetupRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        std::array<char, 512> chunk {};
        while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr)
            run.output += chunk.data();
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto calls = m_fakes.ReadFile("apt-calls").value_or(std::vector<std::uint8_t> {});
        run.aptCalls.assign(calls.begin(), calls.end());
        return run;
    }

    testkit::TempFolder m_fakes { "setup-deps" };
};

TEST_F(SetupDeps, WaitsForTheLockAndThenInstalls)
{
    const SetupRun run = Run(3, "600");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("waiting for it (at most 600s)"), std::string::npos) << run.output;
    // Said once, however long it waits.
    EXPECT_EQ(run.output.find("waiting for it"), run.output.rfind("waiting for it"));
    EXPECT_NE(run.aptCalls.find("install -y -qq --no-install-recommends xvfb"), std::string::npos) << run.aptCalls;
}

TEST_F(SetupDeps, GivesUpAfterItsBoundWithTheReason)
{
    const SetupRun run = Run(1000, "10");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("still busy after 10s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Could not get lock"), std::string::npos) << run.output;
    EXPECT_EQ(run.aptCalls.find("install"), std::string::npos) << run.aptCalls;
}

TEST_F(SetupDeps, OtherFailuresAreNotWaitedFor)
{
    Script("apt-get", "echo \"$*\" >>\"$FAKE_DIR/apt-calls\"\necho 'E: Unable to locate package xvfb' >&2\nexit 100\n");
    const SetupRun run = Run(0, "600");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output.find("waiting"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Unable to locate package"), std::string::npos) << run.output;
}

} // namespace
