// The scan dialog on the headless display over a temporary suite drive: which files get a
// preview, the order of the statuses, abort in each phase, the crash marker with its question, the
// low-disk question, the watchdog words, and a close request from the 3D browser in every phase.
#include "pixmill/dialog/ScanDialog.h"
#include "pixmill/dialog/CrashMarker.h"
#include "pixmill/ZyThumbnail.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbRecord.h"
#include "suite/watchdog/WatchdogBlock.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/display/Display.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <deque>
#include <gdbm.h>
#include <optional>
#include <mutex>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using win32::test::TempDrive;

namespace {

class FakeScanPorts : public ScanPorts {
public:
    void Sleep(DWORD milliseconds) override
    {
        sleeps.push_back(milliseconds);
        if (duringSleep)
            duringSleep();
        ::Sleep(1);
    }
    std::optional<std::uint64_t> StoreDiskFreeBytes() override { return freeSource ? freeSource() : freeBytes; }
    // A folder the gate holds never answers: the search's waits for it are recorded as sleeps,
    // and take a millisecond. Any other folder answers however busy the machine is, and is waited
    // for until it has, so the search never passes it over.
    bool WaitForFolder(FolderProbe& probe, DWORD milliseconds) override
    {
        if (!gate->Holds(probe.Folder())) {
            while (!probe.WaitForAnswer(milliseconds)) { }
            return true;
        }
        if (probe.WaitForAnswer(0))
            return true;
        Sleep(milliseconds);
        return probe.Answered();
    }
    // Listing a folder whose path holds `hangsOn` hangs until the gate opens.
    FolderProbe::Lister FolderLister() override
    {
        return [gate = gate](const std::string& folder) {
            if (!gate->Holds(folder)) {
                FolderProbe::ListFolder(folder);
                return;
            }
            std::unique_lock lock(gate->mutex);
            ++gate->held;
            gate->opened.wait(lock, [&] { return gate->open; });
        };
    }
    struct Gate {
        std::string hangsOn;
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        int held = 0;
        bool Holds(const std::string& folder) const
        {
            return !hangsOn.empty() && folder.find(hangsOn) != std::string::npos;
        }
        void Open()
        {
            std::lock_guard lock(mutex);
            open = true;
            opened.notify_all();
        }
    };

    std::vector<DWORD> sleeps;
    std::optional<std::uint64_t> freeBytes = std::uint64_t { 1 } << 40;
    std::function<std::optional<std::uint64_t>()> freeSource;
    std::function<void()> duringSleep;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

// Takes the calling thread's power to read and enter any folder away while it lives, so that a
// folder without permission stays closed to a test run as root.
class WithoutReadOverride {
public:
    WithoutReadOverride()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        if (syscall(SYS_capget, &header, m_kept) != 0)
            return;
        __user_cap_data_struct reduced[2] { m_kept[0], m_kept[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = syscall(SYS_capset, &header, reduced) == 0;
    }
    ~WithoutReadOverride()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        if (m_dropped)
            syscall(SYS_capset, &header, m_kept);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    __user_cap_data_struct m_kept[2] {};
    bool m_dropped = false;
};

// The dialog with the statuses it showed and a hook at each of them.
class RecordingDialog : public CFesk2Dlg {
public:
    using CFesk2Dlg::CFesk2Dlg;

    BOOL OnInitDialog() override
    {
        if (beforeStart)
            beforeStart(*this);
        BOOL const answer = CFesk2Dlg::OnInitDialog();
        if (afterStart)
            afterStart(*this);
        return answer;
    }

    void ShowStatus(const CString& text) override
    {
        statuses.push_back(text.str());
        CFesk2Dlg::ShowStatus(text);
        if (onStatus)
            onStatus(*this, text.str());
    }

    void ShowCounter(const CString& name, const CString& text, int value) override
    {
        if (onCounter)
            onCounter(name.str());
        CFesk2Dlg::ShowCounter(name, text, value);
    }

    void PressAbort() { OnAbort(); }

    std::vector<std::string> statuses;
    std::function<void(RecordingDialog&)> beforeStart;
    std::function<void(RecordingDialog&)> afterStart;
    std::function<void(RecordingDialog&, const std::string&)> onStatus;
    std::function<void(const std::string&)> onCounter;
    bool scanned = false;
};

// Answers message boxes in order and lets every dialog run; keeps what the boxes asked.
class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<int> answers = {})
        : m_answers(answers.begin(), answers.end())
    {
        ui::SetModalResponder([this](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind != ui::ModalRequest::Kind::MessageBox)
                return std::nullopt;
            if (onAsk)
                onAsk(request.text);
            std::lock_guard lock(m_mutex);
            m_asked.push_back(request.text);
            if (m_answers.empty())
                return std::nullopt;
            int const answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~BoxAnswers() { ui::SetModalResponder(nullptr); }
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;
    std::vector<std::string> Asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    // Runs as each box is shown, before it is answered.
    std::function<void(const std::string&)> onAsk;

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::vector<std::string> m_asked;
};

constexpr const char* kCounting = "Searching for folders...";
constexpr const char* kGenerating = "Generating Previews...";
constexpr const char* kRemoving = "Removing redundant entries...";
constexpr const char* kCompacting = "Compacting database...";

class ScanDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        ASSERT_TRUE(PixmillAddResources(PIXMILL_ART));
    }

    void SetUp() override
    {
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        std::filesystem::create_directories(m_drive.C() + "/Docs/Deeper");
        for (const char* name : { "letter.txt", "notes.txt", "picture.bmp", "tool.exe", "Deeper/plan.txt" })
            TempDrive::WriteHostFile(m_drive.C() + "/Docs/" + name, std::string("Text of ") + name + "\r\n");
        std::filesystem::copy_file(std::string(PIXMILL_ART) + "/zy_tn.txt", Pixmill("zy_tn.txt"));
        FileSystemRoot::ForgetFirstRoot();
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
        m_blockName = "qmz-pixmill-test-" + std::to_string(::getpid());
    }

    void TearDown() override { ui::SetIdleHook(nullptr); }

