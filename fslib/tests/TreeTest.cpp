/*
 * Tests the element tree under a FileSystemRoot that lists drives on the fixture's C:. Some tests
 * add elements by hand from fixed find records, with no disk read. Others make real files and let
 * FindPath, GetChildren and Refresh scan them. Every element registers under a key with its root,
 * and Lookup shows whether a key is still registered. Command codes take INT_PTR arguments and
 * answer with ints whose meanings each test pins down case by case.
 */
#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/types/FileFilter.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Drives.h"

#include <filesystem>
#include <map>

namespace fslib::test {
namespace {

// GetNext returns the element at pos and moves pos on, so the loop ends when pos becomes null.
// Display names, not disk names, are collected, so tests see names as shown.
std::vector<std::string> DisplayNames(const FileElementList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(list.GetNext(pos)->GetDisplayNameRef().str());
    return names;
}

class Tree : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The root lists drives. Only C: is in the fixture's table, so the head entry is C:.
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        m_drive = m_root->GetAt(m_root->GetHeadPosition());
    }
    void TearDown() override
    {
        // The root and its elements go while the drive table and host are still installed.
        m_root.reset();
        TreeFixture::TearDown();
    }

    // A folder or file element under a parent, from fixed find data, appended without a scan.
    CFileElement* Add(CFileElement* parent, const char* name, DWORD attributes, ULONGLONG time = 0)
    {
        // Size 10 with fixed times. The element only joins the parent's list through Append, so no
        // scan of the disk takes place.
        auto* element = new CFileElement(FindData(name, attributes, 10, time), parent, m_root.get());
        parent->MakeChildList()->Append(element);
        return element;
    }

    std::unique_ptr<FileSystemRoot> m_root;
    CFileElement* m_drive = nullptr;
};

TEST_F(Tree, DisplayNamesFollowTheCapitalsRule)
{
    // The rule as these cases pin it down: an all-capital name gets each word's first letter kept
    // and the rest lowered, and the extension lowered whole. A small letter anywhere before the
    // last character keeps the whole spelling. The last character is not examined, so "READMe"
    // still becomes "Readme".
    const std::pair<const char*, const char*> cases[] = {
        { "READ ME.TXT", "Read Me.txt" },
        { "READMe", "Readme" }, // the last character is not examined
        { "X.TXt", "X.txt" },
        { "MyFile.TXT", "MyFile.TXT" }, // a lower-case letter before the last keeps the spelling
        { "readme", "readme" },
        { "A", "A" },
        { "NEW FOLDER/SUB", "New Folder/Sub" },
        { "\xC3\x84RGER.TXT", "\xC3\x84rger.txt" },
        // Letters of every script, character by character: a capital is lowered whole, a small
        // letter keeps the spelling.
        { "CAF\xC3\x89 CR\xC3\x88ME.TXT", "Caf\xC3\xA9 Cr\xC3\xA8me.txt" },
        { "\xC3\x89T\xC3\x89 \xC3\x89"
          "COLE.TXT",
            "\xC3\x89t\xC3\xA9 \xC3\x89"
            "cole.txt" },
        { "\xC3\xA9T\xC3\x89.TXT", "\xC3\xA9T\xC3\x89.TXT" },
        { "\xCE\x91\xCE\x92\xCE\x93.TXT", "\xCE\x91\xCE\xB2\xCE\xB3.txt" }, // Greek
        { "\xE6\x97\xA5\xE6\x9C\xAC.TXT", "\xE6\x97\xA5\xE6\x9C\xAC.txt" }, // CJK has no case
        { "", "" },
    };
    for (auto [name, display] : cases) {
        // Made without a parent. GetNameRef keeps the spelling as found, whatever the display name
        // becomes.
        CFileElement element(FindData(name, FILE_ATTRIBUTE_ARCHIVE), nullptr, m_root.get());
        EXPECT_EQ(element.GetDisplayNameRef(), display) << name;
        EXPECT_EQ(element.GetNameRef(), name);
    }
    // A drive element is a folder. Its display name is its letter followed by a name.
    CFileElement drive(kKindDrive, "C:\\", nullptr, m_root.get());
    EXPECT_EQ(drive.GetDisplayNameRef(), "C: Hard disk");
    EXPECT_TRUE(drive.IsDirectory());
    // A virtual entry is a folder too, and keeps its name as given even in capitals.
    CFileElement virtualEntry(kKindVirtual, "MY STUFF", nullptr, m_root.get());
    EXPECT_EQ(virtualEntry.GetDisplayNameRef(), "MY STUFF");
    EXPECT_TRUE(virtualEntry.IsDirectory());
}

