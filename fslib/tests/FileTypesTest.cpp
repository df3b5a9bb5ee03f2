/*
 * Tests, on the tree fixture's test drive, of the file-type registry, the extension filter and its
 * saved record, the icon cache keyed by extension, the copy fallback of a move, and the retry
 * prompt shown through the host. The icon tests plug a counting extractor into the cache: it
 * numbers each icon it makes and keeps a map of the ones not yet destroyed. That map shows which
 * extraction path answered and what the cache released or kept. The move tests make the first
 * system move fail with injected errors so the copy path runs.
 */
#include "fslib/PlatformTypes.h"

#include "ScriptedHost.h"
#include "TreeFixture.h"

#include "fslib/types/FileAssociation.h"
#include "fslib/types/FileFilter.h"
#include "fslib/operations/FileMove.h"
#include "fslib/types/FileTypeRegistry.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/virtual/VirtualFileElement.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/testing/HeldDriveRoots.h"

#include "platform/core/CArchive.h"
#include "platform/win32/Errors.h"

#include <cerrno>
#include <filesystem>
#include <map>

namespace fslib::test {
namespace {

using FileTypes = TreeFixture;

TEST_F(FileTypes, RegistryDescribesAndListsExtensions)
{
    FileTypeRegistry registry;
    registry.Open();
    EXPECT_EQ(registry.GetDescription(".txt"), "Text Document");
    // An extension the registry does not know still gets a description, built from the extension
    // itself.
    EXPECT_EQ(registry.GetDescription(".xyz"), "A .xyz File");
    std::vector<std::string> extensions;
    char name[64];
    // The loop has no increment step: NextExtension is relied on to advance index and to return
    // zero after the last extension.
    for (int index = 0; registry.NextExtension(index, name, sizeof name);)
        extensions.push_back(name);
    EXPECT_EQ(extensions.size(), 3u);
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), ".bmp"), extensions.end());
}

TEST_F(FileTypes, FilterAcceptsListedExtensionsWithoutRegardToCase)
{
    CFileFilter filter;
    // A new filter starts with 37 entries.
    EXPECT_EQ(filter.GetCount(), 37);
    CFileFilterElement* first = filter.GetElementAt(filter.GetStartPosition());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetExtensionRef(), ".BMP"); // entries are made upper-case
    EXPECT_EQ(first->GetDescription(), "Bitmap Image");
    // Only the extension of the last path component counts: the dot in a folder name neither makes
    // a match ("C:\\folder.txt\\readme") nor stops one ("C:\\a.b\\x.Doc").
    const std::pair<const char*, int> cases[] = {
        { "notes.txt", 1 },
        { "NOTES.TXT", 1 },
        { "C:\\a.b\\x.Doc", 1 },
        { "readme", 0 },
        { "archive.xyz", 0 },
        { "C:\\folder.txt\\readme", 0 },
    };
    for (auto [name, accepted] : cases)
        EXPECT_EQ(filter.Accepts(name), accepted) << name;
    // Returns 0 when the entry is added; "other.XYZ" then returns 1 because its extension, taken
    // from the name and compared without case, is already listed.
    EXPECT_EQ(filter.AddExtension(".xyz", ""), 0);
    EXPECT_EQ(filter.AddExtension("other.XYZ", "ignored"), 1);
    EXPECT_EQ(filter.Accepts("archive.xyz"), 1);
    filter.SetAcceptAll(1);
    EXPECT_EQ(filter.Accepts("readme"), 1);
    // Returns 1 here, with entries present.
    EXPECT_EQ(filter.RemoveAll(), 1);
    EXPECT_EQ(filter.GetStartPosition(), nullptr);
    auto entry = std::make_unique<CFileFilterElement>(".Q", "Q things");
    // On success the filter takes the element and the caller's pointer is emptied; the duplicate
    // ".q" is refused and left with the caller.
    EXPECT_EQ(filter.AddElement(entry), 0);
    EXPECT_EQ(entry, nullptr);
    auto again = std::make_unique<CFileFilterElement>(".q", "again");
    EXPECT_EQ(filter.AddElement(again), 1);
    EXPECT_NE(again, nullptr); // stays with the caller
}