    std::string Pixmill(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Pixmill/" + name; }

    ScanDialogSetup DialogSetup()
    {
        return ScanDialogSetup { nullptr, &m_ports, [this] {
                                    ++m_watchdogStarts;
                                    return HANDLE(nullptr);
                                },
            m_blockName.c_str() };
    }

    // Runs the dialog; `scan` clicks Scan once it is up (else the scan is to start by itself). The
    // dialog is closed (Quit) once it is idle again after its scan.
    INT_PTR Run(RecordingDialog& dialog, bool scan)
    {
        // Clicked as the dialog comes up, so that it is the first thing its loop takes: a loaded
        // machine may give the loop no idle pass before the headless display's give-up, which
        // would close the dialog unscanned.
        if (scan) {
            dialog.afterStart = [then = dialog.afterStart](RecordingDialog& d) {
                if (then)
                    then(d);
                ::PostMessage(d.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
            };
        }
        ui::SetIdleHook([&] {
            if (dialog.m_hWnd == nullptr || !dialog.IsIdle())
                return;
            if (!dialog.statuses.empty()) {
                if (const char* shots = std::getenv("TARVIK_UI_SHOTS"))
                    ui::SaveWindowPng(dialog.m_hWnd, std::string(shots) + "/pixmill idle.png");
                ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }
        });
        INT_PTR const result = dialog.DoModal();
        ui::SetIdleHook(nullptr);
        return result;
    }

    // The paths the store's index lists.
    bool HasPreview(std::string_view path) const
    {
        zoltThumbIndex index;
        index.Load(suite::kThumbStore.base);
        std::uint32_t key = 0;
        return index.Lookup(path, key) == 0;
    }

    TempDrive m_drive;
    FakeScanPorts m_ports;
    std::string m_blockName;
    // Counted on the link's own thread.
    std::atomic<int> m_watchdogStarts = 0;
};

TEST_F(ScanDialogTest, AScanPreviewsTextDocumentsOnlyWithItsStatusesInOrder)
{
    {
        RecordingDialog dialog(DialogSetup());
        // TARVIK_UI_SHOTS=<folder> keeps the dialog's picture at each status.
        if (const char* shots = std::getenv("TARVIK_UI_SHOTS")) {
            dialog.onStatus = [shots](RecordingDialog& d, const std::string& status) {
                ui::SaveWindowPng(d.m_hWnd, std::string(shots) + "/pixmill " + status.substr(0, status.find(' ')) + ".png");
            };
        }
        bool abortShownAtStart = true;
        dialog.afterStart = [&](RecordingDialog& d) {
            abortShownAtStart = (::GetWindowLongA(::GetDlgItem(d.m_hWnd, CFesk2Dlg::kAbortButton), GWL_STYLE) & WS_VISIBLE) != 0;
        };
        bool scanShownWhileGenerating = true;
        auto const record = dialog.onStatus;
        dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
            if (status == kGenerating)
                scanShownWhileGenerating = (::GetWindowLongA(::GetDlgItem(d.m_hWnd, CFesk2Dlg::kScanButton), GWL_STYLE) & WS_VISIBLE) != 0;
            if (record)
                record(d, status);
        };
        Run(dialog, true);
        EXPECT_FALSE(abortShownAtStart);
        EXPECT_FALSE(scanShownWhileGenerating);
        EXPECT_EQ(dialog.statuses,
            (std::vector<std::string> { kCounting, kGenerating, kRemoving, kCompacting, "Finished." }));
        // Started at the start; none ever attaches here, so started again for the preview pass (and
        // at every look of the link's keeper meanwhile).
        EXPECT_GE(m_watchdogStarts.load(), 2);
        // The Quit button comes back 5 s after the scan.
        EXPECT_NE(std::find(m_ports.sleeps.begin(), m_ports.sleeps.end(), 5000u), m_ports.sleeps.end());
    }
    EXPECT_TRUE(HasPreview("c:\\docs\\letter.txt"));
    EXPECT_TRUE(HasPreview("c:\\docs\\notes.txt"));
    EXPECT_TRUE(HasPreview("c:\\docs\\deeper\\plan.txt"));
    EXPECT_FALSE(HasPreview("c:\\docs\\picture.bmp"));
    EXPECT_FALSE(HasPreview("c:\\docs\\tool.exe"));
    // The walk left the crash marker empty, and the database was saved at Quit.
    EXPECT_EQ(TempDrive::ReadHostFile(Pixmill("Progress")), "");
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Program Files/Tarvik/Common Files/FileSystem.zydb"));
}

TEST_F(ScanDialogTest, AbortInEachPhaseEndsTheScanWithItsStatusAndSkipsCleaning)
{
    struct Case {
        const char* abortAt;
        std::vector<std::string> statuses;
        bool previews;
    };
    std::vector<Case> const cases {
        { kCounting, { kCounting, "Aborted during scan." }, false },
        { kGenerating, { kCounting, kGenerating, "Operation Aborted." }, false },
        // Cleaning and compaction run to their end.
        { kRemoving, { kCounting, kGenerating, kRemoving, kCompacting, "Finished." }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abortAt);
        {
            RecordingDialog dialog(DialogSetup());
            dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
                if (status == c.abortAt)
                    d.PressAbort();
            };
            Run(dialog, true);
            EXPECT_EQ(dialog.statuses, c.statuses);
            EXPECT_TRUE(dialog.IsIdle());
        }
        EXPECT_EQ(HasPreview("c:\\docs\\letter.txt"), c.previews);
    }
}

TEST_F(ScanDialogTest, TheWatchdogSeesMonitoringOnlyDuringThePreviewPass)
{
    suite::WatchdogBlock block;
    std::vector<std::pair<std::string, std::int32_t>> monitoring;
    std::int32_t heartbeatWhileRendering = 0;
    {
        RecordingDialog dialog(DialogSetup());
        ASSERT_TRUE(block.Attach(m_blockName.c_str()));
        auto slot = block.Slot(0);
        EXPECT_EQ(slot.Title(), "Pixmill Application");
        EXPECT_EQ(slot.Program(), "Pixmill.exe");
        dialog.onStatus = [&](RecordingDialog&, const std::string& status) {
            monitoring.emplace_back(status, slot.Load(suite::SlotWord::Monitoring));
            if (status == kRemoving)
                heartbeatWhileRendering = slot.Load(suite::SlotWord::Heartbeat);
        };
        Run(dialog, true);
        EXPECT_EQ(slot.Load(suite::SlotWord::Monitoring), 0);
    }
    // Generation switched monitoring on; the status after it sees it off again.
    ASSERT_GE(monitoring.size(), 3u);
    EXPECT_EQ(monitoring[0], std::make_pair(std::string(kCounting), 0));
    EXPECT_EQ(monitoring[2], std::make_pair(std::string(kRemoving), 0));
    EXPECT_EQ(heartbeatWhileRendering, 1);
    EXPECT_EQ(block.Slot(0).Load(suite::SlotWord::Closed), 1);
}

TEST_F(ScanDialogTest, APlantedCrashMarkerAnsweredYesIsExcludedAndScannedAutomatically)
{
    TempDrive::WriteHostFile(Pixmill("Progress"), "C:\\Docs\\notes.txt");
    BoxAnswers answers({ IDYES });
    {
        RecordingDialog dialog(DialogSetup());
        Run(dialog, false);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0], "Pixmill failed to process C:\\Docs\\notes.txt\nDo you want to skip this file?");
        EXPECT_EQ(dialog.GetAutoScanChoice(), 1);
        ASSERT_FALSE(dialog.statuses.empty());
        EXPECT_EQ(dialog.statuses.back(), "Finished.");
    }
    // With the file's time as it was skipped.
    EXPECT_TRUE(TempDrive::ReadHostFile(Pixmill("Exclusion.txt")).starts_with("C:\\Docs\\notes.txt\t"));
    EXPECT_FALSE(HasPreview("c:\\docs\\notes.txt"));
    EXPECT_TRUE(HasPreview("c:\\docs\\letter.txt"));
}

// A file skipped with Yes keeps no preview from before it changed into what killed the run: the
// browser would show, for as long as it is skipped, content the file no longer has.
TEST_F(ScanDialogTest, AFileSkippedAfterACrashKeepsNoPreviewFromBefore)
{
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
    }
    auto const recorded = [](const char* path) {
        ZyThumbnail store;
        EXPECT_EQ(store.Open(suite::kThumbStore.file), 1);
        std::uint32_t key = 0;
        FILETIME time {};
        bool const found = store.Index().Lookup(path, key) == 0 && store.FetchWriteTime(path, key, time) == 0;
        store.Close();
        return found;
    };
    ASSERT_TRUE(recorded("C:\\Docs\\notes.txt"));
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/notes.txt", "Now what hangs the viewer\r\n");
    TempDrive::WriteHostFile(Pixmill("Progress"), "C:\\Docs\\notes.txt");
    FileSystemRoot::ForgetFirstRoot();
    BoxAnswers answers({ IDYES });
    {
        RecordingDialog dialog(DialogSetup());
        Run(dialog, false);
        ASSERT_EQ(answers.Asked().size(), 1u);
    }
    EXPECT_FALSE(recorded("C:\\Docs\\notes.txt"));
    EXPECT_TRUE(recorded("C:\\Docs\\letter.txt"));
}

TEST_F(ScanDialogTest, CrashMarkerAnswers)
{
    struct Case {
        const char* marker;
        std::optional<int> answer;
        int autoScan;
    };
    for (const Case& c : { Case { "", std::nullopt, 0 }, Case { "C:\\Docs\\notes.txt", IDNO, 2 },
             Case { "C:\\Docs\\notes.txt", IDCANCEL, 0 }, Case { "C:\\Gone\\away.txt", IDYES, 1 } }) {
        SCOPED_TRACE(c.marker);
        TempDrive::WriteHostFile(Pixmill("Progress"), c.marker);
        std::filesystem::remove(Pixmill("Exclusion.txt"));
        BoxAnswers answers(c.answer ? std::vector<int> { *c.answer } : std::vector<int> {});
        RecordingDialog dialog(DialogSetup());
        // Closed before the automatic scan starts.
        dialog.afterStart = [](RecordingDialog& d) { ::PostMessage(d.m_hWnd, WM_COMMAND, IDCANCEL, 0); };
        dialog.DoModal();
        EXPECT_EQ(dialog.GetAutoScanChoice(), c.autoScan);
        EXPECT_EQ(answers.Asked().size(), c.answer ? 1u : 0u);
        // Skipped also where the database does not know the file.
        EXPECT_EQ(TempDrive::ReadHostFile(Pixmill("Exclusion.txt")).starts_with("C:\\Gone\\away.txt"), c.autoScan == 1);
    }
}