TEST_F(Tree, RemovableDrivesAreNamedWithoutTouchingTheMedium)
{
    auto table = win32::DriveTable();
    std::filesystem::create_directories(m_temp / "floppy");
    table.push_back({ 'A', (m_temp / "floppy").string(), DRIVE_REMOVABLE, "FLOPPY", 0 });
    win32::SetDriveTable(table);
    CFileElement floppy(kKindDrive, "A:\\", nullptr, m_root.get());
    // Only the letter and a space. The table's label for the removable drive is not shown.
    EXPECT_EQ(floppy.GetDisplayNameRef(), "A: "); // no label read
    // Exactly the directory bit, with nothing else read from the medium.
    EXPECT_EQ(floppy.GetAttributes(), DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Tree, PathsWalkUpTheParents)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* file = Add(docs, "a.txt", FILE_ATTRIBUTE_ARCHIVE);
    // The drive's path always ends in a backslash. A folder gets one only when asked with true.
    EXPECT_EQ(m_drive->GetPath(), "C:\\");
    EXPECT_EQ(m_drive->GetPath(true), "C:\\");
    EXPECT_EQ(docs->GetPath(), "C:\\Docs");
    EXPECT_EQ(docs->GetPath(true), "C:\\Docs\\");
    EXPECT_EQ(file->GetPath(), "C:\\Docs\\a.txt");
    // The path is relative to the parent of docs, so it starts with "Docs".
    EXPECT_EQ(file->GetPath(false, docs), "Docs\\a.txt");
    // Depth counts the parents above: the drive is at 0, Docs at 1 and the file at 2.
    EXPECT_EQ(file->GetDepth(), 2);
    EXPECT_EQ(file->GetExtension(), ".txt");
    EXPECT_EQ(file->GetDriveType(), UINT(DRIVE_FIXED));
    // Unlike name lookup, this prefix test ignores case.
    EXPECT_TRUE(file->PathStartsWith("c:\\DOCS"));
    EXPECT_TRUE(file->IsInside(m_drive));
    EXPECT_FALSE(docs->IsInside(file));

    // A clipboard entry made from a full path has no parent and returns that path whole.
    CFileElement clip(kKindCopyClip, "C:\\Work", nullptr, m_root.get());
    EXPECT_EQ(clip.GetPath(), "C:\\Work");
    EXPECT_EQ(clip.GetDepth(), 0);
    CFileElement orphan(FindData("lost.txt", FILE_ATTRIBUTE_ARCHIVE), nullptr, m_root.get());
    // 9999 is a key nothing is registered under. The parent is then null, the path is just the
    // name and the depth is 0.
    ElementBuilder::SetParentKey(orphan, 9999);
    EXPECT_EQ(orphan.GetParent(), nullptr);
    EXPECT_EQ(orphan.GetPath(), "lost.txt");
    EXPECT_EQ(orphan.GetDepth(), 0);
}

