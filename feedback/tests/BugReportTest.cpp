// The Bug Report page's logic: its tests run once per run of the program, in their own order,
// with the page repainted after each but the video drivers'; the whole run list of each send
// button against its table; missing answers in the page's order; the country list.
#include "feedback/BugReport.h"
#include "ExpectRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using feedback::BugAnswers;
using feedback::BugTest;
using feedback::DocumentRuns;
using feedback::SendKind;
using feedback::test::ExpectRuns;
// Short aliases for the run styles that the expected documents use below.
constexpr auto kBP = feedback::RunStyle::Plain;
constexpr auto kBB = feedback::RunStyle::Bold;
constexpr auto kBI = feedback::RunStyle::Italic;
constexpr auto kBBI = feedback::RunStyle::BoldItalic;
constexpr auto kBBIU = feedback::RunStyle::BoldItalicUnderlined;

// Each probe answers its own name and a call count, and keeps the order it was asked in.
class RecordingProbes : public feedback::BugProbes {
public:
    // A probe replaces the value with "result N", where N is the test's enum value, so Windows (3)
    // gives "result 3". VideoDrivers instead appends to the value, so its exact expected text also
    // shows that the value came in empty.
    void Probe(BugTest test, CString& value) override
    {
        asked.push_back(test);
        if (test == BugTest::VideoDrivers)
            value += "Primary(display)";
        else
            value.Format("result %d", static_cast<int>(test));
    }
    // Every call is recorded in order, so a later press can be checked to have asked nothing more.
    std::vector<BugTest> asked;
};

// The array is value-initialized and then filled with 1, so every test's switch is on.
std::array<int, feedback::kBugTestCount> AllOn()
{
    std::array<int, feedback::kBugTestCount> on {};
    on.fill(1);
    return on;
}

// Every field the page requires is filled. street2 is left empty, and the expected documents show
// it as an empty line between "12 Canal Row" and "Leeds".
BugAnswers ContactGiven()
{
    BugAnswers a;
    a.firstName = "Ada";
    a.lastName = "Quill";
    a.street1 = "12 Canal Row";
    a.street2 = "";
    a.city = "Leeds";
    a.state = "West Yorkshire";
    a.zip = "LS1 4AB";
    a.country = "United Kingdom";
    a.phone = "0113 496 0000";
    a.email = "ada@example.org";
    a.description = "The lift stops between floors.";
    a.otherPrograms = "Korrel";
    // The resources are bare numbers; the expected document shows them with a "%" added.
    a.systemResources = "71";
    a.userResources = "65";
    a.gdiResources = "80";
    a.switches = AllOn();
    return a;
}

TEST(BugTests, RunOnceInTheirOrderRepaintingAfterEachButTheVideoDrivers)
{
    feedback::BugTestResults results;
    RecordingProbes probes;
    std::vector<BugTest> repainted;
    auto switches = AllOn();
    switches[static_cast<std::size_t>(BugTest::Drives)] = 0; // off before the press: its row stays empty

    EXPECT_TRUE(results.Pending());
    // The first press returns true. The callback fires after each test that ran, except
    // VideoDrivers.
    EXPECT_TRUE(results.RunTests(switches, probes, [&](BugTest test) { repainted.push_back(test); }));
    // This is the order the probes run in, not the enum order: Processor is 0 but DirectX (9)
    // comes second.
    const std::vector<BugTest> order = { BugTest::Processor, BugTest::DirectX, BugTest::ExeDates,
        BugTest::FreeDiskSpace, BugTest::InstallFolder, BugTest::Memory, BugTest::VideoDrivers,
        BugTest::DatabaseSizes, BugTest::Windows };
    EXPECT_EQ(probes.asked, order);
    std::vector<BugTest> withoutVideo = order;
    // This uses the C++20 std::erase for vectors, which drops every VideoDrivers entry.
    std::erase(withoutVideo, BugTest::VideoDrivers);
    EXPECT_EQ(repainted, withoutVideo);
    // The switch was off when the tests ran, so Drives was never probed and its row holds nothing.
    EXPECT_TRUE(results.Value(BugTest::Drives).IsEmpty());
    EXPECT_STREQ(results.Value(BugTest::VideoDrivers).c_str(), "Primary(display)");
    EXPECT_STREQ(results.Value(BugTest::Windows).c_str(), "result 3");

    // A second press, even with every switch on again, asks nothing.
    EXPECT_FALSE(results.RunTests(AllOn(), probes));
    EXPECT_EQ(probes.asked.size(), order.size());
    EXPECT_FALSE(results.Pending());
}