// A marker holds a path of any length the suite reaches, whole: the file died on is skipped, and
// never another whose path is its beginning. One too long to be a path is told and skips nothing.
TEST_F(ScanDialogTest, ALongCrashMarkerPathIsReadWholeAndSkipsOnlyItsOwnFile)
{
    // "C:\Docs\...\notes.txt" of 500 characters, and beside it "notes.txt-old\crash.txt" (514).
    std::string folder = "C:\\Docs";
    std::string host = m_drive.C() + "/Docs";
    while (folder.size() + std::string_view("\\notes.txt").size() < 500) {
        std::size_t const room = 500 - std::string_view("\\notes.txt").size() - folder.size() - 1;
        std::string const name(std::min<std::size_t>(room, 100), 'f');
        folder += "\\" + name;
        host += "/" + name;
    }
    std::string const notes = folder + "\\notes.txt";
    std::string const crash = notes + "-old\\crash.txt";
    ASSERT_EQ(notes.size(), 500u);
    ASSERT_EQ(crash.size(), 514u);
    std::filesystem::create_directories(host + "/notes.txt-old");
    TempDrive::WriteHostFile(host + "/notes.txt", "Innocent\r\n");
    TempDrive::WriteHostFile(host + "/notes.txt-old/crash.txt", "Hangs the viewer\r\n");
    auto const previewed = [&](const std::string& path) {
        std::string lower = path;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return HasPreview(lower);
    };

    struct Case {
        const char* what;
        std::string marker;
        std::string asked;
        std::optional<int> answer;
    };
    std::string const huge(kCrashMarkerLimit + 1, 'x');
    for (Case const& c : {
             Case { "514 characters", crash, "Pixmill failed to process " + crash + "\nDo you want to skip this file?",
                 IDYES },
             Case { "longer than any path", huge,
                 "Pixmill failed to process a file whose path is too long to be read back:\n" + huge.substr(0, 200)
                     + "...\nThe file cannot be skipped.",
                 std::nullopt },
         }) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Pixmill("Exclusion.txt"));
        TempDrive::WriteHostFile(Pixmill("Progress"), c.marker);
        BoxAnswers answers(c.answer ? std::vector<int> { *c.answer } : std::vector<int> { IDOK });
        RecordingDialog dialog(DialogSetup());
        Run(dialog, !c.answer);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0], c.asked);
        std::string const excluded = TempDrive::ReadHostFile(Pixmill("Exclusion.txt"));
        if (c.answer) {
            EXPECT_TRUE(excluded.starts_with(crash + "\t")) << excluded;
            EXPECT_FALSE(previewed(crash));
        } else {
            EXPECT_EQ(excluded, "");
            EXPECT_TRUE(previewed(crash));
        }
        EXPECT_TRUE(previewed(notes));
    }
}

// A folder that does not answer while the folders are counted holds neither the window nor the
// scan: Abort ends the search at once, and otherwise the folder is passed over (with the user told)
// once the watchdog's silence limit has passed, in both passes, and the scan goes on.
TEST_F(ScanDialogTest, AFolderThatDoesNotAnswerIsPassedOverOrTheSearchAborted)
{
    std::filesystem::create_directories(m_drive.C() + "/Docs/Hung");
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/Hung/inside.txt", "Never listed\r\n");
    struct Case {
        const char* what;
        bool abort;
        std::vector<std::string> asked;
        std::string status;
    };
    std::string const told = "Pixmill passes over a folder that has not answered for 30 seconds:\n\nC:\\Docs\\Hung\\"
                             "\n\nIts files get no previews in this scan.";
    for (Case const& c : { Case { "Abort", true, {}, "Aborted during scan." },
             Case { "waited out", false, { told }, "Finished." } }) {
        SCOPED_TRACE(c.what);
        FileSystemRoot::ForgetFirstRoot();
        m_ports.gate = std::make_shared<FakeScanPorts::Gate>();
        m_ports.gate->hangsOn = "\\Hung\\";
        m_ports.sleeps.clear();
        BoxAnswers answers({ IDOK });
        RecordingDialog dialog(DialogSetup());
        // Abort is pressed while the search waits for the folder.
        m_ports.duringSleep = [&, gate = m_ports.gate] {
            std::lock_guard lock(gate->mutex);
            if (c.abort && gate->held > 0)
                dialog.PressAbort();
        };
        Run(dialog, true);
        m_ports.duringSleep = nullptr;
        m_ports.gate->Open();
        EXPECT_EQ(answers.Asked(), c.asked);
        ASSERT_FALSE(dialog.statuses.empty());
        EXPECT_EQ(dialog.statuses.back(), c.status);
        DWORD waited = 0;
        for (DWORD const slept : m_ports.sleeps)
            waited += slept == 50 ? slept : 0;
        if (c.abort) {
            EXPECT_LT(waited, 30000u);
        } else {
            EXPECT_GE(waited, 30000u);
            EXPECT_TRUE(HasPreview("c:\\docs\\letter.txt"));
            EXPECT_FALSE(HasPreview("c:\\docs\\hung\\inside.txt"));
        }
    }
}