// The size is the full 64 bits the disk reported.
TEST_F(Tree, SizesKeepAllSixtyFourBits)
{
    CFileElement big(FindData("video.avi", FILE_ATTRIBUTE_ARCHIVE, 5'000'000'000ULL), nullptr, m_root.get());
    // All 64 bits come back: 1 in the high half and 705032704 in the low one give 5'000'000'000.
    EXPECT_EQ(big.GetSize(), 5'000'000'000ULL);
}

// Names that differ only in case are different files: each is found by its own spelling only,
// so a disk action never reaches the other one.
TEST_F(Tree, NameLookupMatchesTheExactSpelling)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* lower = Add(docs, "notes.txt", FILE_ATTRIBUTE_ARCHIVE);
    CFileElement* upper = Add(docs, "Notes.txt", FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(docs->GetChildList()->FindChildByName("notes.txt"), lower);
    EXPECT_EQ(docs->GetChildList()->FindChildByName("Notes.txt"), upper);
    // No match that ignores case: all capitals finds neither file.
    EXPECT_EQ(docs->GetChildList()->FindChildByName("NOTES.TXT"), nullptr);
}

TEST_F(Tree, AttributesKindsAndColours)
{
    CFileElement system(FindData("io.sys", FILE_ATTRIBUTE_SYSTEM), nullptr, m_root.get());
    // The system attribute alone is enough to count as hidden.
    EXPECT_TRUE(system.IsHidden());
    EXPECT_TRUE(system.IsSystem());
    EXPECT_FALSE(system.IsReadOnly());
    const std::pair<int, DWORD> colours[] = { { 1, 0x282828 }, { 2, 0x282828 }, { 4, 0xFF00FF }, { 5, 0xFF0000 } };
    for (auto [kind, colour] : colours) {
        // Only the kind changes from case to case. Kinds 1 and 2 share a colour, while 4 and 5
        // each have their own.
        ElementBuilder::SetKind(system, kind);
        EXPECT_EQ(system.GetKindColour(), colour) << kind;
    }
}

TEST_F(Tree, AddingAChildReplacesFilesAndKeepsFolders)
{
    MakeFile("Docs\\a.txt");
    MakeFolder("Docs\\Sub");
    CFileElement* docs = nullptr;
    ASSERT_EQ(m_root->FindPath("C:\\Docs", docs), 0);
    // FindPath scans on the way to Docs but does not read Docs itself.
    ASSERT_FALSE(docs->HasChildList());

    // Never expanded: the scan finds a.txt on disk, and the added element takes its place.
    auto* copy = new CFileElement(FindData("a.txt", FILE_ATTRIBUTE_ARCHIVE), docs, m_root.get());
    EXPECT_EQ(docs->AddChild(copy), copy);
    EXPECT_EQ(DisplayNames(*docs->GetChildList()), (std::vector<std::string> { "Sub", "a.txt" }));
    EXPECT_TRUE(docs->IsMarkedForRefresh());
    // A name that differs in case is another file, listed beside it.
    auto* other = new CFileElement(FindData("A.TXT", FILE_ATTRIBUTE_ARCHIVE), docs, m_root.get());
    // A differing case makes another name, so the list grows to three.
    EXPECT_EQ(docs->AddChild(other), other);
    EXPECT_EQ(docs->GetChildList()->GetCount(), 3);
    EXPECT_EQ(docs->GetChildList()->FindChildByName("a.txt"), copy);

    auto* folder = new CFileElement(FindData("Sub", FILE_ATTRIBUTE_DIRECTORY), docs, m_root.get());
    LONG discardedKey = folder->GetKey();
    // A folder already in the list is kept, and the new one is discarded: its key is no longer
    // registered.
    CFileElement* kept = docs->AddChild(folder);
    EXPECT_NE(kept, folder);
    EXPECT_EQ(kept->GetNameRef(), "Sub");
    EXPECT_EQ(docs->GetChildList()->GetCount(), 3);
    CFileElement* gone = nullptr;
    EXPECT_FALSE(m_root->Lookup(discardedKey, gone));
}

TEST_F(Tree, SortModesOrderTheChildren)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    // Creation times are b 300M, A 200M and c 100M. Access is time+1 for each, except A, set next
    // to 900M. So by creation the order is c, A, b, and by access it is c 100000001, b 300000001,
    // A 900000000.
    CFileElement* b = Add(docs, "b.txt", FILE_ATTRIBUTE_ARCHIVE, 300'000'000);
    CFileElement* a = Add(docs, "A.txt", FILE_ATTRIBUTE_ARCHIVE, 200'000'000);
    CFileElement* c = Add(docs, "c.txt", FILE_ATTRIBUTE_ARCHIVE, 100'000'000);
    ElementBuilder::SetTimes(*a, a->GetCreationTime(), FILETIME { 900'000'000, 0 }, a->GetWriteTime());
    ElementBuilder::SetKind(*c, kKindCopyClip);
    FileElementList& list = *docs->GetChildList();
    struct Case {
        int mode;
        int dateSelector;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        { kSortByName, 0, { "A.txt", "b.txt", "c.txt" } },
        { kSortByDate, 0, { "c.txt", "A.txt", "b.txt" } }, // creation
        { kSortByDate, 2, { "c.txt", "b.txt", "A.txt" } }, // last access
        { kSortByKindThenName, 0, { "A.txt", "b.txt", "c.txt" } },
    };
    for (const Case& test : cases) {
        // SetSort stores the mode and date selector on the list. Sort then takes the stored mode,
        // and selector 2 picks the last access time.
        list.Command(Cmd::SetSort, test.mode, test.dateSelector);
        list.Sort(list.GetSortMode());
        EXPECT_EQ(DisplayNames(list), test.order) << test.mode << "/" << test.dateSelector;
    }
    // b becomes a move clip and now sorts after c, a copy clip, though by name b comes first.
    ElementBuilder::SetKind(*b, kKindMoveClip);
    list.Sort(kSortByKindThenName);
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string> { "A.txt", "c.txt", "b.txt" }));
    list.Sort(99); // any other mode keeps the order
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string> { "A.txt", "c.txt", "b.txt" }));
}

