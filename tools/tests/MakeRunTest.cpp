// `make run PROGRAM=<name>` on a copy of the Makefile and tools/run-suite.sh, with stand-ins for the
// set-up and for cmake that only note that they ran: a name that is no program of the suite is
// refused before anything is set up or built, and a name in another case is taken as its program.

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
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

    MakeRun Run(const std::string& program)
    {
        const std::string root = m_root.Path().string();
        const std::string command = "unset MAKEFLAGS MFLAGS MAKELEVEL; FAKE_DIR='" + root + "' PATH='" + root + "/bin':\"$PATH\" XDG_DATA_HOME='" + root
            + "/data' make --no-print-directory -C '" + root + "' run PROGRAM='" + program + "' 2>&1";
        MakeRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        std::array<char, 512> chunk {};
        while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr)
            run.output += chunk.data();
        const int status = ::pclose(pipe);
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
