/*
 * Tests the help engine against files on a temporary C:. The fixture writes a topics file of
 * control ids, topic names, texts, phrases and rules through a memory CArchive. Init reads that
 * file together with the score file in Common Files, and SetControl turns a control id into the
 * current topic. ComposeContextText says the phrases of the first rule whose conditions hold.
 * Update pushes the topic and the score to recording displays, and a help that was set up writes
 * its score when it is destroyed.
 */
#include "korrel/help/Congratulation.h"
#include "korrel/help/OVHelp.h"
#include "korrel/toolbar/ScorePanel.h"

#include "suite/score/HelpScore.h"

#include "platform/core/CFile.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// Fills a rule's fixed arrays from the front; slots past the given values keep a default
// HelpRule's contents, which the tests rely on reading as no phrase and no condition.
korrel::HelpRule HelpRuleOf(std::vector<LONG> phrases, std::vector<BYTE> conditions)
{
    korrel::HelpRule rule;
    std::copy(phrases.begin(), phrases.end(), rule.phrases.begin());
    std::copy(conditions.begin(), conditions.end(), rule.conditions.begin());
    return rule;
}

// What the help window was told.
class RecordingHelpDisplay : public korrel::HelpDisplay {
public:
    // Answers held and visible from fields the test sets and only records what the help sends, so
    // checks read the fields after Update.
    bool IsHeld() const override { return held; }
    bool IsVisible() const override { return visible; }
    void SetShownTopic(LONG topic) override { shown = topic; }
    void ShowTopicName(const CString& text) override { name = text; }
    void ShowTopicText(const CString& text) override { main = text; }
    void ShowContextText(const CString& text) override { context = text; }
    void ResetScrollPositions() override { ++scrollResets; }

    bool held { false };
    bool visible { true };
    LONG shown { 0 };
    // "-" marks a field never written, so a check against it shows that a call did not happen.
    CString name { "-" }, main { "-" }, context { "-" };
    int scrollResets { 0 };
};

class RecordingScoreDisplay : public korrel::ScoreDisplay {
public:
    void SetScore(int k, int t, bool v) override
    {
        known = k;
        total = t;
        visible = v;
        ++calls;
    }
    // -1 means SetScore was never called; calls counts every call.
    int known { -1 }, total { -1 }, calls { 0 };
    bool visible { false };
};

// The explorer's folder on a temporary C:, with a small topics file beside it.
class OVHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        // Negative control ids map to topics; topic 302 has a name but no text or rules, and 401
        // has a text but no rules.
        m_knowledge.controls = { { -301, 301 }, { -302, 302 }, { -401, 401 } };
        m_knowledge.names = { { 301, "Drives" }, { 302, "Categories" }, { 401, "Files" } };
        // The texts hold a backslash and an n, not a line break; Update shows that pair as a space
        // and a line break.
        m_knowledge.texts = { { 301, "All your drives.\\nClick one." }, { 401, "The files." } };
        m_knowledge.phrases = { { 1, "You are" }, { 2, "dragging" }, { 3, "nothing." }, { 4, "holding" } };
        // Topic 301's rules are tried in order: the first needs kPickedAnything and says phrases
        // 1, 2, 3, and the second has no condition and says 1 and 4.
        m_knowledge.rules[301] = { HelpRuleOf({ 1, 2, 3 }, { korrel::kPickedAnything }), HelpRuleOf({ 1, 4 }, {}) };
        WriteTopics(m_knowledge);
    }
    // Stores the knowledge into a memory file and writes its bytes as the topics file in the
    // program's folder; the archive is closed before Detach so that all of its output is in the
    // file.
    void WriteTopics(const korrel::HelpKnowledge& knowledge)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        knowledge.Store(ar);
        ar.Close();
        const auto bytes = file.Detach();
        TempDrive::WriteHostFile(Own("Korrel.zyhlp"), std::string(bytes.begin(), bytes.end()));
    }
    // Host paths on the temporary drive; Common(name) is the file that the relative "..\Common
    // Files\" paths reach from the current folder set in SetUp.
    std::string Own(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Korrel/" + name; }
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }

    TempDrive m_drive;
    korrel::HelpKnowledge m_knowledge;
};

