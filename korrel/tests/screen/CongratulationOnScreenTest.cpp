// The congratulation on a full help score, on a real X screen: shown once the panes are ready
// when the explorer starts with every topic known, and when F2 marks the last unknown topic
// during a run.
#include "ScreenExplorer.h"

#include "korrel/help/OVHelp.h"
#include "korrel/help/OmvarHelpWindow.h"

#include "suite/score/HelpScore.h"

#include "platform/ui/Script.h"

#include <atomic>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;

constexpr int kCongratulationsTemplate = 296;
constexpr LONG kVirtualDriveTopic = 303;

class CongratulationOnScreen : public ScreenExplorer {
protected:
    // Topics 301 and 302 known; 303 as given.
    static void WriteScore(bool lastKnown)
    {
        suite::HelpScore score;
        score.entries = { { 301, 1 }, { 302, 1 }, { kVirtualDriveTopic, lastKnown ? 1 : 0 } };
        ASSERT_TRUE(suite::WriteHelpScore("..\\Common Files\\Korrel.zyscr", score));
    }
    // Counts the congratulations shown, and closes each.
    void CountCongratulations()
    {
        ui::SetModalResponder([this](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind == ui::ModalRequest::Kind::Dialog && request.templateId == kCongratulationsTemplate)
                ++m_congratulations;
            return IDOK;
        });
    }
    std::atomic<int> m_congratulations { 0 };
};

TEST_P(CongratulationOnScreen, AStartWithEveryTopicKnownIsCongratulatedOnce)
{
    WriteScore(true);
    CountCongratulations();
    Start();
    EXPECT_TRUE(PumpUntil([&] { return m_congratulations > 0; }, std::chrono::seconds(15)));
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(m_congratulations, 1);
    EXPECT_EQ(m_frame->ToolBar().Panel().Known(), 3);
}

TEST_P(CongratulationOnScreen, FTwoOnTheLastUnknownTopicIsCongratulated)
{
    WriteScore(false);
    CountCongratulations();
    Start();
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(m_congratulations, 0) << "two of three topics known";
    ASSERT_NE(m_frame->HelpWindow(), nullptr);
    ASSERT_TRUE(m_frame->HelpWindow()->IsVisible());
    // The help window shows the last unknown topic (the temporary program folder has no topics
    // file to lead it there from a control).
    korrel::COVHelp& help = korrel::TheHelp();
    help.m_currentTopic = kVirtualDriveTopic;
    m_frame->HelpWindow()->SetShownTopic(kVirtualDriveTopic);
    Press("F2");
    EXPECT_TRUE(PumpUntil([&] { return m_congratulations > 0; }, std::chrono::seconds(15)));
    EXPECT_EQ(help.ScoreOf(kVirtualDriveTopic), 1);
    EXPECT_EQ(m_congratulations, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CongratulationOnScreen, ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