// The file the program died on, answered Yes to skip, is not previewed again by the scan that
// follows nor by later ones, whatever the database saved before knew of it; the exclusion file
// keeps only what is to last (an entry that lapses rewrites it during the walk).
TEST_F(ScanDialogTest, AFileSkippedAfterACrashStaysSkippedWhateverTheDatabaseKnew)
{
    struct Case {
        const char* name;
        const char* marker;
        std::string host;
        bool previewedBefore;
    };
    const Case cases[] = {
        { "in a folder added since the database was saved", "C:\\Docs\\Mail\\mail-26.txt",
            m_drive.C() + "/Docs/Mail/mail-26.txt", false },
        { "changed in place since the database was saved", "C:\\Docs\\letter.txt", m_drive.C() + "/Docs/letter.txt",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSystemRoot::ForgetFirstRoot();
        for (const char* name : { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(m_drive.C() + "/Program Files/Tarvik/Common Files/" + name);
        std::filesystem::remove_all(m_drive.C() + "/Docs/Mail");
        {
            RecordingDialog first(DialogSetup());
            Run(first, true);
        }
        // After the save: the file comes or changes, and an older exclusion's file changes too.
        std::filesystem::create_directories(m_drive.C() + "/Docs/Mail");
        TempDrive::WriteHostFile(c.host, "Hangs the viewer\r\n");
        std::filesystem::last_write_time(c.host, std::filesystem::last_write_time(c.host) + std::chrono::seconds(5));
        TempDrive::WriteHostFile(Pixmill("Exclusion.txt"), "C:\\Docs\\notes.txt\t1\n");
        TempDrive::WriteHostFile(Pixmill("Progress"), c.marker);

        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "the automatic scan after Yes" : "a later scan");
            FileSystemRoot::ForgetFirstRoot();
            BoxAnswers answers({ IDYES });
            RecordingDialog dialog(DialogSetup());
            Run(dialog, run == 1);
            EXPECT_EQ(answers.Asked().size(), run == 0 ? 1u : 0u);
            // Only the exclusion file itself, a text document rewritten since the last scan.
            EXPECT_EQ(dialog.GetAddedPreviews(), run == 0 ? 1 : 0);
            EXPECT_EQ(HasPreview(c.previewedBefore ? "c:\\docs\\letter.txt" : "c:\\docs\\mail\\mail-26.txt"),
                c.previewedBefore);
            std::string const excluded = TempDrive::ReadHostFile(Pixmill("Exclusion.txt"));
            EXPECT_TRUE(excluded.starts_with(std::string(c.marker) + "\t")) << excluded;
            EXPECT_EQ(std::count(excluded.begin(), excluded.end(), '\n'), 1) << excluded;
        }
    }
}

TEST_F(ScanDialogTest, TheLowDiskQuestionComesOnceAfterTheFirstPreviewAndCancelStops)
{
    m_ports.freeBytes = 29'999'999;
    for (int answer : { IDOK, IDCANCEL }) {
        SCOPED_TRACE(answer);
        std::filesystem::remove(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.zydb");
        std::filesystem::remove(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.idx");
        std::filesystem::remove(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.idx.journal");
        BoxAnswers answers({ answer });
        {
            RecordingDialog dialog(DialogSetup());
            suite::WatchdogBlock block;
            ASSERT_TRUE(block.Attach(m_blockName.c_str()));
            // Monitored, the pass tells the watchdog it is asking: no silence is counted meanwhile.
            std::vector<std::pair<std::int32_t, std::int32_t>> whileAsked;
            answers.onAsk = [&](const std::string&) {
                whileAsked.emplace_back(block.Slot(0).Load(suite::SlotWord::Monitoring),
                    block.Slot(0).Load(suite::SlotWord::Heartbeat));
            };
            Run(dialog, true);
            answers.onAsk = nullptr;
            EXPECT_EQ(whileAsked, (std::vector<std::pair<std::int32_t, std::int32_t>> { { 1, suite::kHeartbeatBusy } }));
            ASSERT_EQ(answers.Asked().size(), 1u);
            EXPECT_EQ(answers.Asked()[0],
                "There is less than 30mb on the drive\nbeing used to store the thumbnails.\n\nContinue ?");
            EXPECT_EQ(dialog.statuses.back(), answer == IDOK ? "Finished." : "Operation Aborted.");
        }
        int stored = 0;
        for (const char* path : { "c:\\docs\\letter.txt", "c:\\docs\\notes.txt", "c:\\docs\\deeper\\plan.txt" })
            stored += HasPreview(path) ? 1 : 0;
        // The preview stored before the question is kept.
        EXPECT_EQ(stored, answer == IDOK ? 3 : 1);
    }
}

TEST_F(ScanDialogTest, AStoreThatTakesNoMorePreviewsIsToldOnceAndStaysReadable)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    struct Case {
        const char* what;
        bool readOnlyFolder;
        bool readOnlyStore;
        const char* told;
        std::vector<std::string> statuses;
        int stored;
        // A floor's folder came since the database was saved: the tree holds what the file does
        // not, and that it could not be saved is told after the store's trouble, at Quit.
        bool databaseUnsaved;
    };
    Case const cases[] {
        // The disk fills during the pass (after the low-disk question was answered OK).
        { "no room left", false, false, "Pixmill stopped making previews: the disk that holds them has no room left.",
            { kCounting, kGenerating, "Stopped: the disk is full." }, 1, false },
        { "folder closed to writing", true, false,
            "Pixmill cannot keep any previews: the folder that holds them cannot be written (Permission denied).",
            { "Stopped: the previews cannot be written." }, 0, false },
        { "folder closed to writing, a floor added since", true, false,
            "Pixmill cannot keep any previews: the folder that holds them cannot be written (Permission denied).",
            { "Stopped: the previews cannot be written." }, 0, true },
        // The store itself cannot be opened for writing: found as it is opened.
        { "store closed to writing", false, true,
            "Pixmill cannot keep any previews: the folder that holds them cannot be written (Permission denied).",
            { "Stopped: the previews cannot be written." }, 0, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(commonFiles + "/" + name);
        {
            ZyThumbnail existing; // the store of earlier runs
            ASSERT_EQ(existing.Open(suite::kThumbStore.file), 1);
        }
        std::filesystem::remove_all(m_drive.C() + "/QUIB Users/Ann");
        if (c.databaseUnsaved)
            std::filesystem::create_directories(m_drive.C() + "/QUIB Users/Ann");
        std::vector<std::string> asked;
        // The watchdog's view while the user reads why: asking, not silent.
        std::vector<std::int32_t> heartbeatWhileTold;
        std::int32_t heartbeatAfter = 0;
        {
            BoxAnswers answers({ IDOK, IDOK });
            std::optional<WithoutReadOverride> asUser;
            if (c.readOnlyFolder)
                chmod(commonFiles.c_str(), 0555);
            if (c.readOnlyStore)
                chmod((commonFiles + "/Thumbs.zydb").c_str(), 0444);
            if (c.readOnlyFolder || c.readOnlyStore)
                asUser.emplace();
            RecordingDialog dialog(DialogSetup());
            suite::WatchdogBlock block;
            ASSERT_TRUE(block.Attach(m_blockName.c_str()));
            answers.onAsk = [&](const std::string& text) {
                if (text.starts_with(c.told))
                    heartbeatWhileTold.push_back(block.Slot(0).Load(suite::SlotWord::Heartbeat));
            };
            dialog.onStatus = [&](RecordingDialog&, const std::string& status) {
                if (status == c.statuses.back())
                    heartbeatAfter = block.Slot(0).Load(suite::SlotWord::Heartbeat);
            };
            m_ports.freeSource = [&]() -> std::optional<std::uint64_t> {
                if (dialog.Store().RecordKeys().empty())
                    return std::uint64_t { 1 } << 40;
                return 1'000'000; // less than a store keeps in reserve
            };
            Run(dialog, true);
            answers.onAsk = nullptr;
            dialog.onStatus = nullptr;
            m_ports.freeSource = nullptr;
            asked = answers.Asked();
            EXPECT_EQ(dialog.statuses, c.statuses);
        }
        chmod(commonFiles.c_str(), 0755);
        chmod((commonFiles + "/Thumbs.zydb").c_str(), 0644);
        // Told once, after the low-disk question where there was one; a database that could not
        // be saved at Quit is told too.
        if (c.databaseUnsaved) {
            ASSERT_FALSE(asked.empty());
            EXPECT_TRUE(asked.back().starts_with("The file-system database")) << asked.back();
            EXPECT_NE(asked.back().find("could not be saved"), std::string::npos) << asked.back();
            asked.pop_back();
        }
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(asked.back().starts_with(c.told)) << asked.back();
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const std::string& text) { return text.starts_with(c.told); }), 1);
        EXPECT_EQ(heartbeatWhileTold, std::vector<std::int32_t> { suite::kHeartbeatBusy });
        EXPECT_EQ(heartbeatAfter, 1);
        // After Quit a plain reader finds the store whole, every record listed by its path.
        GDBM_FILE reader = gdbm_open((commonFiles + "/Thumbs.zydb").c_str(), 512, GDBM_READER, 0, nullptr);
        ASSERT_NE(reader, nullptr);
        gdbm_count_t count = 0;
        EXPECT_EQ(gdbm_count(reader, &count), 0);
        gdbm_close(reader);
        EXPECT_EQ(count, gdbm_count_t(c.stored));
        int listed = 0;
        for (const char* path : { "c:\\docs\\letter.txt", "c:\\docs\\notes.txt", "c:\\docs\\deeper\\plan.txt" })
            listed += HasPreview(path) ? 1 : 0;
        EXPECT_EQ(listed, c.stored);
    }
}

// Another program writing the store (the browser not yet in the background, a tool): a scan
// stores nothing, so it does not run; the user is told once why, nothing stored is touched, and a
// later scan of the same run works once the other writer let go.
TEST_F(ScanDialogTest, AStoreHeldByAnotherWriterIsToldOnceAndALaterScanWorksOnceItIsLetGo)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
    }
    auto const letterRecord = [] {
        ZyThumbnail store;
        std::uint32_t key = 0;
        if (store.Open(suite::kThumbStore.file) != 1 || store.Index().Lookup("c:\\docs\\letter.txt", key) != 0)
            return std::vector<std::uint8_t> {};
        return store.FetchRecord(key).value_or(std::vector<std::uint8_t> {});
    };
    std::vector<std::uint8_t> const letterBefore = letterRecord();
    ASSERT_FALSE(letterBefore.empty());
    // Changed since: the scan that runs makes its preview again.
    std::string const letter = m_drive.C() + "/Docs/letter.txt";
    TempDrive::WriteHostFile(letter, "Another text\r\n");
    std::filesystem::last_write_time(letter, std::filesystem::last_write_time(letter) + std::chrono::seconds(5));

    auto const storeFiles = [&] {
        std::vector<std::string> files;
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            files.push_back(TempDrive::HostExists(commonFiles + "/" + name) ? TempDrive::ReadHostFile(commonFiles + "/" + name) : "");
        return files;
    };
    std::vector<std::string> const filesBefore = storeFiles();
    GDBM_FILE held = gdbm_open((commonFiles + "/Thumbs.zydb").c_str(), 512, GDBM_WRITER, 0, nullptr);
    ASSERT_NE(held, nullptr);

    BoxAnswers answers({ IDOK });
    std::vector<std::string> filesWhileHeld;
    std::vector<std::string> statusesWhileHeld;
    std::vector<std::string> statuses;
    int added = -1;
    {
        RecordingDialog dialog(DialogSetup());
        int scans = 0;
        ui::SetIdleHook([&] {
            if (dialog.m_hWnd == nullptr || !dialog.IsIdle())
                return;
            if (scans == 0) {
                ++scans;
                ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
            } else if (scans == 1 && !dialog.statuses.empty()) {
                filesWhileHeld = storeFiles();
                statusesWhileHeld = dialog.statuses;
                gdbm_close(held);
                held = nullptr;
                ++scans;
                ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
            } else if (scans == 2 && dialog.statuses.size() > statusesWhileHeld.size()) {
                ++scans;
                ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }
        });
        dialog.DoModal();
        ui::SetIdleHook(nullptr);
        statuses = dialog.statuses;
        added = dialog.GetAddedPreviews();
    }
    if (held)
        gdbm_close(held);

    EXPECT_EQ(statusesWhileHeld, std::vector<std::string> { "Stopped: the previews file is in use." });
    EXPECT_EQ(filesWhileHeld, filesBefore);
    std::vector<std::string> const asked = answers.Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with("Pixmill cannot keep any previews now: another program is writing to the file "
                                     "that holds them."))
        << asked[0];
    EXPECT_NE(asked[0].find("\n\n" + commonFiles + "/Thumbs.zydb\n\n"), std::string::npos) << asked[0]; // where it is
    EXPECT_EQ(statuses,
        (std::vector<std::string> { "Stopped: the previews file is in use.", kCounting, kGenerating, kRemoving, kCompacting, "Finished." }));
    EXPECT_EQ(added, 1);
    std::vector<std::uint8_t> const letterAfter = letterRecord();
    EXPECT_FALSE(letterAfter.empty());
    EXPECT_NE(letterAfter, letterBefore);
    for (const char* path : { "c:\\docs\\notes.txt", "c:\\docs\\deeper\\plan.txt" })
        EXPECT_TRUE(HasPreview(path)) << path;
}