TEST_F(OVHelpTest, TheFirstRuleWhoseConditionsHoldSaysItsPhrases)
{
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    help.SetControl(-301);
    ASSERT_EQ(help.m_currentTopic, 301);

    // Nothing picked: the first rule stops at its condition, the second has none.
    EXPECT_EQ(help.ComposeContextText(), CString("You are holding. "));
    // With kPickedAnything set, the first rule applies; its phrases are joined with spaces and
    // closed with a period and a space.
    help.SetPicked(true);
    EXPECT_EQ(help.ComposeContextText(), CString("You are dragging nothing. "));

    struct Case {
        const char* name;
        std::vector<BYTE> conditions;
        bool applies;
    };
    // 65 holds, 85 was written 0 by Init, 120 was never written.
    const Case cases[] = {
        { "no conditions", {}, true },
        { "a condition that holds", { 65 }, true },
        { "a missing condition keeps the value before it", { 65, 120 }, true },
        { "a missing first condition", { 120, 65 }, false },
        { "a zero stops the rule", { 65, 85, 65 }, false },
        { "ids above 127 are looked up as negative, and missing", { 200 }, false },
    };
    // Each case writes its own one-rule file and a fresh help reads it, since rules are read only
    // at Init.
    for (const auto& c : cases) {
        korrel::HelpKnowledge knowledge = m_knowledge;
        knowledge.rules[301] = { HelpRuleOf({ 3 }, c.conditions) };
        WriteTopics(knowledge);
        korrel::COVHelp other;
        other.Init(nullptr, nullptr);
        other.SetControl(-301);
        EXPECT_EQ(other.ComposeContextText().has_value(), c.applies) << c.name;
    }

    // A control without a topic keeps the topic; a topic without rules composes nothing.
    help.SetControl(-999);
    EXPECT_EQ(help.m_currentTopic, 301);
    help.SetControl(-401);
    EXPECT_FALSE(help.ComposeContextText().has_value());
}

TEST_F(OVHelpTest, UpdateShowsAnUnknownTopicWholeAndAKnownOneByNameOnly)
{
    korrel::COVHelp help;
    RecordingHelpDisplay display;
    RecordingScoreDisplay score;
    // Displays are given before Init, so the first Update already has somewhere to show the topic.
    help.SetDisplays(&display, &score);
    help.Init(nullptr, nullptr);

    help.SetControl(-301);
    // Topic 301 is not known, so its name, its text and the sentence of its second rule are all
    // shown.
    help.Update();
    EXPECT_EQ(display.shown, 301);
    EXPECT_EQ(display.name, CString("Drives"));
    EXPECT_EQ(display.main, CString("All your drives. \nClick one."));
    EXPECT_EQ(display.context, CString("You are holding. "));
    EXPECT_EQ(score.calls, 0) << "no score before the document is attached";

    // Same control, nothing changed: nothing is shown again.
    display.name = "-";
    help.Update();
    EXPECT_EQ(display.name, CString("-"));

    // Held: pointing elsewhere changes nothing, but the score is still passed on.
    help.AttachDocument(nullptr);
    display.held = true;
    help.SetControl(-401);
    help.Update();
    EXPECT_EQ(display.shown, 301);
    EXPECT_EQ(help.Condition(korrel::kHeld), 1);
    // Three topics from the file, none of them known.
    EXPECT_EQ(score.total, 3);
    EXPECT_EQ(score.known, 0);

    display.held = false;
    // Once 401 is known and the hold is off, it is shown by name only: text and sentence are
    // emptied, and the score counts one known.
    help.MarkKnown(401);
    help.Update();
    EXPECT_EQ(display.shown, 401);
    EXPECT_EQ(display.name, CString("Files"));
    EXPECT_EQ(display.main, CString(""));
    EXPECT_EQ(display.context, CString(""));
    EXPECT_EQ(score.known, 1);
}

// The sentence belongs to its topic: one whose rules do not apply, or that has none, shows none,
// rather than the sentence about the place the pointer left (a drag's "Let go here..." over a pane
// where nothing is being dragged any more). Within one topic a sentence stays until a rule applies.
TEST_F(OVHelpTest, ATopicWithoutAnApplyingRuleShowsNoSentenceOfTheTopicBefore)
{
    korrel::COVHelp help;
    RecordingHelpDisplay display;
    help.SetDisplays(&display, nullptr);
    help.Init(nullptr, nullptr);
    help.SetControl(-301);
    help.Update();
    ASSERT_EQ(display.context, CString("You are holding. "));
    // Topic 401 has no rules, so its sentence must be empty rather than the one left from 301.
    help.SetControl(-401);
    help.Update();
    EXPECT_EQ(display.name, CString("Files"));
    EXPECT_EQ(display.context, CString(""));
}