TEST_F(Tree, SortCommandSortsEveryContainerByItsOwnMode)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    Add(docs, "z.txt", FILE_ATTRIBUTE_ARCHIVE, 1);
    Add(docs, "y.txt", FILE_ATTRIBUTE_ARCHIVE, 900'000'000);
    CFileElement* pics = Add(m_drive, "Pics", FILE_ATTRIBUTE_DIRECTORY);
    Add(pics, "b.bmp", FILE_ATTRIBUTE_ARCHIVE);
    Add(pics, "a.bmp", FILE_ATTRIBUTE_ARCHIVE);
    // The list takes SetSort (0). The element answers 1 below: it does not take it.
    EXPECT_EQ(docs->GetChildList()->Command(Cmd::SetSort, kSortByDate, 0), 0);
    EXPECT_EQ(m_drive->Command(Cmd::SetSort, kSortByDate, 0), 1); // an element does not take it
    // The root's Sort sorts every list by its own mode. Docs goes by date (z at 1 before y at
    // 900M), while Pics keeps name order though b.bmp was added first.
    EXPECT_EQ(m_root->Command(Cmd::Sort, 0, 0), 0);
    EXPECT_EQ(DisplayNames(*m_drive->GetChildList()), (std::vector<std::string> { "Docs", "Pics" }));
    EXPECT_EQ(DisplayNames(*docs->GetChildList()), (std::vector<std::string> { "z.txt", "y.txt" }));
    EXPECT_EQ(DisplayNames(*pics->GetChildList()), (std::vector<std::string> { "a.bmp", "b.bmp" }));
}

TEST_F(Tree, ElementsAnswerTheQueryCodes)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* file = Add(docs, "a.txt", FILE_ATTRIBUTE_ARCHIVE);
    struct Case {
        CFileElement* element;
        DWORD code;
        INT_PTR argument;
        int answer;
    };
    // DragEffect answers 1 for argument 1 and 2 for argument 0. A plain file's referred key is its
    // own key. The drive cannot move. An unknown code such as "Zzzz" answers 1, like the codes an
    // element does not take.
    const Case cases[] = {
        { file, Cmd::DragEffect, 1, 1 },
        { file, Cmd::DragEffect, 0, 2 },
        { file, Cmd::GetKey, 0, int(file->GetKey()) },
        { file, Cmd::GetReferredKey, 0, int(file->GetKey()) },
        { file, Cmd::CanMove, 0, 1 },
        { m_drive, Cmd::CanMove, 0, 0 },
        { file, Cmd::IsCategorised, 0, 0 },
        { file, Cmd::ToCopyClipboard, 0, 1 },
        { file, Cmd::ToMoveClipboard, 0, 1 },
        { file, Cmd::SetSort, 1, 1 },
        { file, Cmd::FindByDisplayName, 0, 1 },
        { file, Cmd::DeleteCategories, 0, 1 },
        { file, FourCC("Zzzz"), 0, 1 },
        { file, Cmd::Update, 0, 1 },
        { docs, Cmd::Update, 0, 1 }, // answers 1 even though it did its work
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.element->Command(c.code, c.argument, 0), c.answer) << FourCCText(c.code);

    // Clipboard commands switch the entry's kind in place and answer 0.
    CFileElement clip(kKindCopyClip, "C:\\Work", nullptr, m_root.get());
    EXPECT_EQ(clip.Command(Cmd::ToMoveClipboard, 0, 0), 0);
    EXPECT_EQ(clip.GetKind(), kKindMoveClip);
    EXPECT_EQ(clip.Command(Cmd::ToCopyClipboard, 0, 0), 0);
    EXPECT_EQ(clip.GetKind(), kKindCopyClip);
    EXPECT_EQ(clip.Command(Cmd::CanMove, 0, 0), 0); // no parent

    FileElementList& list = *docs->GetChildList();
    const DWORD containerOnes[] = { Cmd::AddFolder, Cmd::DragEffect, Cmd::GetKey, Cmd::CanMove, Cmd::ToCopyClipboard };
    // A list answers 1 to each of these codes, but 0 to IsCategorised.
    for (DWORD code : containerOnes)
        EXPECT_EQ(list.Command(code, 0, 0), 1) << FourCCText(code);
    EXPECT_EQ(list.Command(Cmd::IsCategorised, 0, 0), 0);
}