TEST_F(ScanDialogTest, ALostOrDamagedIndexIsRebuiltFromTheRecordsInsteadOfRenderingAgain)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    for (const char* damage : { "lost", "damaged" }) {
        SCOPED_TRACE(damage);
        {
            RecordingDialog first(DialogSetup());
            Run(first, true);
        }
        std::filesystem::remove(commonFiles + "/Thumbs.idx.journal");
        if (std::string(damage) == "lost")
            std::filesystem::remove(commonFiles + "/Thumbs.idx");
        else
            TempDrive::WriteHostFile(commonFiles + "/Thumbs.idx", "\xff\xff\xff\x7f garbage");
        EXPECT_FALSE(HasPreview("c:\\docs\\letter.txt"));
        RecordingDialog again(DialogSetup());
        Run(again, true);
        EXPECT_EQ(again.GetAddedPreviews(), 0); // none rendered again
        for (const char* path : { "c:\\docs\\letter.txt", "c:\\docs\\notes.txt", "c:\\docs\\deeper\\plan.txt" })
            EXPECT_TRUE(HasPreview(path)) << path;
    }
}

// A database started anew gives its keys out from 0 again: the previews stored under the old keys
// go before the scan, which renders every document again, and no index is rebuilt from old keys.
TEST_F(ScanDialogTest, ANewDatabaseEmptiesTheStoreBeforeTheScan)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    for (const char* start : { "missing", "damaged", "damaged, index lost" }) {
        SCOPED_TRACE(start);
        std::filesystem::remove(commonFiles + "/FileSystem.zydb");
        std::filesystem::remove(commonFiles + "/Thumbs.idx");
        std::filesystem::remove(commonFiles + "/Thumbs.idx.journal");
        int rendered = 0;
        {
            RecordingDialog first(DialogSetup());
            Run(first, true);
            rendered = first.GetAddedPreviews();
            ASSERT_GT(rendered, 0);
        }
        if (std::string(start) == "missing")
            std::filesystem::remove(commonFiles + "/FileSystem.zydb");
        else
            TempDrive::WriteHostFile(commonFiles + "/FileSystem.zydb", "not a database");
        if (std::string(start).ends_with("index lost")) {
            std::filesystem::remove(commonFiles + "/Thumbs.idx.journal");
            std::filesystem::remove(commonFiles + "/Thumbs.idx");
        }
        RecordingDialog again(DialogSetup());
        Run(again, true);
        EXPECT_EQ(again.GetAddedPreviews(), rendered);
        for (const char* path : { "c:\\docs\\letter.txt", "c:\\docs\\notes.txt", "c:\\docs\\deeper\\plan.txt" })
            EXPECT_TRUE(HasPreview(path)) << path;
    }
}

TEST_F(ScanDialogTest, ALaterScanPreviewsFilesAndFoldersAddedOrChangedSinceTheDatabaseWasSaved)
{
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
        ASSERT_GT(first.GetAddedPreviews(), 0);
    }
    // Added and changed after the database was saved at Quit.
    std::filesystem::create_directories(m_drive.C() + "/Docs/bulk/deeper");
    for (const char* name : { "bulk/one.txt", "bulk/two.txt", "bulk/deeper/three.txt" })
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/" + name, std::string("Text of ") + name + "\r\n");
    std::string const letter = m_drive.C() + "/Docs/letter.txt";
    TempDrive::WriteHostFile(letter, "Another text\r\n");
    std::filesystem::last_write_time(letter, std::filesystem::last_write_time(letter) + std::chrono::seconds(5));

    RecordingDialog again(DialogSetup());
    Run(again, true);
    EXPECT_EQ(again.GetAddedPreviews(), 4);
    for (const char* path : { "c:\\docs\\bulk\\one.txt", "c:\\docs\\bulk\\two.txt", "c:\\docs\\bulk\\deeper\\three.txt" })
        EXPECT_TRUE(HasPreview(path)) << path;
}

// A start after runs that were killed: the temporary a killed database save left is swept before
// the database is read, and a drive added to the drive table since the database was saved is in
// the tree the scan walks and saves.
TEST_F(ScanDialogTest, TheStartSweepsKilledSavesAndTakesInDrivesAddedSince)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    {
        FileSystemRoot saved(kListDrives, suite::kFileSystemDatabase.base);
        ASSERT_TRUE(saved.SaveDatabase());
        saved.EndWithoutSaving();
    }
    // A process that ended without tidying up: its record names the folder of its temporary.
    pid_t const ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    std::string const temporary = commonFiles + "/.~tarvik-" + std::to_string(ended) + "-1";
    TempDrive::WriteHostFile(temporary, std::string(4096, 'x'));
    std::filesystem::create_directories(win32::DataRoot() + "/temporaries");
    TempDrive::WriteHostFile(win32::DataRoot() + "/temporaries/" + std::to_string(ended), commonFiles + "\n");

    std::string const d = m_drive.C() + "/../d";
    std::filesystem::create_directories(d);
    win32::SetDriveTable({ win32::DriveInfo { 'C', m_drive.C(), DRIVE_FIXED, "System", 0x1234ABCD },
        win32::DriveInfo { 'D', d, DRIVE_FIXED, "Data", 0x5678 } });
    FileSystemRoot::ForgetFirstRoot();
    {
        RecordingDialog dialog(DialogSetup());
        dialog.afterStart = [&](RecordingDialog&) { EXPECT_FALSE(TempDrive::HostExists(temporary)); };
        Run(dialog, true);
    }
    auto const bytes = TempDrive::ReadHostFile(commonFiles + "/FileSystem.zydb");
    auto root = FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    CFileElement* drive = nullptr;
    EXPECT_EQ(root->FindPath("D:\\", drive), 0);
}

