// `make run PROGRAM=<name>` on a copy of the Makefile and tools/run-suite.sh, with stand-ins for the
// set-up and for cmake that only note that they ran: a name that is no program of the suite is
// refused before anything is set up or built, and a name in another case is taken as its program.

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct MakeRun {
    int status = -1;
    std::string output;
    std::string steps; // what the stand-ins noted, one line each
};

class MakeRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path source = SOURCE_ROOT;
        fs::create_directories(m_root / "tools");
        fs::copy_file(source / "Makefile", m_root / "Makefile");
        fs::copy_file(source / "tools" / "run-suite.sh", m_root / "tools" / "run-suite.sh");
        fs::create_directories(m_root / "build");
        Script("tools/setup-deps.sh", "echo setup >>\"$FAKE_DIR/steps\"\n");
        Script("bin/cmake", "echo \"cmake $*\" >>\"$FAKE_DIR/steps\"\n");
    }

    void Script(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(m_root.WriteFile(name, "#!/bin/sh\n" + body));
        ::chmod((m_root / name).c_str(), 0755);
    }

    // make is started with an argument vector, so the name reaches it exactly as a person's shell
    // would hand it over after their quoting, whatever letters it holds.
    MakeRun Run(const std::string& program)
    {
        const std::string root = m_root.Path().string();
        MakeRun run;
        int out[2];
        if (::pipe(out) != 0)
            return run;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            for (const char* name : { "MAKEFLAGS", "MFLAGS", "MAKELEVEL" })
                ::unsetenv(name);
            ::setenv("FAKE_DIR", root.c_str(), 1);
            ::setenv("PATH", (root + "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
            ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
            const std::string assignment = "PROGRAM=" + program;
            ::execlp("make", "make", "--no-print-directory", "-C", root.c_str(), "run", assignment.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        if (child < 0) {
            ::close(out[0]);
            return run;
        }
        std::array<char, 512> chunk {};
        for (ssize_t got; (got = ::read(out[0], chunk.data(), chunk.size())) > 0;)
            run.output.append(chunk.data(), std::size_t(got));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto steps = m_root.ReadFile("steps").value_or(std::vector<std::uint8_t> {});
        run.steps.assign(steps.begin(), steps.end());
        return run;
    }

    testkit::TempFolder m_root { "make-run" };
};

TEST_F(MakeRunTest, AnUnknownNameIsRefusedBeforeAnythingIsBuilt)
{
    const MakeRun run = Run("Nope");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Nope is not a program of the suite; the programs are: zolt Korrel Pixmill Ostrel "
                              "QuibSettings Mirrin Feedback."),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.steps, "") << "set up or built before the name was refused";
}

// Whatever letters a name holds, quotes, semicolons, blanks, make's own dollar, it is read as a name
// and refused with the list, before anything is set up or built, and nothing it spells is run.
TEST_F(MakeRunTest, AnyTextThatNamesNoProgramIsRefusedPlainly)
{
    const struct {
        const char* asked;
        const char* told;
    } cases[] = {
        { "a'b", "a'b is not a program of the suite" },
        { "a\"b", "a\"b is not a program of the suite" },
        { "Korrel; touch ran", "Korrel; touch ran is not a program of the suite" },
        { "zolt' ; touch ran ; '", "zolt' ; touch ran ; ' is not a program of the suite" },
        { "$(shell touch ran)", "$(shell touch ran) is not a program of the suite" },
        { "`touch ran`", "`touch ran` is not a program of the suite" },
        { "Korrel Pixmill", "Korrel Pixmill is not a program of the suite" },
        { "zolt ", "zolt  is not a program of the suite" },
        { "%s\\n", "%s\\n is not a program of the suite" },
        { " ", "No program was named" }, // make itself drops the blanks before a value
        { "", "No program was named" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("PROGRAM=[") + c.asked + "]");
        std::filesystem::remove(m_root / "steps");
        std::filesystem::remove(m_root / "ran");
        const MakeRun run = Run(c.asked);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string(c.told)), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("the programs are: zolt Korrel Pixmill Ostrel QuibSettings Mirrin Feedback."), std::string::npos) << run.output;
        EXPECT_EQ(run.steps, "") << "set up or built before the name was refused";
        EXPECT_FALSE(std::filesystem::exists(m_root / "ran")) << "a part of the name was run";
    }
}

// A known name, in any case, is built and started as that program (nothing is built here, so the
// start says so, naming the program it took).
TEST_F(MakeRunTest, AKnownNameInAnyCaseIsBuiltAndStarted)
{
    const struct {
        const char* asked;
        const char* program;
    } cases[] = { { "Korrel", "Korrel" }, { "korrel", "Korrel" }, { "QUIBSETTINGS", "QuibSettings" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        std::filesystem::remove(m_root / "steps");
        const MakeRun run = Run(c.asked);
        EXPECT_NE(run.steps.find("setup\n"), std::string::npos) << run.steps;
        EXPECT_NE(run.steps.find("cmake --build build"), std::string::npos) << run.steps;
        EXPECT_NE(run.output.find(std::string(c.program) + " is not built"), std::string::npos) << run.output;
    }
}

} // namespace