TEST(BugTests, TheRealProbesFillEveryRow)
{
    feedback::BugTestResults results;
    // The real probes are given an install folder; that row echoes the folder back unchanged.
    feedback::SystemBugProbes probes("Q:\\Nowhere");
    results.RunTests(AllOn(), probes);
    EXPECT_STREQ(results.Value(BugTest::InstallFolder).c_str(), "Q:\\Nowhere");
    // A drive that cannot be asked shows that, not a made-up "0 MB".
    EXPECT_STREQ(results.Value(BugTest::FreeDiskSpace).c_str(), "Not Available");
    EXPECT_FALSE(results.Value(BugTest::DirectX).IsEmpty());
    EXPECT_FALSE(results.Value(BugTest::ExeDates).IsEmpty());

    // A folder on no drive letter (a share, a relative path) has no drive to ask about either.
    for (const char* folder : { "\\\\server\\share\\Tarvik", "Tarvik\\Here", "..\\Tarvik", "" }) {
        feedback::BugTestResults others;
        feedback::SystemBugProbes elsewhere(folder);
        others.RunTests(AllOn(), elsewhere);
        EXPECT_STREQ(others.Value(BugTest::FreeDiskSpace).c_str(), "Not Available") << folder;
    }
}

// Builds the expected body that every send kind shares after its header. Only the first
// separator's style varies; the two later separators are always italic.
DocumentRuns BugBodyAfter(feedback::RunStyle separatorStyle, const std::array<const char*, 10>& rows)
{
    // The separator is 71 underscores with a line break on each side.
    const CString separator = CString("\n" + std::string(71, '_') + "\n");
    DocumentRuns runs = {
        { separatorStyle, separator },
        { kBBIU, "About the Bug\n" },
        { kBI, "The lift stops between floors." },
        { kBBIU, "\n\nAbout Me" },
        { kBI, "\nAda Quill\n12 Canal Row\n\nLeeds, West Yorkshire" },
        { kBBI, "\nLS1 4AB\nUnited Kingdom" },
        { kBB, "\n\nPhone : " },
        { kBI, "0113 496 0000" },
        { kBB, "\nEmail : " },
        { kBI, "ada@example.org" },
        { kBI, separator },
        { kBBIU, "About my PC\n" },
    };
    // The labels follow row order, so labels[i] belongs to the test whose enum value is i. For
    // example, index 7 is "EXE date" for ExeDates.
    const char* const labels[] = { "\nCPU Type : ", "\nRAM (MB) : ", "\nVideo Driver(s) : ", "\nWindows : ",
        "\nDrives : ", "\nZYDB Size : ", "\nFree Disk Space : ", "\nEXE date : ", "\nInstall Dir : ", "\nDirectX : " };
    // Each of the 10 rows adds a bold label run and then an italic value run, 20 runs in all.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        runs.push_back({ kBB, labels[i] });
        runs.push_back({ kBI, rows[i] });
    }
    const DocumentRuns tail = {
        { kBI, separator },
        { kBBIU, "Concurrent Processes\n" },
        { kBI, "Korrel" },
        { kBB, "\nSystem Resources : " },
        { kBI, "71%" },
        { kBB, "\nUser Resources : " },
        { kBI, "65%" },
        { kBB, "\nGDI Resources : " },
        { kBI, "80%" },
    };
    // The tail follows the rows: concurrent programs, then the three resource lines.
    runs.insert(runs.end(), tail.begin(), tail.end());
    return runs;
}

