// The scrapyard monitor's walks over temporary drives (fixed, removable, CD-ROM) with the free
// space given, emptying on trees that hold links, and the monitor's thread asking on the main
// thread.
#include "DialogFixture.h"

#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/library/ScrapyardEmptying.h"
#include "korrel/library/ScrapyardMonitor.h"
#include "korrel/library/ScrapyardUse.h"

#include "platform/ui/Messages.h"
#include "platform/win32/Drives.h"

#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using korrel::ScrapyardAnswer;
using win32::test::TempDrive;

// Fixture for the scrapyard tests: each test runs on a table of four drive letters whose host
// folders sit on the fixture's temporary drive.
class ScrapyardMonitorTest : public korrel::test::DialogFixture {
protected:
    // F: and G: have no folders of their own, so they are made as the subfolders f and g of the
    // drive's base before the table points at them; C: is fixed, E: removable, F: fixed and G: a
    // CD-ROM, and the walk tests depend on these kinds.
    void SetUp() override
    {
        DialogFixture::SetUp();
        for (const char* letter : { "f", "g" })
            fs::create_directories(m_drive.Base() + "/" + letter);
        win32::SetDriveTable({ { 'C', m_drive.C(), DRIVE_FIXED, "System", 0 }, { 'E', m_drive.E(), DRIVE_REMOVABLE, "", 0 },
            { 'F', Host('F'), DRIVE_FIXED, "", 0 }, { 'G', Host('G'), DRIVE_CDROM, "", 0 } });
    }
    // C: and E: map to the temporary drive's own folders; any other letter maps to its lower-case
    // folder under the base, so for 'F' the sum 'F' - 'A' + 'a' gives 'f' and the host is
    // Base()/f.
    std::string Host(char letter) const
    {
        return letter == 'C' ? m_drive.C() : letter == 'E' ? m_drive.E()
                                                           : m_drive.Base() + "/" + char(letter - 'A' + 'a');
    }
    std::string Scrapyard(char letter) const { return Host(letter) + "/Scrapyard"; }
    // The size file as the library writes it; null for none.
    void SetSize(char letter, const char* text)
    {
        // The folder is made first, so a null text still leaves a scrapyard with no size file;
        // fs::remove on a missing file returns false and does not throw.
        fs::create_directories(Scrapyard(letter));
        if (text != nullptr)
            TempDrive::WriteHostFile(Scrapyard(letter) + "/size", text);
        else
            fs::remove(Scrapyard(letter) + "/size");
    }
    // A walk with these free spaces, answering `answer`; the roots asked about.
    std::vector<std::string> Walk(korrel::ScrapyardWatch& watch, const std::map<char, ULONGLONG>& free,
        ScrapyardAnswer answer = ScrapyardAnswer::Kept)
    {
        // Filled by reference from the ask service, once for each root the watch asks about during
        // this single walk.
        std::vector<std::string> asked;
        korrel::ScrapyardWatch::Services services;
        // A drive left out of `free` reports 2^40 bytes, so its scrapyard is far below a tenth and
        // is never asked about.
        services.freeSpace = [&](const CString& root) {
            auto found = free.find(root[0]);
            return found == free.end() ? ULONGLONG(1) << 40 : found->second;
        };
        // Every question in the walk gets the same `answer`.
        services.ask = [&](const CString& root) {
            asked.push_back(root.str());
            return answer;
        };
        watch.Walk(services);
        return asked;
    }
};

