/*
 * Tests how tree changes are told. The first test feeds notes into a TreeNoticeQueue and checks
 * that Take returns them folded, at most one per key, and leaves the queue empty. The second works
 * on the operation fixture's tree. Changes are kept only while a listener is added. They reach the
 * listener only when DeliverTreeNotices is called, which returns whether anything was delivered.
 */
#include "fslib/PlatformTypes.h"

#include "OperationFixture.h"

#include "fslib/database/TreeNotices.h"
#include "fslib/tree/CommandCodes.h"

#include <gtest/gtest.h>

namespace fslib::test {
namespace {

using enum TreeChange;

TEST(TreeNoticeQueue, NotesOfOneKeyFoldIntoOne)
{
    // Notes are queued in the order of noted. told is the exact vector Take must return, order
    // included.
    struct Case {
        const char* what;
        std::vector<TreeNotice> noted; // in order
        std::vector<TreeNotice> told;
    };
    // Folding keeps the later notice of a key, with three twists. An Added followed by a Removed
    // leaves nothing. A Rename or Change after an Added stays Added. A later parent key replaces
    // the earlier one: Changed under 4, then Added under 5, gives Added under 5. A key of -1 is
    // never kept.
    const Case cases[] = {
        { "apart", { { Added, 1, 0 }, { Renamed, 2, 0 }, { Removed, 3, 0 } },
            { { Added, 1, 0 }, { Renamed, 2, 0 }, { Removed, 3, 0 } } },
        { "added then removed", { { Added, 1, 0 }, { Removed, 1, 0 }, { Changed, 2, 0 } }, { { Changed, 2, 0 } } },
        { "added then renamed and changed", { { Added, 1, 0 }, { Renamed, 1, 0 }, { Changed, 1, 0 } }, { { Added, 1, 0 } } },
        { "changed then renamed", { { Changed, 1, 0 }, { Renamed, 1, 0 } }, { { Renamed, 1, 0 } } },
        { "renamed then removed", { { Renamed, 1, 4 }, { Removed, 1, 4 } }, { { Removed, 1, 4 } } },
        { "moved to another parent", { { Changed, 1, 4 }, { Added, 1, 5 } }, { { Added, 1, 5 } } },
        { "no key", { { Added, -1, 0 } }, {} },
    };
    for (const auto& c : cases) {
        // A fresh queue for each case, so no case's notes reach the next.
        TreeNoticeQueue queue;
        for (const TreeNotice& notice : c.noted)
            queue.Note(notice.change, notice.key, notice.parentKey);
        EXPECT_EQ(queue.Take(), c.told) << c.what;
        // Take hands everything over: nothing is left for a later Take.
        EXPECT_TRUE(queue.IsEmpty()) << c.what;
    }
}

// Keeps what it was told, delivery by delivery.
class RecordingListener : public TreeListener {
public:
    // One call is one delivery, kept whole, so tests can count deliveries apart from the notices
    // inside them.
    void OnTreeChanged(const std::vector<TreeNotice>& notices) override { deliveries.push_back(notices); }
    std::vector<std::vector<TreeNotice>> deliveries;
};

using TreeNotices = FileOperations;

TEST_F(TreeNotices, TheTreeSaysWhatChangedOnlyWhenTheProgramDelivers)
{
    RecordingListener view;
    CFileElement* a = Element("C:\\Src\\a.txt");
    CFileElement* b = Element("C:\\Src\\b.txt");
    CFileElement* src = Element("C:\\Src");
    CFileElement* dest = Element("C:\\Dest");
    ASSERT_TRUE(a && b && src && dest);
    const LONG aKey = a->GetKey();
    const LONG bKey = b->GetKey();

    // Nobody listening: nothing is kept.
    int state = kAnswerStateDontAsk;
    // This delete runs before any listener is added, so nothing about it is queued.
    BeginFileOperationGroup(1);
    ASSERT_EQ(a->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    m_root->AddTreeListener(&view);
    // False: nothing was queued before the listener came.
    EXPECT_FALSE(m_root->DeliverTreeNotices());
    // Undo puts the file back on disk. Update then reads it into the tree as a new element with a
    // new key.
    UndoFileOperation(nullptr);
    m_root->Command(Cmd::Update, 0, 0);
    a = Element("C:\\Src\\a.txt");
    ASSERT_NE(a, nullptr);
    // The undo and update are only noted: no listener hears of them until DeliverTreeNotices.
    EXPECT_TRUE(view.deliveries.empty()) << "told in the middle of nothing";
    ASSERT_TRUE(m_root->DeliverTreeNotices());
    ASSERT_EQ(view.deliveries.size(), 1u);
    // Exactly one notice, the restored file's Added under Src. The delete made while nobody
    // listened never appears.
    EXPECT_EQ(view.deliveries[0], (std::vector<TreeNotice> { { Added, a->GetKey(), src->GetKey() } }));
    const LONG restoredKey = a->GetKey();
    EXPECT_NE(aKey, restoredKey) << "the undone file came back as a new element";

    // A rename, a copy into another folder and a delete, told once the operations are over.
    ASSERT_EQ(b->Rename("bee.txt"), 1);
    BeginFileOperationGroup(1);
    CFileElement* copy = dest->CopyHere(&state, "C:\\Src\\a.txt", 0, 0);
    EndFileOperationGroup();
    ASSERT_NE(copy, nullptr);
    const LONG copyKey = copy->GetKey();
    BeginFileOperationGroup(1);
    ASSERT_EQ(Element("C:\\Src\\a.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    // Still one delivery: the rename, copy and delete wait in the queue until delivered.
    EXPECT_EQ(view.deliveries.size(), 1u);
    ASSERT_TRUE(m_root->DeliverTreeNotices());
    ASSERT_EQ(view.deliveries.size(), 2u);
    const auto& told = view.deliveries[1];
    // Only the presence of each notice is checked, not the order within the delivery.
    auto has = [&](TreeNotice wanted) { return std::find(told.begin(), told.end(), wanted) != told.end(); };
    EXPECT_TRUE(has({ Renamed, bKey, src->GetKey() })) << told.size();
    EXPECT_TRUE(has({ Added, copyKey, dest->GetKey() }));
    // The Removed notice carries the key the element had when deleted, the one it got when it was
    // restored.
    EXPECT_TRUE(has({ Removed, restoredKey, src->GetKey() }));

    // A listener that left is told nothing more.
    m_root->RemoveTreeListener(&view);
    ASSERT_EQ(Element("C:\\Src\\bee.txt")->Rename("b.txt"), 1);
    // After RemoveTreeListener the rename is not kept, so there is nothing to deliver and the old
    // listener's count stays at two.
    EXPECT_FALSE(m_root->DeliverTreeNotices());
    EXPECT_EQ(view.deliveries.size(), 2u);
}

} // namespace
} // namespace fslib::test