TEST(BugReport, EachSendButtonsWholeDocument)
{
    feedback::BugTestResults results;
    RecordingProbes probes;
    results.RunTests(AllOn(), probes);
    BugAnswers answers = ContactGiven();
    // Turned off after the tests ran: the row keeps its value, the document says it is disabled.
    answers.switches[static_cast<std::size_t>(BugTest::ExeDates)] = 0;
    // Index 7 reads "Test Disabled" rather than "result 7" because ExeDates was switched off after
    // the run. Every other row shows its probed value.
    const std::array<const char*, 10> rows = { "result 0", "result 1", "Primary(display)", "result 3", "result 4",
        "result 5", "result 6", "Test Disabled", "result 8", "result 9" };

    // The date is passed in and not read from the clock. Only the Post header prints it.
    const CString date = "Wed, Dec 16, 2026";
    struct Case {
        SendKind kind;
        DocumentRuns header;
        feedback::RunStyle separator;
    };
    // Fax and Email open with two underlined runs and an underlined first separator. Post adds the
    // maker's address, the date and a From block, and its first separator is italic.
    const Case cases[] = {
        { SendKind::Fax,
            { { kBBIU, "FACSIMILE Message to Tarvik, Fax +44 1632 960 417 (United Kingdom)\n" },
                { kBBIU, "\nBug Report" } },
            kBBIU },
        { SendKind::Email, { { kBBIU, "Email: bugs@tarvik.example\n" }, { kBBIU, "\nBug Report" } }, kBBIU },
        { SendKind::Post,
            { { kBBIU, "Post to : Tarvik\n" }, { kBP, feedback::kMakerPostalAddress }, { kBI, "Wed, Dec 16, 2026" },
                { kBBIU, "\n\nFrom : " }, { kBBIU, "Ada Quill" }, { kBI, "\n12 Canal Row\n\nLeeds, West Yorkshire" },
                { kBBI, "\nLS1 4AB\nUnited Kingdom" }, { kBB, "\n\nPhone : " }, { kBI, "0113 496 0000" },
                { kBB, "\nEmail : " }, { kBI, "ada@example.org" } },
            kBI },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        DocumentRuns expected = c.header;
        const DocumentRuns body = BugBodyAfter(c.separator, rows);
        expected.insert(expected.end(), body.begin(), body.end());
        // The header runs plus the shared body must equal the produced document run for run.
        ExpectRuns(feedback::BugDocumentRuns(c.kind, answers, results, date), expected);
    }
    // Building three documents ran no probes again: only the 10 calls from the single RunTests
    // remain.
    EXPECT_EQ(probes.asked.size(), feedback::kBugTestCount);
}

TEST(BugReport, MissingAnswersAreFoundInThePagesOrder)
{
    struct Field {
        CString BugAnswers::*answer;
        const char* caption;
    };
    // The order is the page's order, not the struct's: phone comes before state, and email is
    // last.
    const Field order[] = {
        { &BugAnswers::firstName, "First Name" },
        { &BugAnswers::lastName, "Last Name" },
        { &BugAnswers::street1, "Street Address 1" },
        { &BugAnswers::city, "City" },
        { &BugAnswers::zip, "Zip or Post Code" },
        { &BugAnswers::phone, "Phone" },
        { &BugAnswers::state, "State" },
        { &BugAnswers::country, "Country" },
        { &BugAnswers::email, "Email" },
    };
    BugAnswers answers = ContactGiven();
    // The second street, the description, the programs and the resources are optional.
    answers.description = answers.otherPrograms = answers.systemResources = answers.userResources
        = answers.gdiResources = "";
    // With every required field present, nothing is reported, so the cleared optional fields do
    // not count.
    EXPECT_FALSE(feedback::FirstMissingBugAnswer(answers));
    // Nothing, or only blanks and line breaks, is no answer.
    const char* const blanks[] = { "", " ", "   ", "\r\n \t" };
    // The loop walks backwards and blanks one more field each time. After step i, order[i] is the
    // earliest blank field, so it must be the one reported. For example, with i = 8, email is set
    // to "", and with i = 6, state is set to "   ".
    for (std::size_t i = std::size(order); i-- > 0;) {
        answers.*order[i].answer = blanks[i % std::size(blanks)];
        const auto missing = feedback::FirstMissingBugAnswer(answers);
        ASSERT_TRUE(missing) << order[i].caption;
        EXPECT_STREQ(missing->caption, order[i].caption);
    }
}

TEST(BugReport, TheCountriesAndTheRows)
{
    const auto countries = feedback::Countries();
    // The list has 227 entries, and the spot checks pin its ends and two entries whose spelling
    // matters.
    ASSERT_EQ(countries.size(), 227u);
    EXPECT_STREQ(countries.front(), "Afghanistan");
    EXPECT_STREQ(countries[44], "Cote d'Ivoire");
    EXPECT_STREQ(countries[186], "St.Vincent and the Grenadines");
    EXPECT_STREQ(countries.back(), "Zimbabwe");
    const auto rows = feedback::BugTestRows();
    // For row 5, the caption's and the value's vertical positions differ by 7 (1242 against 1235).
    EXPECT_EQ(rows[5].captionY, 1242);
    EXPECT_EQ(rows[5].valueY, 1235);
    // Each row's test equals its index, which ties the row table to the enum order that the labels
    // rely on.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(rows[i].test), i);
}

} // namespace