// A scan over documents that all have their previews draws its counters a few times a second, not
// for every document (each drawing presents the window).
TEST_F(ScanDialogTest, CountersAreDrawnAFewTimesASecondHoweverManyDocumentsPass)
{
    constexpr int kManyDocuments = 300;
    std::filesystem::create_directories(m_drive.C() + "/Docs/Many");
    for (int n = 0; n < kManyDocuments; ++n)
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/Many/minutes" + std::to_string(n) + ".txt", "Minutes\r\n");
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
        ASSERT_GE(first.GetAddedPreviews(), kManyDocuments);
    }
    RecordingDialog again(DialogSetup());
    int redrawsBefore = 0;
    int redraws = 0;
    std::chrono::steady_clock::time_point began;
    std::chrono::milliseconds took {};
    again.onStatus = [&](RecordingDialog& d, const std::string& status) {
        if (status == kGenerating) {
            redrawsBefore = d.CounterRedraws();
            began = std::chrono::steady_clock::now();
        } else if (status == kRemoving) {
            redraws = d.CounterRedraws() - redrawsBefore;
            took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        }
    };
    Run(again, true);
    EXPECT_EQ(again.GetAddedPreviews(), 0);
    // Four a second, and the few each phase forces.
    EXPECT_LE(redraws, 8 + int(took.count()) / 250 * 2) << redraws << " drawings in " << took.count() << " ms";
}

// On a 640 x 480 screen the whole dialog shows, its status and counter lines too.
TEST_F(ScanDialogTest, TheDialogFitsA640By480Screen)
{
    display::Get().SetMode(display::Mode { 640, 480, 32 }, false);
    RECT window {};
    RECT client {};
    {
        RecordingDialog dialog(DialogSetup());
        dialog.afterStart = [&](RecordingDialog& d) {
            d.GetWindowRect(&window);
            d.GetClientRect(&client);
            ::PostMessage(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        };
        dialog.DoModal();
    }
    display::Get().RestoreMode();
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, 640);
    EXPECT_LE(window.bottom, 480);
    EXPECT_GE(client.bottom, 443) << "the progress frame and the lower counter line are cut";
}

TEST_F(ScanDialogTest, CleaningMovesTheBarAndBeats)
{
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
    }
    suite::WatchdogBlock block;
    ASSERT_TRUE(block.Attach(m_blockName.c_str()));
    RecordingDialog dialog(DialogSetup());
    int barAfterCleaning = -1;
    std::int32_t beatAfterCleaning = 0;
    dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
        if (status == kCompacting) {
            barAfterCleaning = d.GetProgress();
            // The cleaning starts with the heartbeat at -1; each step of its bar (which also pumps
            // the dialog's messages) beats again.
            beatAfterCleaning = block.Slot(0).Load(suite::SlotWord::Heartbeat);
        }
    };
    Run(dialog, true);
    EXPECT_EQ(barAfterCleaning, 100);
    EXPECT_EQ(beatAfterCleaning, 1);
}

TEST_F(ScanDialogTest, ABrowsersCloseRequestEndsTheProgramInEveryPhase)
{
    struct Case {
        const char* phase; // none: during the crash question
        std::vector<std::string> statuses;
    };
    TempDrive::WriteHostFile(Pixmill("Progress"), "");
    for (const Case& c : { Case { kCounting, { kCounting, "Aborted during scan." } },
             Case { kGenerating, { kCounting, kGenerating, "Operation Aborted." } },
             Case { kCompacting, { kCounting, kGenerating, kRemoving, kCompacting, "Finished." } } }) {
        SCOPED_TRACE(c.phase);
        RecordingDialog dialog(DialogSetup());
        dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
            if (status == c.phase)
                ::PostMessage(d.m_hWnd, WM_CLOSE, 0, 0);
        };
        dialog.afterStart = [](RecordingDialog& d) { ::PostMessage(d.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0); };
        m_ports.sleeps.clear();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.statuses, c.statuses);
        // It ends at once: no pause before the Quit button.
        EXPECT_EQ(std::find(m_ports.sleeps.begin(), m_ports.sleeps.end(), 5000u), m_ports.sleeps.end());
    }

    // During the crash question, which nobody answers.
    TempDrive::WriteHostFile(Pixmill("Progress"), "C:\\Docs\\notes.txt");
    BoxAnswers none;
    RecordingDialog dialog(DialogSetup());
    dialog.beforeStart = [](RecordingDialog& d) { ::PostMessage(d.m_hWnd, WM_CLOSE, 0, 0); };
    auto const began = std::chrono::steady_clock::now();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_TRUE(dialog.statuses.empty());
}

