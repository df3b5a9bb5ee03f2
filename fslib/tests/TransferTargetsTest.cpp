#include "fslib/PlatformTypes.h"

// The target side of copies and moves: what the running suite holds is never written, replaced or
// added to, by a merge from above, through a link or onto the folder itself, at any level and
// before any question; the protected folders a merge reaches are asked about as a drop target is.

#include "TreeFixture.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Drives.h"
#include "testkit/TreeSnapshot.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fslib::test {
namespace {

// C: is the suite's drive with a running explorer's folder, the drives database and a settings
// file the explorer writes back; D: is the home folder with a link "work\toPF" to C:'s
// "Program Files" and the folders the person drops; F: is C:'s "Program Files\Tarvik" again.
class TransferTargetSide : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', (m_temp / "home").string(), DRIVE_FIXED, "HOME", 0x5678 },
            win32::DriveInfo { 'F', HostPath("Program Files\\Tarvik").string(), DRIVE_FIXED, "SUITE", 0x9abc } });
        using Kind = HeldItem::Kind;
        m_host.held = { { Kind::ProgramFolder, "C:\\Program Files\\Tarvik\\Korrel" },
            { Kind::Database, "C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb" },
            { Kind::Settings, "C:\\Windows\\Explorer.ini" } };
    }
    void TearDown() override
    {
        m_root.reset();
        TreeFixture::TearDown();
    }

    // The drives as they stand before each case, made anew, and a tree read from them.
    // Read as an expert sees them: a beginner sees no link into the suite's folders.
    void Lay()
    {
        namespace fs = std::filesystem;
        m_root.reset();
        // The tree saved by the case before is dropped with the drives.
        for (const char* folder : { "Program Files", "program files", "Windows", "Work" })
            fs::remove_all(HostPath(folder));
        fs::create_directories(HostPath("Work"));
        ASSERT_TRUE(::SetCurrentDirectory("C:\\Work"));
        fs::remove_all(m_temp / "home");
        win32::MakeSuiteDriveLayout(HostPath("").string());
        MakeFile("Program Files\\Tarvik\\Korrel\\Korrel", "the running explorer");
        MakeFile("Program Files\\Tarvik\\Common Files\\FileSystem.zydb", "the drives tree");
        MakeFile("Program Files\\Tarvik\\Common Files\\Thumbs.zydb", "previews");
        MakeFile("Windows\\zolt.ini", "[Render]\n");
        MakeFile("Windows\\Registry.ini", "[HKEY_CLASSES_ROOT\\.txt]\n@=txtfile\n");
        MakeFile("Windows\\Explorer.ini", "[Drive]\nx=200\n");
        const fs::path home = m_temp / "home";
        auto make = [&](const char* relative, const char* text) {
            fs::create_directories((home / relative).parent_path());
            std::ofstream(home / relative) << text;
        };
        make("pf/Windows/zolt.ini", "mine");
        make("pf/Windows/Registry.ini", "mine too");
        make("pf2/Program Files/Tarvik/Korrel/Korrel", "11 bytes...");
        make("pf3/program files/Tarvik/Korrel/Korrel", "other case");
        make("pkg/Korrel/Korrel", "replacement");
        make("pkg2/Common Files/FileSystem.zydb", "8 bytes.");
        make("ini/Windows/Explorer.ini", "[Drive]\nx=1\n");
        make("loose/Tarvik", "a file named as the suite's folder");
        make("loose/a.txt", "a letter");
        fs::create_directories(home / "work");
        fs::create_directory_symlink(HostPath("Program Files"), home / "work" / "toPF");
        FileSystemRoot::ForgetFirstRoot();
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        m_root->GetFilter()->SetAcceptAll(1);
        m_root->SetUserLevel(0);
    }
    CFileElement* Element(const std::string& path)
    {
        CFileElement* found = nullptr;
        return m_root->FindPath(path.c_str(), found) == 0 ? found : nullptr;
    }
    // What must not change: C:'s Program Files and Windows folders, byte for byte.
    testkit::TreeSnapshot Suite() const
    {
        testkit::TreeSnapshot trees;
        for (const char* folder : { "Program Files", "Windows" }) {
            for (auto& [path, content] : testkit::SnapshotTree(HostPath(folder)))
                trees[std::string(folder) + "/" + path] = std::move(content);
        }
        return trees;
    }
    // The host's questions and notices in order, without the progress lines.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (const std::string& call : m_host.calls) {
            if (!call.starts_with("Increment "))
                asked.push_back(call);
        }
        return asked;
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

// How a program hands an item to the library: the request itself, a paste (one request in a group
// of its own, nothing asked on the way, as the browser pastes), and a drop (the program's own
// check before its question, then the element's copy or move).
enum class Way { Request,
    Paste,
    Drop };

struct Operation {
    const char* name;
    Way way;
    bool move;
};

constexpr Operation kOperations[] = {
    { "copy", Way::Request, false },
    { "move", Way::Request, true },
    { "paste", Way::Paste, false },
    { "cut and paste", Way::Paste, true },
    { "drop", Way::Drop, false },
    { "move by drop", Way::Drop, true },
};