TEST_F(Tree, FindByDisplayNameAndByNameDiffer)
{
    CFileElement* found = nullptr;
    // Matching by display name ignores case, so "c: hard DISK" finds C: and answers 0. The path
    // "C:\" is not a display name, so that search answers 1.
    EXPECT_EQ(m_root->Command(Cmd::FindByDisplayName, reinterpret_cast<INT_PTR>(&found),
                  reinterpret_cast<INT_PTR>("c: hard DISK")),
        0);
    EXPECT_EQ(found, m_drive);
    EXPECT_EQ(m_root->Command(Cmd::FindByDisplayName, reinterpret_cast<INT_PTR>(&found), reinterpret_cast<INT_PTR>("C:\\")), 1);
    // FindChildByName matches the drive's name "C:\" without regard to case, never its display
    // name.
    EXPECT_EQ(m_root->FindChildByName("c:\\"), m_drive);
    EXPECT_EQ(m_root->FindChildByName("C: Hard disk"), nullptr);
    // After every root command the progress log is there and empty.
    EXPECT_TRUE(std::filesystem::exists(HostPath("Work\\Progress")));
    // Found in the current folder C:\Work, and empty after the command.
    EXPECT_EQ(std::filesystem::file_size(HostPath("Work\\Progress")), 0u);
}

class StopAt : public CDoItAction {
public:
    explicit StopAt(std::string name)
        : m_name(std::move(name))
    {
    }
    // 1 makes the walk enter every folder.
    int DescendFolders() override { return 1; }
    int Action(CFileElement* element) override
    {
        visited.push_back(element->GetNameRef().str());
        // 2 stops the walk at the wanted name. 0 goes on.
        return element->GetNameRef() == m_name.c_str() ? 2 : 0;
    }
    std::vector<std::string> visited;

private:
    std::string m_name;
};

TEST_F(Tree, WalksVisitFoldersFirstAndStopOnTwo)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    Add(docs, "a.txt", FILE_ATTRIBUTE_ARCHIVE);
    Add(docs, "b.txt", FILE_ATTRIBUTE_ARCHIVE);
    Add(m_drive, "Later", FILE_ATTRIBUTE_DIRECTORY);
    StopAt walk("a.txt");
    // From the root, the drive itself is visited first, then depth-first. The 2 at a.txt ends
    // everything, so b.txt and Later are never reached and the walk answers 2.
    EXPECT_EQ(m_root->Command(Cmd::DoIt, reinterpret_cast<INT_PTR>(&walk), 0), 2);
    EXPECT_EQ(walk.visited, (std::vector<std::string> { "C:\\", "Docs", "a.txt" }));
    StopAt whole("none");
    // From the drive's child list, the drive itself is not visited. A walk that is never stopped
    // answers 0.
    EXPECT_EQ(m_drive->GetChildList()->Command(Cmd::DoIt, reinterpret_cast<INT_PTR>(&whole), 0), 0);
    EXPECT_EQ(whole.visited, (std::vector<std::string> { "Docs", "a.txt", "b.txt", "Later" }));
}