TEST_F(ScanDialogTest, AnEndDuringTheStartUpQuestionsLeavesTheDatabaseAsItWas)
{
    std::string const database = m_drive.C() + "/Program Files/Tarvik/Common Files/FileSystem.zydb";
    ASSERT_FALSE(TempDrive::HostExists(database));
    TempDrive::WriteHostFile(Pixmill("Progress"), "C:\\Docs\\notes.txt");
    BoxAnswers none;
    {
        RecordingDialog dialog(DialogSetup());
        dialog.beforeStart = [](RecordingDialog& d) { ::PostMessage(d.m_hWnd, WM_CLOSE, 0, 0); };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_FALSE(TempDrive::HostExists(database));
}

TEST_F(ScanDialogTest, TheViewerIsSevenPixelsWiderThanThePreviewIsHigh)
{
    RecordingDialog dialog(DialogSetup());
    std::vector<int> widths;
    dialog.afterStart = [&](RecordingDialog&) { widths.push_back(ViewerHost().Viewer().Rect().right - ViewerHost().Viewer().Rect().left); };
    dialog.onStatus = [&](RecordingDialog&, const std::string& status) {
        if (status == kRemoving) // after the pass's last document
            widths.push_back(ViewerHost().Viewer().Rect().right - ViewerHost().Viewer().Rect().left);
    };
    Run(dialog, true);
    EXPECT_EQ(widths, (std::vector<int> { 290, 290 }));
}

TEST_F(ScanDialogTest, QuitDoesNothingDuringAScan)
{
    RecordingDialog dialog(DialogSetup());
    dialog.onStatus = [](RecordingDialog& d, const std::string& status) {
        if (status == kGenerating) {
            ::PostMessage(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            ::PostMessage(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    };
    Run(dialog, true);
    EXPECT_EQ(dialog.statuses.back(), "Finished.");
}

TEST_F(ScanDialogTest, FilesTheWalkCannotReadAreSkippedAndCountedAndTheScanGoesOn)
{
    std::string const docs = m_drive.C() + "/Docs/";
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::function<void()> whileGenerating;
        int skipped;
    };
    std::vector<Case> const cases {
        { "a file that vanishes mid-scan", [] {}, [&] { std::filesystem::remove(docs + "notes.txt"); }, 1 },
        { "a folder without permission",
            [&] {
                std::filesystem::create_directories(docs + "Locked");
                TempDrive::WriteHostFile(docs + "Locked/secret.txt", "secret\r\n");
                ::chmod((docs + "Locked").c_str(), 0);
            },
            [] {}, 1 },
        { "a link loop", [&] { std::filesystem::create_directory_symlink("..", docs + "Deeper/Loop"); }, [] {}, 1 },
        // Host names are kept byte for byte, so such a file is read and previewed like any other.
        { "a name that is not UTF-8", [&] { TempDrive::WriteHostFile(docs + "bad\xff\xfe name.txt", "odd\r\n"); },
            [] {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSystemRoot::ForgetFirstRoot();
        for (const char* name : { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(m_drive.C() + "/Program Files/Tarvik/Common Files/" + name);
        c.plant();
        {
            WithoutReadOverride unprivileged;
            RecordingDialog dialog(DialogSetup());
            dialog.onStatus = [&](RecordingDialog&, const std::string& status) {
                if (status == kGenerating)
                    c.whileGenerating();
            };
            Run(dialog, true);
            EXPECT_EQ(dialog.statuses.back(), "Finished.");
            EXPECT_EQ(dialog.SkippedFiles(), c.skipped);
        }
        EXPECT_TRUE(HasPreview("c:\\docs\\letter.txt"));
        EXPECT_TRUE(HasPreview("c:\\docs\\deeper\\plan.txt"));
        // Put back for the next case.
        ::chmod((docs + "Locked").c_str(), 0755);
        std::filesystem::remove_all(docs + "Locked");
        std::filesystem::remove(docs + "Deeper/Loop");
        std::filesystem::remove(docs + "bad\xff\xfe name.txt");
        TempDrive::WriteHostFile(docs + "notes.txt", "Text of notes.txt\r\n");
    }
}

} // namespace

namespace {

// Pixels of the status lines' yellow in a part of the dialog's client area.
int YellowTextPixels(HWND dialog, RECT area)
{
    ui::WindowPicture const picture = ui::CaptureWindow(dialog);
    RECT window {};
    ::GetWindowRect(dialog, &window);
    POINT origin { 0, 0 };
    ::ClientToScreen(dialog, &origin);
    int const dx = origin.x - window.left, dy = origin.y - window.top;
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (x + dx >= picture.width || y + dy >= picture.height)
                continue;
            std::uint32_t const c = picture.At(x + dx, y + dy);
            found += (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xC0 && (c & 0xFF) < 0xB0;
        }
    return found;
}

// The scan's result stays readable once the Quit button is back over its lines and the dialog
// was painted again, until the next scan starts.
TEST_F(ScanDialogTest, TheLastScansResultStaysShownUntilTheNextScan)
{
    RECT const leftOfTheViewer { 0, 0, 200, 370 };
    RecordingDialog dialog(DialogSetup());
    int before = -1, after = -1, during = -1;
    std::string kept, keptDuring = "unset";
    dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
        if (status == kCounting && d.statuses.size() > 5) {
            keptDuring = d.GetLastScan().str();
            during = YellowTextPixels(d.m_hWnd, leftOfTheViewer);
        }
    };
    int scans = 0;
    ui::SetIdleHook([&] {
        if (dialog.m_hWnd == nullptr || !dialog.IsIdle())
            return;
        if (scans == 0) {
            before = YellowTextPixels(dialog.m_hWnd, leftOfTheViewer);
            ++scans;
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
        } else if (scans == 1 && !dialog.statuses.empty()) {
            // Covered and shown again.
            ::InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
            ::UpdateWindow(dialog.m_hWnd);
            after = YellowTextPixels(dialog.m_hWnd, leftOfTheViewer);
            kept = dialog.GetLastScan().str();
            ++scans;
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
        } else if (scans == 2 && dialog.statuses.size() > 5) {
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    dialog.DoModal();
    ui::SetIdleHook(nullptr);
    EXPECT_EQ(before, 0) << "a result shown before any scan";
    EXPECT_GT(after, 20) << "the result went with the repaint";
    EXPECT_TRUE(kept.starts_with("Finished.\nFiles: ") && kept.find("Added: ") != std::string::npos) << kept;
    EXPECT_EQ(keptDuring, "") << "the last result is kept into the next scan";
    EXPECT_EQ(during, 0);
}

TEST_F(ScanDialogTest, ASecondScanThatAddsNothingCountsNoneAdded)
{
    RecordingDialog dialog(DialogSetup());
    std::vector<int> added;
    dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
        if (status == kRemoving)
            added.push_back(d.GetAddedPreviews());
    };
    int scans = 0;
    ui::SetIdleHook([&] {
        if (dialog.m_hWnd == nullptr || !dialog.IsIdle())
            return;
        if (scans < 2 && int(added.size()) == scans) {
            ++scans;
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
        } else if (int(added.size()) == 2) {
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    dialog.DoModal();
    ui::SetIdleHook(nullptr);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_GT(added[0], 0);
    EXPECT_EQ(added[1], 0);
}

// A run killed after its preview pass saves no database at its end. The keys it gave and stored
// previews under must never be given to other files by the run after it (which has more files to
// key first), and no path's preview is the record of another file; a first run killed that way
// leaves the restart its previews instead of an emptied store.
TEST_F(ScanDialogTest, AKilledScanAndItsRestartNeverGiveAKeyTwiceNorShowAnotherFilesRecord)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    std::vector<std::string> const big { "b1.txt", "b2.txt", "b3.txt", "b4.txt" };
    auto const bigPath = [](const std::string& name) { return "C:\\Docs\\Big\\" + name; };
    // Written in one second, as a batch of files is: only keys tell their records apart.
    auto const writeAtOneTime = [&](const std::string& name) {
        std::string const host = m_drive.C() + "/Docs/Big/" + name;
        TempDrive::WriteHostFile(host, "Big doc " + name + "\r\n");
        std::filesystem::last_write_time(host, std::filesystem::file_time_type(std::chrono::seconds(1'700'000'000)));
    };
    auto const indexedKey = [](const std::string& path) -> std::optional<std::uint32_t> {
        zoltThumbIndex index;
        index.Load(suite::kThumbStore.base);
        std::uint32_t key = 0;
        return index.Lookup(path, key) == 0 ? std::optional(key) : std::nullopt;
    };
    auto const databaseKeys = [&](const std::vector<std::string>& paths) {
        std::map<std::string, std::optional<std::uint32_t>> keys;
        auto const bytes = TempDrive::ReadHostFile(commonFiles + "/FileSystem.zydb");
        auto root = FileSystemRoot::FromBytes(
            kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        for (const std::string& path : paths) {
            CFileElement* element = nullptr;
            keys[path] = root->FindPath(CString(path), element) == 0 && element
                ? std::optional(std::uint32_t(element->GetKey()))
                : std::nullopt;
        }
        return keys;
    };
    struct Case {
        const char* what;
        bool savedBefore; // a run ended normally before the killed one
        const char* addedBeforeRestart; // keyed before the killed run's files by the restart
        int renderedAtRestart;
    };
    Case const cases[] {
        { "first run killed", false, nullptr, 0 },
        { "later run killed", true, "a0.txt", 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_drive.C() + "/Docs/Big");
        for (const char* name : { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(commonFiles + "/" + name);
        if (c.savedBefore) {
            FileSystemRoot::ForgetFirstRoot();
            RecordingDialog before(DialogSetup());
            Run(before, true);
        }
        std::filesystem::create_directories(m_drive.C() + "/Docs/Big");
        for (const std::string& name : big)
            writeAtOneTime(name);
        {
            FileSystemRoot::ForgetFirstRoot();
            RecordingDialog killed(DialogSetup());
            // Killed once its previews are stored: nothing is saved at its end.
            killed.onStatus = [](RecordingDialog& d, const std::string& status) {
                if (status == kRemoving)
                    d.GetRoot()->EndWithoutSaving();
            };
            Run(killed, true);
        }
        std::map<std::string, std::uint32_t> given;
        for (const std::string& name : big) {
            auto const key = indexedKey(bigPath(name));
            ASSERT_TRUE(key) << name;
            given[bigPath(name)] = *key;
        }
        if (c.addedBeforeRestart)
            writeAtOneTime(c.addedBeforeRestart);

        {
            FileSystemRoot::ForgetFirstRoot();
            RecordingDialog restart(DialogSetup());
            Run(restart, true);
            EXPECT_EQ(restart.GetAddedPreviews(), c.renderedAtRestart);
        }

        std::vector<std::string> paths { "C:\\Docs\\letter.txt", "C:\\Docs\\notes.txt", "C:\\Docs\\Deeper\\plan.txt" };
        for (const std::string& name : big)
            paths.push_back(bigPath(name));
        if (c.addedBeforeRestart)
            paths.push_back(bigPath(c.addedBeforeRestart));
        auto const saved = databaseKeys(paths);
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(saved.at(path));
            // Listed under the key the database gives its file, and that key's record is its own.
            EXPECT_EQ(indexedKey(path), saved.at(path));
            auto const record = store.FetchRecord(*saved.at(path));
            ASSERT_TRUE(record);
            auto const header = suite::ReadThumbHeader(*record);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->id, *saved.at(path));
            // The killed run's keys stay its files'.
            if (given.contains(path)) {
                EXPECT_EQ(*saved.at(path), given.at(path));
            }
        }
    }
}

// The store is compacted by writing it anew and renaming it over the old file, which a scan that
// stored and deleted nothing has no reason to do.
TEST_F(ScanDialogTest, AScanCompactsTheStoreOnlyWhenItAddedOrRemovedAPreview)
{
    struct Case {
        const char* change;
        std::function<void(const std::string& docs)> make;
        bool compacted;
    };
    Case const cases[] {
        { "nothing", [](const std::string&) {}, false },
        { "a document added", [](const std::string& docs) { TempDrive::WriteHostFile(docs + "/added.txt", "New text\r\n"); },
            true },
        { "a document removed", [](const std::string& docs) { std::filesystem::remove(docs + "/notes.txt"); }, true },
    };
    std::string const store = m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.zydb";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.change);
        {
            RecordingDialog first(DialogSetup());
            Run(first, true);
        }
        struct stat before { };
        ASSERT_EQ(::stat(store.c_str(), &before), 0);
        std::string const bytes = TempDrive::ReadHostFile(store);
        c.make(m_drive.C() + "/Docs");

        RecordingDialog again(DialogSetup());
        Run(again, true);
        EXPECT_EQ(again.statuses, (std::vector<std::string> { kCounting, kGenerating, kRemoving, kCompacting, "Finished." }));
        struct stat after { };
        ASSERT_EQ(::stat(store.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.compacted);
        if (!c.compacted) {
            EXPECT_EQ(TempDrive::ReadHostFile(store), bytes);
        }
    }
}

} // namespace

namespace {

// A virtual drive lists files that live elsewhere: the walk leaves it to the drives that hold them,
// so nothing is counted or previewed twice.
TEST_F(ScanDialogTest, AVirtualDrivesEntriesAreNeitherCountedNorPreviewedAgain)
{
    {
        FileSystemRoot drives(kListDrives, suite::kFileSystemDatabase.base);
        CVirtualFileElement* mine = drives.AddVirtualDrive("Mine");
        ASSERT_NE(mine, nullptr);
        int answer = 0;
        for (const char* path : { "C:\\Docs\\letter.txt", "C:\\Docs\\Deeper" })
            ASSERT_NE(mine->CopyHere(&answer, path, 0, 0), nullptr) << path;
    }
    FileSystemRoot::ForgetFirstRoot();
    RecordingDialog dialog(DialogSetup());
    int accepted = -1;
    int added = -1;
    dialog.onStatus = [&](RecordingDialog& d, const std::string& status) {
        if (status == kRemoving) {
            accepted = d.GetAcceptedFiles();
            added = d.GetAddedPreviews();
        }
    };
    Run(dialog, true);
    // As many as the drive gives without it: the text documents of Docs and of the suite's own
    // folders, each once.
    EXPECT_EQ(accepted, 7);
    EXPECT_EQ(added, 5);
}

// A store that can be neither read nor repaired (left torn by a full disk) is kept aside, and the
// user is told so once, instead of finding the previews gone without a word.
TEST_F(ScanDialogTest, AStoreKeptAsideAsDamagedIsTold)
{
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
    }
    TempDrive::WriteHostFile(commonFiles + "/Thumbs.zydb", std::string(4096, '\x5a'));
    BoxAnswers answers({ IDOK });
    {
        RecordingDialog dialog(DialogSetup());
        Run(dialog, true);
        EXPECT_GT(dialog.GetAddedPreviews(), 0);
    }
    std::vector<std::string> const asked = answers.Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with("The file that held Pixmill's previews could not be read. It was kept as \""))
        << asked[0];
    EXPECT_NE(asked[0].find(commonFiles + "/Thumbs.zydb.bad"), std::string::npos) << asked[0];
    EXPECT_EQ(TempDrive::ReadHostFile(commonFiles + "/Thumbs.zydb.bad"), std::string(4096, '\x5a'));
}

// A document's preview is made again whenever the file was written since, as sharp as the store
// keeps the time (100 ns): written twice within one second, the second version gets its own. A
// scan that finds nothing to do leaves the store's files as they were.
TEST_F(ScanDialogTest, ADocumentWrittenAgainGetsItsPreviewAgainAlsoWithinTheSameSecond)
{
    using namespace std::chrono_literals;
    std::string const commonFiles = m_drive.C() + "/Program Files/Tarvik/Common Files";
    std::string const letter = m_drive.C() + "/Docs/letter.txt";
    struct Case {
        const char* what;
        std::optional<std::chrono::nanoseconds> writtenAgain; // after the first scan, this much later
        int added;
    };
    Case const cases[] {
        { "not written since", std::nullopt, 0 },
        { "written again within the same second", 300ms, 1 },
        { "written again seconds later", 5s, 1 },
    };
    // What tells a file rewritten: its identity and its time of change.
    auto const stamps = [&] {
        std::vector<std::pair<ino_t, std::timespec>> out;
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx" }) {
            struct stat file { };
            EXPECT_EQ(stat((commonFiles + "/" + name).c_str(), &file), 0) << name;
            out.emplace_back(file.st_ino, file.st_mtim);
        }
        return out;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(commonFiles + "/" + name);
        auto const first = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(letter)) + 100ms;
        std::filesystem::last_write_time(letter, std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(first));
        {
            FileSystemRoot::ForgetFirstRoot();
            RecordingDialog dialog(DialogSetup());
            Run(dialog, true);
            ASSERT_GT(dialog.GetAddedPreviews(), 0);
        }
        auto const before = stamps();
        if (c.writtenAgain) {
            TempDrive::WriteHostFile(letter, "The second version\r\n");
            std::filesystem::last_write_time(
                letter, std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(first + *c.writtenAgain));
        }
        {
            FileSystemRoot::ForgetFirstRoot();
            RecordingDialog dialog(DialogSetup());
            Run(dialog, true);
            EXPECT_EQ(dialog.GetAddedPreviews(), c.added);
        }
        // The record holds the time of the version it shows.
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        std::uint32_t key = 0;
        ASSERT_EQ(store.Index().Lookup("C:\\Docs\\letter.txt", key), 0);
        FILETIME stored {};
        ASSERT_EQ(store.FetchWriteTime("C:\\Docs\\letter.txt", key, stored), 0);
        struct stat file { };
        ASSERT_EQ(stat(letter.c_str(), &file), 0);
        EXPECT_EQ(FileTimeValue(stored), FileTimeValue(FileTimeFromUnix(file.st_mtim)));
        store.Close();
        if (!c.writtenAgain) {
            auto const after = stamps();
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].first, before[i].first) << i;
                EXPECT_EQ(after[i].second.tv_sec, before[i].second.tv_sec) << i;
                EXPECT_EQ(after[i].second.tv_nsec, before[i].second.tv_nsec) << i;
            }
            EXPECT_FALSE(TempDrive::HostExists(commonFiles + "/Thumbs.idx.journal"));
        }
    }
}

// While a document is previewed (the crash marker names it, and the viewer may hang on it, when the
// window cannot be drawn), the lower line already names it, not the document before.
TEST_F(ScanDialogTest, TheLowerLineNamesTheDocumentBeingPreviewedBeforeTheViewerWorksOnIt)
{
    RecordingDialog dialog(DialogSetup());
    std::vector<std::pair<std::string, std::string>> seen; // the marker, the line drawn last
    dialog.onCounter = [&](const std::string& name) {
        if (name == "done")
            seen.emplace_back(TempDrive::ReadHostFile(Pixmill("Progress")), dialog.GetLowerLine().str());
    };
    Run(dialog, true);
    ASSERT_GE(seen.size(), 3u); // letter, notes, plan and the suite's own documents
    for (auto const& [marker, line] : seen) {
        ASSERT_FALSE(line.empty()) << marker;
        EXPECT_TRUE(marker.ends_with("\\" + line)) << marker << " shown as " << line;
    }
}

TEST_F(ScanDialogTest, TheCrashMarkerNamesOnlyADocumentBeingPreviewed)
{
    {
        RecordingDialog first(DialogSetup());
        Run(first, true);
    }
    // A second scan finds every document up to date: each is counted ("Files") and passed over,
    // and a crash while the walk is at one of them would blame no file.
    RecordingDialog dialog(DialogSetup());
    std::vector<std::string> markers;
    dialog.onCounter = [&](const std::string& name) {
        if (name == "Files")
            markers.push_back(TempDrive::ReadHostFile(Pixmill("Progress")));
    };
    Run(dialog, true);
    ASSERT_FALSE(markers.empty());
    for (const std::string& marker : markers)
        EXPECT_EQ(marker, "");
}

} // namespace