TEST_F(FileTypes, FilterRecordRoundTripsExactlyTheStoredEntries)
{
    CFileFilter filter;
    // The default entries are removed so the record holds only the two added below.
    filter.RemoveAll();
    filter.AddExtension(".txt", "Text");
    filter.AddExtension(".doc", "");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        filter.Serialize(ar);
        ASSERT_TRUE(ar.Close());
    }
    auto bytes = file.Detach();
    CMemFile input { std::span<const BYTE>(bytes) };
    CArchive ar(&input, CArchive::load);
    CFileFilter loaded;
    loaded.Serialize(ar);
    ASSERT_FALSE(ar.Failed());
    ASSERT_EQ(loaded.GetCount(), 2);
    POSITION pos = loaded.GetStartPosition();
    EXPECT_EQ(loaded.GetElementAt(pos)->GetDescription(), "Text");
    pos = loaded.GetNextPosition(pos);
    EXPECT_EQ(loaded.GetElementAt(pos)->GetExtensionRef(), ".DOC");
    // The empty description given to .doc reads back as the registry's "Document".
    EXPECT_EQ(loaded.GetElementAt(pos)->GetDescription(), "Document");
    EXPECT_EQ(loaded.GetNextPosition(pos), nullptr);
}

// Each icon gets the next number, starting at 1, and live maps it to "path size" until Destroy. A
// path containing "noicon" yields 0 and does not raise the count.
class CountingExtractor : public IconExtractor {
public:
    IconHandle ExtractSmall(const CString& path) override { return Make(path, "small"); }
    IconHandle ExtractAssociated(const CString& path) override { return Make(path, "large"); }
    IconHandle ExtractByKind(const CString& path, bool folder, bool small) override
    {
        return Make(path, folder ? "folder by kind" : "by kind");
    }
    void Destroy(IconHandle icon) override { live.erase(icon); }
    std::map<IconHandle, std::string> live;
    int extracted = 0;

private:
    IconHandle Make(const CString& path, const char* size)
    {
        if (path.Find("noicon") >= 0)
            return 0;
        // The first icon made is 1, so after five extractions extracted is 5.
        IconHandle icon = IconHandle(++extracted);
        live[icon] = path.str() + " " + size;
        return icon;
    }
};

TEST_F(FileTypes, AssociationCacheKeepsOneIconPerExtension)
{
    CountingExtractor extractor;
    {
        CFileAssociation cache;
        cache.SetExtractor(&extractor);
        IconHandle doc = cache.GetIcon("C:\\a.doc", false, false);
        EXPECT_EQ(cache.GetIcon("C:\\b.doc", false, true), doc); // shared whatever size is asked
        EXPECT_NE(cache.GetIcon("C:\\c.DOC", false, false), doc); // cached as written
        IconHandle exe1 = cache.GetIcon("C:\\one.exe", false, false);
        IconHandle exe2 = cache.GetIcon("C:\\two.EXE", false, false);
        EXPECT_NE(exe1, exe2);
        EXPECT_EQ(cache.GetIcon("C:\\readme", false, false), 0u);
        EXPECT_NE(cache.GetIcon("C:\\Folder", true, false), 0u);
        EXPECT_EQ(cache.GetIcon("C:\\noicon.txt", false, false), 0u);
        // The five are a.doc, c.DOC, one.exe, two.EXE and Folder. b.doc reuses a.doc's icon,
        // readme has no extension and never reaches the extractor, and noicon.txt returns 0
        // without counting.
        EXPECT_EQ(extractor.extracted, 5);
        // An .exe icon belongs to its one file, so releasing it destroys it (returns 1); a shared
        // extension icon or the folder icon stays cached (returns 0).
        EXPECT_EQ(cache.ReleaseIcon("C:\\one.exe", false), 1);
        EXPECT_EQ(cache.ReleaseIcon("C:\\a.doc", false), 0);
        EXPECT_EQ(cache.ReleaseIcon("C:\\Folder", true), 0);
        // Five made minus one.exe leaves four alive.
        EXPECT_EQ(extractor.live.size(), 4u);
        EXPECT_TRUE(CFileAssociation::HasOwnIcon(".Lnk"));
        EXPECT_FALSE(CFileAssociation::HasOwnIcon(".txt"));
    }
    // Leaving the scope ran the cache's destructor.
    EXPECT_TRUE(extractor.live.empty()); // the cache destroys what it holds
}

