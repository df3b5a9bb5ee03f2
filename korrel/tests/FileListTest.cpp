// The file pane's list face over a folder of a temporary C:.
#include "DialogFixture.h"

#include "korrel/panes/file/FileListCtrl.h"

#include "suite/host/ProgramLibraryHost.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// A list owner that counts clicks and opens and records each mouse move's item and held flag, so
// tests can check which callbacks the list made.
class RecordingListOwner : public korrel::FileListOwner {
public:
    void OnFileListClick() override { ++clicks; }
    void OnFileListOpen() override { ++opens; }
    void OnFileListMouseMove(int item, bool held) override { moves.emplace_back(item, held); }

    int clicks { 0 };
    int opens { 0 };
    std::vector<std::pair<int, bool>> moves;
};

class FileListTest : public korrel::test::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        namespace fs = std::filesystem;
        const std::string docs = m_drive.C() + "/Docs";
        fs::create_directories(docs + "/Sub");
        // Sizes both sides of 2^31 and 2^32, and write times in another order than the names.
        const struct {
            const char* name;
            std::uintmax_t size;
            int age;
        } files[] = {
            { "b.txt", 10, 1 },
            { "A.txt", 3221225472u, 3 },
            { "c.TXT", 5368709120u, 0 },
            { "d.txt", 999, 2 },
        };
        const auto now = fs::file_time_type::clock::now();
        for (const auto& f : files) {
            TempDrive::WriteHostFile(docs + "/" + f.name, "");
            fs::resize_file(docs + "/" + f.name, f.size); // sparse
            fs::last_write_time(docs + "/" + f.name, now - std::chrono::hours(24 * f.age));
        }
        // Installs m_host as the library host for the test; TearDown releases it only after the
        // base fixture has torn down.
        m_scopedHost = std::make_unique<fslib::ScopedLibraryHost>(m_host); // the shell's icons by type
        m_docs = Find("C:\\Docs");
        ASSERT_NE(m_docs, nullptr);
        // Children are loaded here so that Fill finds the four files and the Sub folder.
        m_docs->ExpandChildren();
        // The frame is the list's parent window.
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "Files", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
            400, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(&m_frame, RECT { 0, 0, 620, 360 }));
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_frame.DestroyWindow();
        DialogFixture::TearDown();
        m_scopedHost.reset();
    }

    std::vector<std::string> Names(int subItem = 0) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            names.emplace_back(m_list.GetItemText(i, subItem).c_str());
        return names;
    }

    suite::ProgramLibraryHost m_host;
    std::unique_ptr<fslib::ScopedLibraryHost> m_scopedHost;
    CFileElement* m_docs { nullptr };
    CWnd m_frame;
    RecordingListOwner m_owner;
    // m_owner is declared before m_list, so it already exists when the list is constructed with it
    // and outlives the list.
    korrel::FileListCtrl m_list { m_owner };
};

TEST_F(FileListTest, ListsThePlainFilesByNameEachWithItsTypesPicture)
{
    // Fill returns 0 for a folder and lists only plain files, sorted by name ignoring case; the
    // Sub folder does not appear.
    EXPECT_EQ(m_list.Fill(m_docs), 0);
    EXPECT_EQ(Names(), (std::vector<std::string> { "A.txt", "b.txt", "c.TXT", "d.txt" })) << "no folder, names without case";
    // Every item shows its own type's picture, wherever the sort put it: one picture per type.
    win32::test::TempDrive::WriteHostFile(m_drive.C() + "/Docs/e.doc", "");
    m_docs->Refresh();
    m_list.Fill(m_docs);
    ASSERT_EQ(m_list.GetItemCount(), 5);
    std::map<std::string, std::set<int>> imagesByType;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        LVITEMA item {};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(m_list.GetItem(&item));
        std::string name = m_list.GetRow(i)->name;
        // The type runs from the last dot and is lower-cased, so c.TXT groups with the .txt files.
        std::string type = name.substr(name.rfind('.'));
        for (char& c : type)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        imagesByType[type].insert(item.iImage);
        // Each row's key resolves through the tree back to the very element that row shows.
        EXPECT_EQ(m_list.GetFile(i, &Tree())->GetKey(), m_list.GetRow(i)->key);
    }
    ASSERT_EQ(imagesByType.size(), 2u);
    EXPECT_EQ(imagesByType[".txt"].size(), 1u) << "one picture for every text file";
    EXPECT_EQ(imagesByType[".doc"].size(), 1u);
    EXPECT_NE(*imagesByType[".txt"].begin(), *imagesByType[".doc"].begin());
    EXPECT_EQ(m_list.GetImageList(LVSIL_SMALL)->GetImageCount(), 2);

    // Fill with no folder returns 1 and empties both the rows and the image list.
    EXPECT_EQ(m_list.Fill(nullptr), 1);
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_list.GetImageList(LVSIL_SMALL)->GetImageCount(), 0);
}

