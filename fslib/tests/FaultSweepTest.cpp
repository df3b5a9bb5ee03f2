#include "fslib/PlatformTypes.h"

// Every kind of request, with a disk failure injected at each of its disk steps in turn (the
// first call, then the second, and so on until a run no longer reaches the failure). After each
// run: nothing of the user's is lost or torn, a request reported done did all it should, Undo
// gives back the state before, and the tree shows what the disk holds.

#include "OperationFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Files.h"

#include <cerrno>
#include <filesystem>
#include <set>

namespace fslib::test {
namespace {

constexpr int kOpCreate = 100; // '+Dir': a new folder

struct SweepRequest {
    int type;
    const char* item; // the item, or the folder that receives a new folder
    const char* folder; // where a copy or move goes
    const char* name; // a rename's new name, a new folder's name
};

struct SweepCase {
    const char* name;
    std::vector<SweepRequest> requests;
};

const SweepCase kSweep[] = {
    { "copy onto an existing file", { { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest", nullptr } } },
    { "copy of a folder", { { kOpCopy, "C:\\Src\\F", "C:\\Dest", nullptr } } },
    { "move onto an existing file", { { kOpMove, "C:\\Src\\a.txt", "C:\\Dest", nullptr } } },
    { "move of a folder", { { kOpMove, "C:\\Src\\F", "C:\\Dest", nullptr } } },
    { "delete of a file", { { kOpDelete, "C:\\Dest\\a.txt", nullptr, nullptr } } },
    { "delete of a folder", { { kOpDelete, "C:\\Src\\F", nullptr, nullptr } } },
    { "rename", { { kOpRename, "C:\\Src\\b.txt", nullptr, "c.txt" } } },
    { "create a folder", { { kOpCreate, "C:\\Dest", nullptr, "New" } } },
    { "two copies onto one file",
        { { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest", nullptr }, { kOpCopy, "C:\\Src\\G\\a.txt", "C:\\Dest", nullptr } } },
    { "two moves onto one file",
        { { kOpMove, "C:\\Src\\a.txt", "C:\\Dest", nullptr }, { kOpMove, "C:\\Src\\G\\a.txt", "C:\\Dest", nullptr } } },
    { "a delete then a copy into its place",
        { { kOpDelete, "C:\\Dest\\a.txt", nullptr, nullptr }, { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest", nullptr } } },
    { "two folder moves into one place",
        { { kOpMove, "C:\\Src\\F", "C:\\Dest", nullptr }, { kOpMove, "C:\\Src\\G\\F", "C:\\Dest", nullptr } } },
    { "two deletes", { { kOpDelete, "C:\\Src\\F", nullptr, nullptr }, { kOpDelete, "C:\\Src\\b.txt", nullptr, nullptr } } },
};

class FaultSweep : public FileOperations, public ::testing::WithParamInterface<SweepCase> {
protected:
    // Every move the requests make crosses devices from now on (and is done as copy and delete).
    static void MovesCrossDevices()
    {
        for (int i = 0; i < 200; ++i)
            win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    }

    void Sweep(bool crossDevice);

    void SetUp() override
    {
        FileOperations::SetUp();
        Reset();
    }

    // The files again as SetUp made them (with one more folder of sources), a new tree, no undo.
    void Reset()
    {
        m_root.reset();
        for (const char* top : { "Src", "Dest", "Scrapyard" })
            std::filesystem::remove_all(HostPath(top));
        std::filesystem::remove(HostPath("Work\\FileSystem.zydb"));
        MakeFile("Src\\a.txt", "new");
        MakeFile("Src\\b.txt", "b");
        MakeFile("Src\\F\\x.txt", "x");
        MakeFile("Src\\F\\sub\\y.txt", "y");
        MakeFile("Dest\\a.txt", "old");
        MakeFile("Src\\G\\a.txt", "g-a");
        MakeFile("Src\\G\\F\\x.txt", "g-x");
        MakeFile("Src\\G\\F\\z.txt", "g-z");
        FileSystemRoot::ForgetFirstRoot();
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        EndFileOperationGroup();
        TheFileOperations().DiscardHistory();
        m_host.calls.clear();
    }

    // Each request's result: true when it reported done.
    std::vector<bool> Run(const SweepCase& c)
    {
        std::vector<bool> done;
        int state = kAnswerStateDontAsk;
        BeginFileOperationGroup(int(c.requests.size()));
        for (const SweepRequest& r : c.requests) {
            CFileElement* item = Element(r.item);
            if (!item) {
                done.push_back(false);
                continue;
            }
            switch (r.type) {
            case kOpCopy:
            case kOpMove: {
                CFileElement* folder = Element(r.folder);
                CFileElement* added = !folder ? nullptr
                    : r.type == kOpCopy       ? folder->CopyHere(&state, r.item, 0, 0)
                                              : folder->MoveHere(&state, r.item, 0, 0);
                done.push_back(added != nullptr);
                break;
            }
            case kOpDelete:
                done.push_back(item->Delete(&state, 0, 0) == kOpDone);
                break;
            case kOpRename:
                done.push_back(item->Rename(r.name) == 1);
                break;
            case kOpCreate:
                done.push_back(item->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(r.name), 0) == 0);
                break;
            }
        }
        EndFileOperationGroup();
        return done;
    }

    // Every file of the user's with its contents: in the folders and in the scrapyard.
    std::multiset<std::string> Contents() const
    {
        std::multiset<std::string> contents;
        for (const auto& [path, text] : DiskBelow({ "Src", "Dest", "Scrapyard" })) {
            if (!path.ends_with("/") && path != "Scrapyard/info2" && path != "Scrapyard/size")
                contents.insert(text);
        }
        return contents;
    }

    // The tree lists exactly what the disk holds, folder by folder, as a host that looks sees it.
    void ExpectTreeAgrees(const char* folderPath)
    {
        CFileElement* folder = Element(folderPath);
        std::filesystem::path host = HostPath(folderPath + 3);
        if (!folder) {
            EXPECT_FALSE(std::filesystem::exists(host)) << folderPath << " is on disk but not in the tree";
            return;
        }
        ASSERT_TRUE(std::filesystem::is_directory(host)) << folderPath << " is in the tree but not on disk";
        std::set<std::string> listed;
        FileElementList* children = folder->GetChildren();
        for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;)
            listed.insert(std::string(children->GetNext(pos)->GetNameRef().view()));
        std::set<std::string> onDisk;
        for (const auto& entry : std::filesystem::directory_iterator(host))
            onDisk.insert(entry.path().filename().string());
        EXPECT_EQ(listed, onDisk) << folderPath;
        for (const std::string& name : onDisk) {
            if (std::filesystem::is_directory(host / name))
                ExpectTreeAgrees((std::string(folderPath) + "\\" + name).c_str());
        }
    }
};

TEST_P(FaultSweep, EveryDiskStepFailingInTurnLosesNothingAndIsReportedAsItHappened)
{
    Sweep(false);
}

TEST_P(FaultSweep, AcrossDevicesToo)
{
    for (const SweepRequest& r : GetParam().requests) {
        if (r.type != kOpCopy && r.type != kOpMove && r.type != kOpDelete)
            GTEST_SKIP() << "renames and new folders never cross devices";
    }
    Sweep(true);
}

void FaultSweep::Sweep(bool crossDevice)
{
    const SweepCase& c = GetParam();
    const Snapshot before = Disk();
    const std::multiset<std::string> contents = Contents();
    const std::set<std::string> known(contents.begin(), contents.end());

    // Without a failure: what the requests make of the disk.
    if (crossDevice)
        MovesCrossDevices();
    const std::vector<bool> clean = Run(c);
    win32::ClearFileFaults();
    ASSERT_EQ(std::count(clean.begin(), clean.end(), true), std::ptrdiff_t(c.requests.size())) << "fault-free run";
    const Snapshot expected = Disk();
    const bool undoable = c.requests.front().type != kOpCreate;

    for (unsigned nth = 1; nth < 200; ++nth) {
        SCOPED_TRACE("disk step " + std::to_string(nth) + " fails");
        Reset();
        // First in the list, so it counts every call, also those the moves' failures answer.
        win32::InjectFileFault(win32::FileOperation::Any, nth, EIO);
        if (crossDevice)
            MovesCrossDevices();
        const std::vector<bool> done = Run(c);
        const bool reached = win32::PendingFileFaults(win32::FileOperation::Any) == 0;
        win32::ClearFileFaults();

        // Nothing lost, nothing torn.
        const std::multiset<std::string> now = Contents();
        for (const std::string& text : known)
            EXPECT_GE(now.count(text), contents.count(text)) << "lost: " << text;
        for (const std::string& text : now)
            EXPECT_TRUE(known.contains(text)) << "torn or foreign: " << text;
        // Done means done.
        if (std::count(done.begin(), done.end(), true) == std::ptrdiff_t(done.size())) {
            EXPECT_EQ(Disk(), expected);
        }
        ExpectTreeAgrees("C:\\Src");
        ExpectTreeAgrees("C:\\Dest");
        // Undo gives back the state before; without anything to undo nothing happened.
        if (undoable) {
            if (CanUndoFileOperation())
                UndoFileOperation(nullptr);
            EXPECT_EQ(Disk(), before);
            EXPECT_EQ(ScrapyardItems(), 0);
            m_root->Command(Cmd::Update, 0, 0);
            ExpectTreeAgrees("C:\\Src");
            ExpectTreeAgrees("C:\\Dest");
        } else {
            EXPECT_EQ(Disk() == expected, done.front());
        }
        if (!reached)
            return;
    }
    ADD_FAILURE() << "the requests never ran without reaching the failure";
}

INSTANTIATE_TEST_SUITE_P(Requests, FaultSweep, ::testing::ValuesIn(kSweep),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
} // namespace fslib::test