// The icon of an item on a drive whose root does not answer is made by its kind: the drawing that
// asks for it is not held by the drive. Once the drive answers, the disk is asked again.
TEST_F(FileTypes, AnItemOnADriveThatDoesNotAnswerGetsTheIconOfItsKind)
{
    AddShareDrive('D');
    CountingExtractor extractor;
    CFileAssociation cache;
    cache.SetExtractor(&extractor);
    // While heldD lives, D:'s root does not answer, so the cache must not ask the disk for D:
    // items.
    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    const IconHandle folder = cache.GetIcon("D:\\Shared", true, false);
    const IconHandle link = cache.GetIcon("D:\\tool.lnk", false, true);
    EXPECT_EQ(extractor.live[folder], "D:\\Shared folder by kind");
    EXPECT_EQ(extractor.live[link], "D:\\tool.lnk by kind");
    // A drive that answers is unaffected: C: goes through ExtractAssociated.
    EXPECT_EQ(extractor.live[cache.GetIcon("C:\\a.doc", false, false)], "C:\\a.doc large");
    EXPECT_EQ(heldD.Count(), 1u);

    // Once the held root answers, the same .lnk is extracted from disk with the small path, not
    // taken from the by-kind icon.
    heldD.AnswerFirst();
    EXPECT_EQ(extractor.live[cache.GetIcon("D:\\tool.lnk", false, true)], "D:\\tool.lnk small");
}

// An item the tree still names but the disk no longer holds (moved or deleted since it was listed)
// shows the icon of its kind, as it did while its extension's icon was cached; an item that is
// there keeps the icon the disk gives.
TEST_F(FileTypes, AnItemGoneFromTheDiskGetsTheIconOfItsKind)
{
    // As the system's extraction does: nothing for a path that is not there.
    class DiskExtractor : public CountingExtractor {
    public:
        // Returning 0 here makes the cache fall back to ExtractByKind, which this class does not
        // override.
        IconHandle ExtractAssociated(const CString& path) override
        {
            return ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ? 0 : CountingExtractor::ExtractAssociated(path);
        }
        IconHandle ExtractSmall(const CString& path) override
        {
            return ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ? 0 : CountingExtractor::ExtractSmall(path);
        }
    } extractor;
    MakeFile("Work\\kept.txt");
    MakeFolder("Work\\Kept");
    struct Case {
        const char* path;
        bool folder;
        bool small;
        const char* icon;
    };
    // The small flag picks the disk path tried first: ExtractAssociated ("large") when false,
    // ExtractSmall when true. Either one failing ends in a by-kind icon.
    const Case cases[] = {
        { "C:\\Work\\kept.txt", false, false, "C:\\Work\\kept.txt large" },
        { "C:\\Work\\gone.doc", false, false, "C:\\Work\\gone.doc by kind" },
        { "C:\\Work\\gone.exe", false, true, "C:\\Work\\gone.exe by kind" },
        { "C:\\Work\\Kept", true, false, "C:\\Work\\Kept large" },
        { "C:\\Work\\Gone", true, false, "C:\\Work\\Gone folder by kind" },
    };
    CFileAssociation cache;
    cache.SetExtractor(&extractor);
    for (const Case& c : cases)
        EXPECT_EQ(extractor.live[cache.GetIcon(c.path, c.folder, c.small)], c.icon) << c.path;
}

TEST_F(FileTypes, DriveFoldersDestroyOnlyTheHostsOwnIcons)
{
    class IconHost : public ScriptedHost {
    public:
        // Host icons are 1000 + id, so the expected 1156 and 1157 below come from ids 156 and 157.
        std::uintptr_t LoadHostIcon(int id) override { return std::uintptr_t(1000 + id); }
        void DestroyHostIcon(std::uintptr_t icon) override { destroyed.push_back(icon); }
        std::vector<std::uintptr_t> destroyed;
    } host;
    ScopedLibraryHost installed(host);
    CountingExtractor extractor;
    TheFileAssociation().SetExtractor(&extractor);
    FileSystemRoot root(kListDrives, "FileSystem");
    CVirtualFileElement* drive = root.AddVirtualDrive("Work");
    ASSERT_NE(drive, nullptr);
    // Appending gives the root the new element.
    auto* category = new CFileElement(kKindCategorised, ".TXT", nullptr, &root);
    ElementBuilder::SetAttributes(*category, FILE_ATTRIBUTE_DIRECTORY);
    root.Append(category);

    const std::pair<CFileElement*, std::uintptr_t> folders[] = { { drive, 1156 }, { category, 1157 } };
    for (auto [folder, hostIcon] : folders) {
        host.destroyed.clear();
        std::uintptr_t large = folder->GetLargeIcon();
        EXPECT_EQ(large, hostIcon);
        // An icon from the host is destroyed through the host on release, once.
        folder->ReleaseIcon(large);
        EXPECT_EQ(host.destroyed, std::vector<std::uintptr_t> { hostIcon });
        std::uintptr_t small = folder->GetSmallIcon();
        folder->ReleaseIcon(small);
        // The small icon may come from the host or from the cache; a cache icon must not reach
        // DestroyHostIcon.
        if (small != hostIcon) {
            // The cache's folder icon is still alive: the cache destroys it in its own time.
            EXPECT_EQ(host.destroyed.size(), 1u);
            EXPECT_TRUE(extractor.live.count(small));
        }
    }
    // The association is global and extractor is local: both are cleared so later tests neither
    // see these icons nor call a destroyed extractor.
    TheFileAssociation().RemoveAll();
    TheFileAssociation().SetExtractor(nullptr);
}