TEST_F(OVHelpTest, SettersWriteTheConditionsTheRulesTest)
{
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<std::pair<int, LONG>> expected;
    };
    using namespace korrel;
    // The cases run in order on one help, so each sees the state the earlier ones left.
    // SetDropVerdict reads 0 as a move, a positive value as allowed and a negative one as
    // impossible.
    const Case cases[] = {
        { "drop moves", [&] { help.SetDropVerdict(0); }, { { kDropMoves, 1 }, { kDropAllowed, 0 }, { kDropImpossible, 0 } } },
        { "drop allowed", [&] { help.SetDropVerdict(5); }, { { kDropMoves, 0 }, { kDropAllowed, 1 }, { kDropImpossible, 0 } } },
        { "drop impossible", [&] { help.SetDropVerdict(-1); }, { { kDropMoves, 0 }, { kDropAllowed, 0 }, { kDropImpossible, 1 } } },
        { "several selected", [&] { help.SetSelectionCount(true); }, { { kOneSelected, 0 }, { kSeveralSelected, 1 } } },
        { "view style 2", [&] { help.SetViewStyle(2); }, { { kViewStyle1, 0 }, { kViewStyle2, 1 } } },
        { "view style 0", [&] { help.SetViewStyle(0); }, { { kViewStyle1, 0 }, { kViewStyle2, 0 } } },
        { "expert", [&] { help.SetSkillLevel(true); }, { { kBeginner, 0 } } },
        { "undo text", [&] { help.SetUndoText("Undo Delete"); }, { { kUndoHasText, 1 } } },
        { "no undo text", [&] { help.SetUndoText(""); }, { { kUndoHasText, 0 } } },
        { "filter chosen list, unticked", [&] { help.SetFilterHover(2, ".txt", false); },
            { { kFilterOnTypeList, 0 }, { kFilterOnChosenList, 1 }, { kFilterRowUnticked, 1 } } },
        { "picked drive", [&] { help.SetPickedDrive(true); }, { { kPickedDrive, 1 } } },
        { "nothing picked clears the kinds", [&] { help.SetPicked(false); }, { { kPickedDrive, 0 }, { kPickedAnything, 0 } } },
        { "no file", [&] { help.SetFile(nullptr, false); }, { { kNoFile, 1 } } },
    };
    for (const auto& c : cases) {
        c.set();
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ(help.Condition(id), value) << c.name << " condition " << id;
    }
    // These read what the cases left: the selection count set to true, the filter's extension, and
    // the empty text from the last undo case.
    EXPECT_TRUE(help.IsMultipleSelection());
    EXPECT_EQ(*help.Phrase(kPhraseFilterExtension), CString(".txt"));
    EXPECT_EQ(*help.Phrase(kPhraseUndo), CString(""));
}

TEST_F(OVHelpTest, AFirstStartScoresEveryTopicUnknownAndTheScoreIsWrittenWhole)
{
    {
        korrel::COVHelp help;
        help.Init(nullptr, nullptr);
        // Without a score file, the count comes from the topics file's three topics, all of them
        // unknown.
        EXPECT_EQ(help.TopicCount(), 3);
        EXPECT_EQ(help.KnownCount(), 0);
        help.MarkKnown(301);
        help.MarkKnown(302);
        help.MarkKnown(302); // toggled back
        EXPECT_EQ(help.KnownCount(), 1);
    } // written at the end of the run
    const auto score = suite::ReadHelpScore("..\\Common Files\\Korrel.zyscr");
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->Total(), 3);
    EXPECT_EQ(score->Known(), 1);

    korrel::COVHelp again;
    again.Init(nullptr, nullptr);
    // A second help reads the written score back, with 301 still known.
    EXPECT_EQ(again.ScoreOf(301), 1);
    EXPECT_EQ(again.TopicCount(), 3);

    // A help that was never set up writes nothing.
    std::remove(Common("Korrel.zyscr").c_str());
    {
        // Never given Init, so its destruction must write no score file; the removal just before
        // makes that visible.
        korrel::COVHelp unused;
    }
    EXPECT_FALSE(TempDrive::HostExists(Common("Korrel.zyscr")));
}

TEST_F(OVHelpTest, ADamagedScoreIsKeptAsideAndTheScoreStartsAfresh)
{
    // A score file the help treats as damaged: it is moved aside with a .bad suffix, and the help
    // falls back to the topics file's three topics and zero usage.
    TempDrive::WriteHostFile(Common("Korrel.zyscr"), std::string("\x10\x00\x00\x00\xff\xff\xff\x7f", 8));
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    EXPECT_EQ(help.TopicCount(), 3);
    EXPECT_EQ(help.SavedUsage().GetTotalSeconds(), 0);
    EXPECT_TRUE(TempDrive::HostExists(Common("Korrel.zyscr.bad")));
}