TEST_F(Tree, ClipboardsHoldTenEntriesOfEachKind)
{
    FileSystemRoot clips(kListClipboard, "PinBoard");
    MakeFolder("Work\\Folder");
    auto* folder = new CFileElement(kKindCopyClip, "C:\\Work\\Folder", nullptr, &clips);
    // The limit is ten entries of each kind, nested copies included: the folder, its inner copy
    // and the eight below make ten.
    ASSERT_EQ(clips.InsertChild(-1, folder), 0);
    // Copy entries below a folder entry count too.
    auto* nested = new CFileElement(FindData("inner", FILE_ATTRIBUTE_ARCHIVE), folder, &clips);
    ElementBuilder::SetKind(*nested, kKindCopyClip);
    folder->MakeChildList()->Append(nested);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(clips.InsertChild(-1, new CFileElement(kKindCopyClip, "C:\\Work", nullptr, &clips)), 0) << i;
    auto* eleventh = new CFileElement(kKindCopyClip, "C:\\Work", nullptr, &clips);
    // The eleventh copy entry is refused with 2.
    EXPECT_EQ(clips.InsertChild(-1, eleventh), 2);
    // A refused element stays with the caller, which must delete it.
    delete eleventh; // not inserted: still the caller's
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(clips.InsertChild(-1, new CFileElement(kKindMoveClip, "C:\\Work", nullptr, &clips)), 0) << i;
    auto* move = new CFileElement(kKindMoveClip, "C:\\Work", nullptr, &clips);
    EXPECT_EQ(clips.InsertChild(-1, move), 2);
    // When full, any position key, here 12345, is refused as well.
    EXPECT_EQ(clips.InsertChild(12345, move), 2);
    delete move;
    // 19 top-level entries: the folder, 8 copies and 10 moves. The inner copy sits below the
    // folder.
    EXPECT_EQ(clips.GetCount(), 19);
}

TEST_F(Tree, InsertAndRemoveByKey)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* a = Add(docs, "alpha", FILE_ATTRIBUTE_ARCHIVE);
    FileElementList& list = *docs->GetChildList();
    auto* b = new CFileElement(FindData("beta", FILE_ATTRIBUTE_ARCHIVE), docs, m_root.get());
    // 9999 matches no child, so the insert is refused with 1.
    EXPECT_EQ(list.InsertChild(9999, b), 1);
    // A child's key puts b in front of that child and answers 0.
    EXPECT_EQ(list.InsertChild(a->GetKey(), b), 0);
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string> { "beta", "alpha" }));
    EXPECT_EQ(list.RemoveChild(b->GetKey()), 1);
    // A second removal finds nothing and answers 0.
    EXPECT_EQ(list.RemoveChild(b->GetKey()), 0);
    CFileElement* still = nullptr;
    EXPECT_TRUE(m_root->Lookup(b->GetKey(), still)); // taken out, not destroyed
    // The drive's key is registered but not in this list, so b is appended at the end.
    EXPECT_EQ(list.InsertChild(m_drive->GetKey(), b), 0); // registered elsewhere: appended
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string> { "alpha", "beta" }));
    // Finds the child whose answer to Cmd::GetKey equals b's key.
    EXPECT_EQ(list.FindChildByMessage(b->GetKey(), Cmd::GetKey), b);

    CFileElement copy;
    // Copies the element at that position into copy without taking it out of the list.
    EXPECT_EQ(list.CopyElementAt(list.GetHeadPosition(), &copy), 0);
    EXPECT_TRUE(copy.IsShallowCopy());
    EXPECT_EQ(copy.GetKey(), a->GetKey());
    // Copying reads a's children on the way, so a now has a child list.
    EXPECT_TRUE(a->HasChildList()); // expanded on the way
}