TEST_F(FileListTest, EachColumnSortsAscendingTheSameEveryTimeAndKeepsEqualKeysInOrder)
{
    m_list.Fill(m_docs);
    struct Case {
        korrel::FileListColumn column;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { korrel::FileListColumn::Size, { "b.txt", "d.txt", "A.txt", "c.TXT" } }, // above 2^31 sorts large
        { korrel::FileListColumn::Modified, { "A.txt", "d.txt", "b.txt", "c.TXT" } },
        { korrel::FileListColumn::Name, { "A.txt", "b.txt", "c.TXT", "d.txt" } },
        // Every description is that of ".txt": the name order stays.
        { korrel::FileListColumn::Description, { "A.txt", "b.txt", "c.TXT", "d.txt" } },
    };
    // Each column is sorted twice: identical orders show that a second click does not reverse the
    // sort, and the description column's ties keep the name order.
    for (const auto& c : cases) {
        for (int click = 0; click < 2; ++click) {
            m_list.SortByColumn(static_cast<int>(c.column));
            EXPECT_EQ(Names(), c.names) << "column " << static_cast<int>(c.column) << ", click " << click + 1;
        }
    }
    // Sizes ascend as 10, 999, 3221225472, 5368709120, so the file above 2^31 sorts as large
    // rather than as negative.
    m_list.SortByColumn(static_cast<int>(korrel::FileListColumn::Size));
    EXPECT_EQ(Names(1)[0], "10 bytes");
    EXPECT_EQ(Names(1)[1], "999 bytes");
    for (const auto& text : Names(1))
        EXPECT_EQ(text.find('-'), std::string::npos) << "no size shows negative: " << text;
    EXPECT_EQ(m_list.GetRow(3)->size, 5368709120u);
}

TEST_F(FileListTest, SizeAndTimeTextsAndAFileGoneFromTheTreeIsSkipped)
{
    EXPECT_EQ(korrel::FileListCtrl::SizeText(999), "999 bytes");
    EXPECT_EQ(korrel::FileListCtrl::SizeText(1000), "1.0kb");
    EXPECT_EQ(korrel::FileListCtrl::SizeText(1000000), "1.0Mb");
    FILETIME time {};
    // FILETIME counts 100-nanosecond ticks from 1601; 11644473600 seconds reach 1970, and 365 days
    // of 86400 seconds more reach 1971, split below into the low and high 32 bits.
    const std::uint64_t ticks = (11644473600ULL + 86400ULL * 365) * 10000000ULL; // Jan 1 1971 00:00 UTC
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    EXPECT_EQ(korrel::FileListCtrl::ModifiedText(time), "Fri, Jan 01, 1971 00:00:00");

    // A name that is no text is listed escaped, one a Windows name cannot hold as it is; both
    // still lead to their files.
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/bad\xFF.txt", "1");
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/back\\slash.txt", "22");
    m_docs->Refresh();
    m_list.Fill(m_docs);
    EXPECT_EQ(Names(), (std::vector<std::string> { "A.txt", "b.txt", "back\\slash.txt", "bad\\xFF.txt", "c.TXT", "d.txt" }));
    // Rows 2 and 3 are the two odd names; their contents ("22" for back\slash and "1" for bad)
    // give sizes 2 and 1, proving that each row leads to its own file.
    for (int i = 2; i < 4; ++i) {
        CFileElement* odd = m_list.GetFile(i, &Tree());
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->GetSize(), i == 2 ? 2u : 1u);
    }
    std::filesystem::remove(m_drive.C() + "/Docs/bad\xFF.txt");
    std::filesystem::remove(m_drive.C() + "/Docs/back\\slash.txt");
    m_docs->Refresh();

    // The list is refilled after the odd files are removed, so the rows hold the four original
    // files again before b.txt is deleted.
    m_list.Fill(m_docs);
    std::filesystem::remove(m_drive.C() + "/Docs/b.txt");
    m_docs->Refresh();
    ASSERT_EQ(m_list.GetItemCount(), 4) << "the list shows what it was filled with until the next fill";
    // b.txt was at row 1; its row stays until the next fill, but its key no longer resolves.
    EXPECT_EQ(m_list.GetFile(1, &Tree()), nullptr) << "the row's key no longer resolves";
    EXPECT_NE(m_list.GetFile(0, &Tree()), nullptr);
    m_list.Fill(m_docs);
    EXPECT_EQ(Names(), (std::vector<std::string> { "A.txt", "c.TXT", "d.txt" }));
}

} // namespace