TEST_F(FileTypes, MoveFallsBackToCopyOnlyAcrossDrivesAndNeverReplaces)
{
    MakeFile("Work\\a.txt", "one");
    MakeFile("Work\\b.txt", "two");
    // Only the next move fails, with the cross-device error, so the copy-then-delete path runs
    // once.
    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    EXPECT_TRUE(MoveFileCopyAllowed("C:\\Work\\a.txt", "C:\\Work\\moved.txt", kMoveCopyAllowed));
    EXPECT_FALSE(std::filesystem::exists(HostPath("Work\\a.txt")));
    EXPECT_TRUE(std::filesystem::exists(HostPath("Work\\moved.txt")));

    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    // Without kMoveCopyAllowed, the cross-device failure is returned and reported as
    // ERROR_NOT_SAME_DEVICE.
    EXPECT_FALSE(MoveFileCopyAllowed("C:\\Work\\b.txt", "C:\\Work\\other.txt", 0));
    EXPECT_EQ(::GetLastError(), ERROR_NOT_SAME_DEVICE);

    // A target that exists is not replaced by the copy either; the source stays.
    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    // moved.txt already exists from the first move, so the copy fails.
    EXPECT_FALSE(MoveFileCopyAllowed("C:\\Work\\b.txt", "C:\\Work\\moved.txt", kMoveCopyAllowed));
    EXPECT_TRUE(std::filesystem::exists(HostPath("Work\\b.txt")));

    // A failed copy leaves the source.
    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    win32::InjectFileFault(win32::FileOperation::Copy, 1, ENOSPC);
    EXPECT_FALSE(MoveFileCopyAllowed("C:\\Work\\b.txt", "C:\\Work\\c.txt", kMoveCopyAllowed));
    EXPECT_TRUE(std::filesystem::exists(HostPath("Work\\b.txt")));
    // Faults are cleared so that later tests run against an undisturbed disk.
    win32::ClearFileFaults();
}

TEST_F(FileTypes, RetryPromptShowsTheSystemTextThroughTheHost)
{
    ::SetLastError(ERROR_ACCESS_DENIED);
    // The queued answer is what the host's message box returns on the first call.
    m_host.messageBoxAnswers.push_back(4);
    EXPECT_EQ(ShowSystemErrorRetry("Copying C:\\a.txt"), 4);
    ASSERT_EQ(m_host.calls.size(), 1u);
    EXPECT_TRUE(m_host.calls[0].starts_with("MessageBox 21 ")) << m_host.calls[0];
    // The system's sentence and the operation's text never run together.
    EXPECT_TRUE(m_host.calls[0].ends_with("Access is denied.\nCopying C:\\a.txt")) << m_host.calls[0];
    EXPECT_EQ(ShowSystemErrorRetry("again"), 7); // the default: passed over
    // An empty operation text leaves the system's sentence alone.
    ::SetLastError(ERROR_ACCESS_DENIED);
    ShowSystemErrorRetry("");
    // One call per prompt: two earlier, this third one last.
    ASSERT_EQ(m_host.calls.size(), 3u);
    EXPECT_TRUE(m_host.calls[2].ends_with("Access is denied.")) << m_host.calls[2];
}

} // namespace
} // namespace fslib::test