TEST_F(TransferTargetSide, WhatTheSuiteHoldsIsRefusedFirstAndProtectedFoldersAreAskedAboutAsTheDropTargetIs)
{
    // What the host is told, at both levels: the item, the folder dropped on, the held item.
    const std::string program = "'Korrel', the folder of a program of the suite that is running, which has to stay "
                                "as it is while the program runs.";
    const std::string database = "'FileSystem.zydb', a database the suite's programs are using, which has to stay as "
                                 "it is while they run.";
    const std::string settings = "'Explorer.ini', a settings file a program of the suite writes back when it ends, "
                                 "which has to stay as it is while the program runs.";
    struct Case {
        const char* what;
        const char* source;
        const char* target;
        const std::string* held; // the held item the refusal names, or null
        // Without a refusal: the question asked at the beginner level (refused), and at the expert
        // level (answered yes) the confirmations that follow it and what of the suite changes.
        const char* question = nullptr;
        std::vector<std::string> confirmed {};
        std::vector<std::string> changed {};
    };
    const Case cases[] = {
        { "a held folder merged into from above", "D:\\pf2\\Program Files", "C:\\", &program },
        { "the same through a link", "D:\\pkg\\Korrel", "D:\\work\\toPF\\Tarvik", &program },
        { "the same through another drive's letter", "D:\\pkg\\Korrel", "F:\\", &program },
        { "the held folder itself as the target", "D:\\loose\\a.txt", "C:\\Program Files\\Tarvik\\Korrel", &program },
        { "a file in place of a folder that holds it", "D:\\loose\\Tarvik", "C:\\Program Files", &program },
        { "the database's folder", "D:\\pkg2\\Common Files", "C:\\Program Files\\Tarvik", &database },
        { "the database's folder through a link", "D:\\pkg2\\Common Files\\FileSystem.zydb",
            "D:\\work\\toPF\\Tarvik\\Common Files", &database },
        { "C: with a Windows folder holding a settings file written back", "D:\\ini\\Windows", "C:\\", &settings },
        { "C: with a Windows folder", "D:\\pf\\Windows", "C:\\", nullptr, "Windows",
            { "Confirm 6 D:\\pf\\Windows|C:\\Windows" },
            { "changed Windows/Registry.ini", "changed Windows/zolt.ini" } },
        // Another letter case is another folder on a disk that keeps case: asked about by its name,
        // as where the disk ignores case, and the suite's own folder is left as it is.
        { "a held folder in another letter case", "D:\\pf3\\program files", "c:\\", nullptr, "program files" },
    };
    // The drives are laid anew after a case that changed them; a refusal leaves them as they were.
    bool changedByLast = true;
    for (const Case& c : cases) {
        for (const Operation& operation : kOperations) {
            for (const int level : { 1, 0 }) {
                SCOPED_TRACE(std::string(c.what) + ", " + operation.name + ", level " + std::to_string(level));
                if (changedByLast)
                    Lay();
                const testkit::TreeSnapshot before = Suite();
                CFileElement* source = Element(c.source);
                CFileElement* target = Element(c.target);
                ASSERT_TRUE(source != nullptr && target != nullptr);
                m_root->SetUserLevel(level);
                const CString sourcePath = source->GetPath();
                m_host.calls.clear();
                m_host.protectedAnswers = { level == 0 ? AnswerYes : AnswerNo };
                const int type = operation.move ? kOpMove : kOpCopy;
                int result = kOpFailed;
                if (operation.way == Way::Request) {
                    int answer = kAnswerStateAsk;
                    BeginFileOperationGroup(1);
                    result = PerformFileOperation(&answer, type, source, target);
                    EndFileOperationGroup();
                } else {
                    BeginFileOperationGroup(1);
                    int answer = operation.way == Way::Paste ? kAnswerStateDontAsk : kAnswerStateAsk;
                    if (operation.way == Way::Paste || CheckTransferTarget(type, sourcePath, *target) == 0) {
                        CFileElement* made = operation.move ? target->MoveHere(&answer, sourcePath, 0, 0)
                                                            : target->CopyHere(&answer, sourcePath, 0, 0);
                        result = made != nullptr ? kOpDone : kOpFailed;
                    }
                    EndFileOperationGroup();
                }

                std::vector<std::string> expected;
                std::vector<std::string> changed;
                if (c.held != nullptr) {
                    CString into = target->IsDirectory() ? target->GetPath() : target->GetParent()->GetPath();
                    into.TrimRight('\\');
                    const int slash = into.ReverseFind('\\');
                    const std::string name = sourcePath.Mid(sourcePath.ReverseFind('\\') + 1).str();
                    expected = { "HeldRefused '" + name + "' cannot be " + (operation.move ? "moved" : "copied") + " to '"
                        + (slash < 0 ? into : into.Mid(slash + 1)).str() + "': it would change " + *c.held };
                } else {
                    expected = { std::string("Protected ") + c.question + " 1 " + std::to_string(level) };
                    if (level == 0) {
                        if (operation.way != Way::Paste)
                            expected.insert(expected.end(), c.confirmed.begin(), c.confirmed.end());
                        changed = c.changed;
                    }
                }
                EXPECT_EQ(Asked(), expected);
                EXPECT_EQ(result == kOpDone, c.held == nullptr && level == 0);
                changedByLast = result == kOpDone || !testkit::TreeChanges(before, Suite()).empty();
                EXPECT_EQ(testkit::TreeChanges(before, Suite()), changed);
                // What the person let change comes back whole with Undo.
                if (result == kOpDone) {
                    ASSERT_TRUE(CanUndoFileOperation());
                    CString firstFolder;
                    UndoFileOperation(&firstFolder);
                    EXPECT_EQ(testkit::TreeChanges(before, Suite()), std::vector<std::string> {});
                }
            }
        }
    }
}

} // namespace
} // namespace fslib::test