TEST_F(OVHelpTest, AScoreWithANegativeUsageKeepsItsTopicsAndShowsNoTime)
{
    // The clock set back during a run leaves a negative usage in the file the explorer wrote.
    suite::HelpScore score;
    score.usageSeconds = -7200;
    for (LONG topic = 0; topic < 10; ++topic)
        score.entries.push_back({ topic, topic < 9 ? 1 : 0 });
    ASSERT_TRUE(suite::WriteHelpScore("..\\Common Files\\Korrel.zyscr", score));
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    EXPECT_EQ(help.TopicCount(), 10);
    // A negative usage alone is not damage: the ten topics from the score stay, and no .bad file
    // appears.
    EXPECT_EQ(help.SavedUsage().GetTotalSeconds(), -7200);
    EXPECT_FALSE(TempDrive::HostExists(Common("Korrel.zyscr.bad")));

    korrel::ScorePanel panel;
    panel.SetUsage(CTime::GetCurrentTime(), help.SavedUsage());
    EXPECT_EQ(panel.TimerText(), "Timer: 0 days, 00 hrs, 00 mins");
}

TEST_F(OVHelpTest, MostlyKnownFromNinetyOnePercent)
{
    suite::HelpScore score;
    for (LONG topic = 0; topic < 100; ++topic)
        score.entries.push_back({ topic, topic < 90 ? 1 : 0 });
    ASSERT_TRUE(suite::WriteHelpScore("..\\Common Files\\Korrel.zyscr", score));
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    // A score file read is the score: topics it does not list are not counted.
    EXPECT_EQ(help.TopicCount(), 100);
    // 90 of 100 is not enough and 91 is, so the threshold lies above 90 percent.
    EXPECT_FALSE(help.IsMostlyKnown()) << "90 of 100";
    help.MarkKnown(90);
    EXPECT_TRUE(help.IsMostlyKnown()) << "91 of 100";
    EXPECT_FALSE(korrel::COVHelp().IsMostlyKnown()) << "no topics";
}

// Due(known, total, ready) is true once when the score becomes full with the panes ready, and
// again only after the score has dropped below full: 4 of 5 clears the flag, then 5 of 5 fires
// once more.
TEST(Congratulation, OnceEachTimeTheScoreBecomesFullAndOnlyOnceThePanesAreReady)
{
    korrel::Congratulation congratulation;
    EXPECT_FALSE(congratulation.Due(0, 0, false));
    EXPECT_TRUE(congratulation.Due(0, 0, true)) << "0 of 0 counts as full";
    EXPECT_FALSE(congratulation.Due(0, 0, true));
    EXPECT_FALSE(congratulation.Due(4, 5, true)); // un-marked: the flag clears
    EXPECT_TRUE(congratulation.Due(5, 5, true));
    EXPECT_FALSE(congratulation.Due(5, 5, true));
}

TEST_F(OVHelpTest, ANameSaidAtRunTimeEndsItsSentenceBeforeTheNextOne)
{
    // A kPhraseUndo entry in a rule says the text given to SetUndoText, here "Documents".
    korrel::HelpKnowledge knowledge = m_knowledge;
    knowledge.phrases = { { 2, "The folder" }, { 7, "Double-click it to open it." }, { 16, "Click Undo to take back:" },
        { 20, "has folders inside it." } };
    struct Case {
        const char* name;
        std::vector<LONG> phrases;
        const char* said;
    };
    // After a name said at run time, a period is added when the next phrase starts a new sentence
    // or when the name ends the text; a phrase that ends with its own stop gets no extra one.
    const Case cases[] = {
        { "a name, then a new sentence", { 2, korrel::kPhraseUndo, 7 }, "The folder Documents. Double-click it to open it. " },
        { "a name, then more of its sentence", { 2, korrel::kPhraseUndo, 20 }, "The folder Documents has folders inside it. " },
        { "a name at the end", { 16, korrel::kPhraseUndo }, "Click Undo to take back: Documents. " },
        { "sentences that end themselves", { 16, 7 }, "Click Undo to take back: Double-click it to open it. " },
    };
    for (const auto& c : cases) {
        knowledge.rules[301] = { HelpRuleOf(c.phrases, {}) };
        WriteTopics(knowledge);
        korrel::COVHelp help;
        help.Init(nullptr, nullptr);
        help.SetUndoText("Documents");
        help.SetControl(-301);
        EXPECT_EQ(help.ComposeContextText(), CString(c.said)) << c.name;
    }
}

TEST_F(OVHelpTest, MarkingATopicKnownShowsTheNewScoreAtOnce)
{
    korrel::COVHelp help;
    RecordingHelpDisplay display;
    RecordingScoreDisplay score;
    help.SetDisplays(&display, &score);
    help.Init(nullptr, nullptr);
    help.AttachDocument(nullptr);
    // The score reaches the display as soon as the topic is marked, and marking the same topic
    // again takes it back to 0.
    help.MarkKnown(301);
    EXPECT_EQ(score.known, 1) << "without waiting for the pointer to move";
    help.MarkKnown(301);
    EXPECT_EQ(score.known, 0);
}

} // namespace