TEST_F(Tree, PruningKeepsDrivesFilesAndTheFoldersAboveThem)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    Add(docs, "keep.txt", FILE_ATTRIBUTE_ARCHIVE);
    CFileElement* empty = Add(docs, "Empty", FILE_ATTRIBUTE_DIRECTORY);
    empty->MakeChildList();
    Add(docs, "Unread", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* hollow = Add(m_drive, "Hollow", FILE_ATTRIBUTE_DIRECTORY);
    Add(hollow, "Inner", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* other = new CFileElement(kKindDrive, "C:\\", nullptr, m_root.get());
    m_root->Append(other);
    m_root->Command(Cmd::PruneEmpty, 0, 0);
    // Drives stay even when empty, the second C: included, so two remain. Empty (read with no
    // children), Unread (never read) and Hollow (holding only a folder) all go.
    EXPECT_EQ(m_root->GetCount(), 2);
    EXPECT_EQ(DisplayNames(*m_drive->GetChildList()), (std::vector<std::string> { "Docs" }));
    EXPECT_EQ(DisplayNames(*docs->GetChildList()), (std::vector<std::string> { "keep.txt" }));
    // Four keys remain registered: the two drives, Docs and keep.txt.
    EXPECT_EQ(m_root->GetRegisteredCount(), 4u);
}

TEST_F(Tree, FindPathScansFoldersOnTheWay)
{
    MakeFile("Docs\\Deep\\note.txt");
    struct Case {
        const char* path;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        { "C:\\", true, "C:\\" },
        { "c:\\Docs\\Deep\\note.txt", true, "note.txt" }, // a drive's letter has no case
        { "C:\\docs\\deep\\NOTE.TXT", false, nullptr }, // names do: these are other files
        { "C:\\Docs\\\\Deep", true, "Deep" },
        { "C:\\Docs\\Deep\\", true, "Deep" },
        { "C:\\Docs/Deep/note.txt", true, "note.txt" },
        { "C:/Docs", false, nullptr }, // a drive component runs to the character after the colon
        { "C:\\Docs\\Missing", false, nullptr },
        { "C:\\Docs\\Deep\\note.txt\\more", false, nullptr },
        { "D:\\Docs", false, nullptr },
    };
    for (const Case& c : cases) {
        // Set to a non-null value first, so a miss is seen to write null.
        CFileElement* element = reinterpret_cast<CFileElement*>(1);
        EXPECT_EQ(m_root->FindPath(c.path, element), c.found ? 0 : 1) << c.path;
        if (c.found && element)
            EXPECT_EQ(element->GetNameRef(), c.name) << c.path;
        else
            EXPECT_EQ(element, nullptr) << c.path;
    }
}

// At the default level only a.txt and the folder Folder.xyz are listed from Docs. b.xyz, readme
// and .hidden.txt are not. Start Menu's listing does not show "Other" though it is on disk.
TEST_F(Tree, ScansApplyTheEntryRules)
{
    MakeFile("Docs\\a.txt");
    MakeFile("Docs\\b.xyz");
    MakeFile("Docs\\readme");
    MakeFile("Docs\\.hidden.txt");
    MakeFolder("Docs\\Folder.xyz");
    MakeFolder("Windows\\Start Menu\\Other");
    MakeFile("Windows\\Start Menu\\entry.lnk");
    CFileElement* docs = nullptr;
    ASSERT_EQ(m_root->FindPath("C:\\Docs", docs), 0);
    EXPECT_EQ(DisplayNames(*docs->GetChildren()), (std::vector<std::string> { "a.txt", "Folder.xyz" }));
    CFileElement* startMenu = nullptr;
    ASSERT_EQ(m_root->FindPath("C:\\Windows\\Start Menu", startMenu), 0);
    EXPECT_EQ(DisplayNames(*startMenu->GetChildren()), (std::vector<std::string> { "entry.lnk", "Programs" }));

    // Experts see hidden entries, and a file that has vanished leaves at the next refresh.
    m_root->SetUserLevel(0);
    std::filesystem::remove(HostPath("Docs\\a.txt"));
    MakeFile("Docs\\c.txt");
    docs->MarkForRefresh();
    // At level 0 .hidden.txt appears and the vanished a.txt is gone, but b.xyz and readme stay out
    // until the filter takes everything.
    EXPECT_EQ(DisplayNames(*docs->GetChildren()), (std::vector<std::string> { ".hidden.txt", "c.txt", "Folder.xyz" }));
    m_root->GetFilter()->SetAcceptAll(1);
    EXPECT_EQ(docs->Refresh(), 0);
    // Five entries: .hidden.txt, b.xyz, c.txt, readme and Folder.xyz.
    EXPECT_EQ(docs->GetChildList()->GetCount(), 5);
}

// A refresh reads in full only the entries it did not know: the rest keep their elements. A drive
// root has no dot entries, so there a refresh may find no new entry at all.
TEST_F(Tree, ARefreshKeepsTheChildrenItKnowsAndTheirKeys)
{
    MakeFile("a.txt");
    MakeFolder("Docs");
    auto keysByName = [&] {
        std::map<std::string, LONG> keys;
        for (POSITION pos = m_drive->GetChildren()->GetHeadPosition(); pos;) {
            CFileElement* child = m_drive->GetChildList()->GetNext(pos);
            keys[child->GetNameRef().str()] = child->GetKey();
        }
        return keys;
    };
    const auto before = keysByName();
    ASSERT_TRUE(before.contains("a.txt") && before.contains("Docs"));
    m_drive->Refresh();
    // Nothing changed on disk, so each name keeps its key.
    EXPECT_EQ(keysByName(), before);

    std::filesystem::remove(HostPath("a.txt"));
    MakeFile("b.txt");
    m_drive->Refresh();
    auto after = keysByName();
    EXPECT_FALSE(after.contains("a.txt"));
    ASSERT_TRUE(after.contains("b.txt"));
    // The surviving folder keeps its key. Only the new file is read in full, and the vanished one
    // is dropped.
    EXPECT_EQ(after["Docs"], before.at("Docs"));
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(Tree, NewFoldersNeedPlainNames)
{
    MakeFolder("Docs");
    CFileElement* docs = nullptr;
    ASSERT_EQ(m_root->FindPath("C:\\Docs", docs), 0);
    // Answers 0 when the folder was made, and 1 when the name is refused.
    EXPECT_EQ(docs->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("New"), 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("Docs\\New")));
    EXPECT_TRUE(docs->HasSubfolders());
    // Refused: parent references, separators, empty or blank names, a drive colon, and a wildcard
    // character.
    for (const char* bad : { "..", "a\\..\\..\\x", "a/b", "", "   ", "c:d", "what?" })
        EXPECT_EQ(docs->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(bad), 0), 1) << bad;
    // "C:\Docs\" and the name: 260 characters are refused, 259 make the folder.
    const std::string name260(260 - 8, 'n');
    EXPECT_EQ(docs->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(name260.c_str()), 0), 1);
    // Only New is there: nothing was made by the refused names.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath("Docs")), {}), 1);
    const std::string name259(259 - 8, 'n');
    EXPECT_EQ(docs->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(name259.c_str()), 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("Docs\\" + name259)));
}