TEST_F(ScrapyardMonitorTest, AScrapyardPastATenthOfTheFreeSpaceIsAskedAbout)
{
    struct Case {
        const char* size; // null: no size file
        ULONGLONG free;
        bool asked;
    };
    // Worked numbers: "0 100001" against 1,000,000 free is past the tenth, 100,000, but "0 100000"
    // is not. "1 0" is 2^32 = 4,294,967,296 bytes, which is exactly a tenth of 42,949,672,960 and
    // so not past it. 4,000,000,000 bytes is past 3e9, a tenth of 30e9, but not past 1e10, a tenth
    // of 100e9.
    const Case cases[] = {
        { "0 100001", 1'000'000, true },
        { "0 100000", 1'000'000, false },
        { "", 9, true }, // unreadable: size 0, divided by 1
        { "", 10, false },
        { "junk", 5, true },
        { nullptr, 0, false }, // no size file: the drive is skipped
        // The low half past 2^31 is written as a negative number: 4,000,000,000 bytes.
        { "0 -294967296", 100'000'000'000, false },
        { "0 -294967296", 30'000'000'000, true },
        { "1 0", 42'949'672'960, false },
        { "1 0", 42'949'672'959, true },
        { "0 100001", korrel::kUnknownFreeSpace, false },
    };
    // Each case builds a fresh watch, so the Prompted flag from one case cannot carry into the
    // next.
    for (const auto& c : cases) {
        SetSize('C', c.size);
        korrel::ScrapyardWatch watch;
        const auto asked = Walk(watch, { { 'C', c.free } });
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << (c.size ? c.size : "no file") << " free " << c.free;
        EXPECT_EQ(watch.Prompted(), c.asked);
    }
}

TEST_F(ScrapyardMonitorTest, OnePromptServesAllDrivesUntilSomeDriveIsSmallEnoughAgain)
{
    korrel::ScrapyardWatch watch;
    // Every scrapyard below holds 50 bytes against 100 free, far past the 10-byte tenth.
    const std::map<char, ULONGLONG> full { { 'C', 100 }, { 'E', 100 }, { 'F', 100 }, { 'G', 100 } };
    for (char letter : { 'C', 'E', 'F', 'G' })
        SetSize(letter, "0 50");

    // A Kept answer sets Prompted, and that one flag silences every drive, not only the one that
    // was asked about.
    EXPECT_EQ(Walk(watch, full), (std::vector<std::string> { "C:\\" })) << "one prompt, for the first drive";
    EXPECT_TRUE(Walk(watch, full).empty()) << "No keeps the flag: nothing is asked again";
    EXPECT_TRUE(Walk(watch, full).empty());

    SetSize('C', "0 5"); // C: is small enough again; F: is asked about in the same walk
    // The walk goes in letter order and skips the removable E:, so once C: is small again F: is
    // the first full drive and is asked about.
    EXPECT_EQ(Walk(watch, full), (std::vector<std::string> { "F:\\" }));

    SetSize('F', "0 5");
    EXPECT_EQ(Walk(watch, full, ScrapyardAnswer::NotNow), (std::vector<std::string> { "G:\\" })) << "CD-ROMs count";
    EXPECT_FALSE(watch.Prompted()) << "a question put off leaves the flag as it was";
    // NotNow left the flag clear, so the next walk asks about G: again.
    EXPECT_EQ(Walk(watch, full), (std::vector<std::string> { "G:\\" }));

    // The removable drive was never asked about, however full.
    SetSize('G', "0 5");
    EXPECT_TRUE(Walk(watch, full).empty());

    // A drive whose free space cannot be told says nothing about its share: after a prompt the
    // flag stays, and the same full scrapyard is not asked about again once its space is known.
    for (char letter : { 'C', 'F', 'G' })
        SetSize(letter, "0 50");
    // Refilling the scrapyards clears the quiet state that the small drives had set, and C:, being
    // first, is asked about again.
    EXPECT_EQ(Walk(watch, full), (std::vector<std::string> { "C:\\" }));
    const std::map<char, ULONGLONG> unknown { { 'C', korrel::kUnknownFreeSpace }, { 'E', korrel::kUnknownFreeSpace },
        { 'F', korrel::kUnknownFreeSpace }, { 'G', korrel::kUnknownFreeSpace } };
    EXPECT_TRUE(Walk(watch, unknown).empty());
    EXPECT_TRUE(watch.Prompted());
    EXPECT_TRUE(Walk(watch, full).empty());
}

// Builds a scrapyard holding ordinary files, nested folders, files named info2 in different cases,
// and links both to folders outside it and to files inside the drive.
TEST_F(ScrapyardMonitorTest, EmptyingKeepsInfo2FilesAndTheFolderAndNeverFollowsALink)
{
    const std::string yard = Scrapyard('C');
    fs::create_directories(yard + "/D1");
    fs::create_directories(yard + "/D2/deep");
    fs::create_directories(yard + "/info2folder/info2");
    TempDrive::WriteHostFile(yard + "/INFO2", "index");
    TempDrive::WriteHostFile(yard + "/size", "0 10");
    TempDrive::WriteHostFile(yard + "/D0001.txt", "gone");
    TempDrive::WriteHostFile(yard + "/D1/Info2", "kept deep");
    TempDrive::WriteHostFile(yard + "/D1/other", "gone");
    TempDrive::WriteHostFile(yard + "/D2/deep/x.txt", "gone");
    TempDrive::WriteHostFile(m_drive.Outside() + "/precious.txt", "outside");
    fs::create_directories(m_drive.C() + "/Docs");
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/letter.txt", "inside");
    fs::create_directory_symlink(m_drive.Outside(), yard + "/outlink");
    fs::create_directory_symlink(m_drive.C() + "/Docs", yard + "/D2/inlink");
    fs::create_symlink(m_drive.C() + "/Docs/letter.txt", yard + "/filelink");

    // Empties the scrapyard in place; the folder itself stays.
    korrel::EmptyScrapyardOf("C:\\");

    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(yard))
        left.push_back(fs::relative(entry.path(), yard).string());
    std::sort(left.begin(), left.end());
    // The info2 name is matched regardless of case, and only files keep it: the folder
    // info2folder/info2 is removed. D1 stays because it still holds a kept file, while D2, the
    // size file and the three links are removed.
    EXPECT_EQ(left, (std::vector<std::string> { "D1", "D1/Info2", "INFO2" }));
    EXPECT_EQ(TempDrive::ReadHostFile(yard + "/INFO2"), "index");
    // The links were deleted as links, without following them, so their targets outside and inside
    // the drive keep their contents.
    EXPECT_EQ(TempDrive::ReadHostFile(m_drive.Outside() + "/precious.txt"), "outside");
    EXPECT_EQ(TempDrive::ReadHostFile(m_drive.C() + "/Docs/letter.txt"), "inside");

    // A scrapyard that is itself a link, on a drive or through the library's emptying: what it
    // leads to stays.
    fs::create_directories(Host('F') + "/Docs");
    TempDrive::WriteHostFile(Host('F') + "/Docs/letter.txt", "on F");
    // Here the scrapyard path of F: is itself a link to a real folder; neither way of emptying may
    // reach through it.
    fs::create_directory_symlink(Host('F') + "/Docs", Scrapyard('F'));
    korrel::EmptyScrapyardOf("F:\\");
    korrel::ExplorerLibraryHost host;
    host.DeleteFolderContents("F:\\Scrapyard");
    EXPECT_EQ(TempDrive::ReadHostFile(Host('F') + "/Docs/letter.txt"), "on F");
}

TEST_F(ScrapyardMonitorTest, EmptyScrapyardAsksAndEmptiesEveryDriveButTheRemovableOnes)
{
    // Each drive, the removable E: included, gets a small scrapyard holding one item.
    for (char letter : { 'C', 'E', 'F', 'G' }) {
        SetSize(letter, "0 4");
        TempDrive::WriteHostFile(Scrapyard(letter) + "/D0.txt", "item");
    }
    {
        // One scripted No: the function returns false, asks exactly one question and deletes
        // nothing.
        ui::ScriptedAnswers answers { IDNO };
        EXPECT_FALSE(korrel::EmptyAllScrapyards(nullptr));
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, "Empty Scrapyard");
        // MB_DEFBUTTON2 makes No the default, so Enter or an unanswered box empties nothing.
        EXPECT_EQ(answers.Asked()[0].type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
    EXPECT_TRUE(fs::exists(Scrapyard('C') + "/D0.txt"));

    ui::ScriptedAnswers answers { IDYES };
    EXPECT_TRUE(korrel::EmptyAllScrapyards(nullptr));
    // After a Yes, every non-removable drive loses its item but keeps its scrapyard folder.
    for (char letter : { 'C', 'F', 'G' }) {
        EXPECT_FALSE(fs::exists(Scrapyard(letter) + "/D0.txt")) << letter;
        EXPECT_TRUE(fs::is_directory(Scrapyard(letter))) << letter;
    }
    EXPECT_TRUE(fs::exists(Scrapyard('E') + "/D0.txt")) << "removable drives are left alone";
}

// A question about emptying that nobody answers (the program's host ended it with the question
// up, say) is answered with its default, which empties nothing.
TEST_F(ScrapyardMonitorTest, AnEmptyingQuestionNobodyAnswersEmptiesNothing)
{
    SetSize('C', "0 4");
    TempDrive::WriteHostFile(Scrapyard('C') + "/D0.txt", "item");
    const std::pair<const char*, std::function<void()>> questions[] = {
        { "Empty Scrapyard", [] { korrel::EmptyAllScrapyards(nullptr); } },
        { "Scrapyard", [] { korrel::ScrapyardMonitor::AskAndEmpty("C:\\"); } },
    };
    // A short timeout lets each unanswered question fall back to its default quickly; the usual
    // 5000 is put back afterwards.
    ui::SetUnansweredTimeout(50);
    for (const auto& [caption, ask] : questions) {
        // A script with no answers leaves the question unanswered, and Asked still records that it
        // was shown.
        ui::ScriptedAnswers nobody {};
        ask();
        EXPECT_EQ(nobody.Asked().size(), 1u) << caption;
        EXPECT_TRUE(fs::exists(Scrapyard('C') + "/D0.txt")) << caption;
    }
    ui::SetUnansweredTimeout(5000);
}

// Handles the main thread's messages until `done` or five seconds.
bool PumpUntil(const std::function<bool()>& done)
{
    // Drains every waiting message, then sleeps 2 ms, until `done` holds or the five-second
    // deadline passes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // `done` is checked once more, so the result is false only when the deadline passed first.
    return done();
}

TEST_F(ScrapyardMonitorTest, TheMonitorAsksOnTheMainThreadAndWaitsWhileAnOperationWaitsForTheUser)
{
    // 500 bytes against the monitor's 1000 free is past the 100-byte tenth, so C: qualifies on
    // every walk.
    SetSize('C', "0 500");
    TempDrive::WriteHostFile(Scrapyard('C') + "/D0.txt", "item");
    TempDrive::WriteHostFile(Scrapyard('C') + "/info2", "index");
    std::thread::id askedOn;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        askedOn = std::this_thread::get_id();
        EXPECT_EQ(request.caption, "Scrapyard");
        EXPECT_NE(request.text.find("greater \nthan 10% of the remaining free space"), std::string::npos);
        return IDYES;
    });
    // The free-space function always reports 1000 bytes, whatever the root.
    korrel::ScrapyardMonitor monitor([](const CString&) { return ULONGLONG(1000); }, 10);
    {
        // While this object lives the scrapyard counts as in use, and the monitor must neither ask
        // nor empty.
        korrel::ScrapyardInUse operationWaitsForTheUser;
        ASSERT_TRUE(monitor.Start());
        // Three walks show that the monitor went on walking in that time without putting a
        // question.
        ASSERT_TRUE(PumpUntil([&] { return monitor.Walks() >= 3; }));
        EXPECT_EQ(askedOn, std::thread::id()) << "nobody is asked while the scrapyard is in use";
        EXPECT_TRUE(fs::exists(Scrapyard('C') + "/D0.txt"));
    }
    // Once the in-use object is gone, the question arrives as a message that this loop dispatches;
    // the responder answers Yes, and the item is deleted.
    ASSERT_TRUE(PumpUntil([&] { return !fs::exists(Scrapyard('C') + "/D0.txt"); }));
    EXPECT_EQ(askedOn, std::this_thread::get_id());
    // The index file, named in lower case, survives the emptying.
    EXPECT_EQ(TempDrive::ReadHostFile(Scrapyard('C') + "/info2"), "index");
    monitor.Stop();
    EXPECT_FALSE(monitor.Running());
}

} // namespace
