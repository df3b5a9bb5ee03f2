#pragma once
// The Bug Report page's answers, its tests of the PC and what a send makes of them: the tests run
// at most once per run of the program, in their own order; the check that every contact answer is
// given (in the order the page asks); and the document's runs for each send button. Headless: the
// page reads its controls into BugAnswers, and the probes are behind BugProbes.

#include "feedback/DocumentRuns.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace feedback {

// The tests in the order of the page's rows.
enum class BugTest {
    Processor,
    Memory,
    VideoDrivers,
    Windows,
    Drives,
    DatabaseSizes,
    FreeDiskSpace,
    ExeDates,
    InstallFolder,
    DirectX,
};

inline constexpr std::size_t kBugTestCount = 10;

struct BugTestRow {
    BugTest test;
    int switchId; // its check box
    const char* caption;
    int captionY; // page pixels
    int valueY;
    const char* label; // in the document
};

// In the order of the page's rows (and of the document).
std::span<const BugTestRow, kBugTestCount> BugTestRows();
// The order in which the tests run.
std::span<const BugTest, kBugTestCount> BugTestRunOrder();

struct BugAnswers {
    CString firstName;
    CString lastName;
    CString street1;
    CString street2;
    CString city;
    CString state;
    CString zip;
    CString country;
    CString phone;
    CString email;
    CString description;
    CString otherPrograms;
    CString systemResources;
    CString userResources;
    CString gdiResources;
    // The switches of the rows, in row order: non-zero runs (or reports) the test.
    std::array<int, kBugTestCount> switches {};
};

// The country list's entries, in its order; no entry is chosen at start.
std::span<const char* const> Countries();

// What each test asks of the PC; the value is the row's text.
class BugProbes {
public:
    virtual ~BugProbes() = default;
    // Fills (the video drivers: appends to) the row's value.
    virtual void Probe(BugTest test, CString& value) = 0;
};

// The system's probes; the free space is that of the install folder's drive.
class SystemBugProbes final : public BugProbes {
public:
    explicit SystemBugProbes(CString installFolder);
    void Probe(BugTest test, CString& value) override;

private:
    CString m_installFolder;
};

// The rows' values and whether the tests are still to run.
class BugTestResults {
public:
    // Runs every switched-on test once in the run order, when they have not run yet; `shown` is
    // called after each but the video drivers' (the page repaints). False when they had run.
    bool RunTests(const std::array<int, kBugTestCount>& switches, BugProbes& probes,
        const std::function<void(BugTest)>& shown = {});
    bool Pending() const { return m_pending; }
    const CString& Value(BugTest test) const { return m_values[static_cast<std::size_t>(test)]; }

private:
    std::array<CString, kBugTestCount> m_values;
    bool m_pending { true };
};

// Whether the user has typed anything or chosen a country (the tests' switches are no answers).
bool AnythingAnswered(const BugAnswers& answers);

// The first required answer left empty or blank.
std::optional<MissingAnswer> FirstMissingBugAnswer(const BugAnswers& answers);

DocumentRuns BugHeaderRuns(SendKind kind, const BugAnswers& answers, const CString& date);
// The body after a header that ended in `headerEnd` (its separator takes that style): a switch
// that is off now gives "Test Disabled", whatever the row showed.
DocumentRuns BugBodyRuns(const BugAnswers& answers, const BugTestResults& results, RunStyle headerEnd);
// The whole document: the header, then the body with the results as they stand.
DocumentRuns BugDocumentRuns(SendKind kind, const BugAnswers& answers, const BugTestResults& results, const CString& date);

} // namespace feedback