TEST_F(Tree, SubfolderTestIsCached)
{
    MakeFolder("Docs\\Sub");
    MakeFile("Flat\\a.txt");
    CFileElement *docs = nullptr, *flat = nullptr;
    ASSERT_EQ(m_root->FindPath("C:\\Docs", docs), 0);
    ASSERT_EQ(m_root->FindPath("C:\\Flat", flat), 0);
    EXPECT_TRUE(docs->HasSubfolders());
    // The state is 2 for a folder with a subfolder, and 1 for one without.
    EXPECT_EQ(docs->GetSubfolderState(), 2);
    EXPECT_FALSE(flat->HasSubfolders());
    EXPECT_EQ(flat->GetSubfolderState(), 1);
    MakeFolder("Flat\\Now");
    // Still false: the answer is cached until the folder is read again.
    EXPECT_FALSE(flat->HasSubfolders()); // cached until the folder is refreshed
    flat->GetChildren();
    flat->Refresh();
    // The folder's children are read and then refreshed, so the new subfolder is seen.
    EXPECT_TRUE(flat->HasSubfolders());
}

TEST_F(Tree, VirtualDrivesHaveUniquePlainNames)
{
    CVirtualFileElement* work = m_root->AddVirtualDrive("Work");
    ASSERT_NE(work, nullptr);
    // A virtual drive refers to itself: its target key is its own key.
    EXPECT_EQ(work->GetTargetKey(), work->GetKey());
    EXPECT_EQ(work->GetChildList()->GetKind(), kListVirtual);
    LONG next = m_root->GetNextFreeKey();
    // A name differing only in case is refused. Its key is still used up, so the next free key
    // rises by one.
    EXPECT_EQ(m_root->AddVirtualDrive("WORK"), nullptr);
    EXPECT_EQ(m_root->GetNextFreeKey(), next + 1); // the refused entry's key is not given again
    EXPECT_EQ(m_root->AddVirtualDrive("..\\evil"), nullptr);
    // The two entries are C: and Work.
    EXPECT_EQ(m_root->GetCount(), 2);
}

TEST_F(Tree, RemovingElementsLeavesNoDanglingEntries)
{
    CFileElement* docs = Add(m_drive, "Docs", FILE_ATTRIBUTE_DIRECTORY);
    CFileElement* file = Add(docs, "a.txt", FILE_ATTRIBUTE_ARCHIVE);
    LONG key = file->GetKey();
    // A child in a parent's list answers 1, and its key and list entry are gone.
    EXPECT_EQ(file->RemoveAndDelete(), 1);
    CFileElement* gone = nullptr;
    EXPECT_FALSE(m_root->Lookup(key, gone));
    EXPECT_EQ(docs->GetChildList()->GetCount(), 0);
    // A top-level element has no parent to hold it, but it leaves the top level as it goes.
    EXPECT_EQ(m_drive->RemoveAndDelete(), 0);
    EXPECT_EQ(m_root->GetCount(), 0);
    EXPECT_EQ(m_root->GetRegisteredCount(), 0u);
}

} // namespace
} // namespace fslib::test
