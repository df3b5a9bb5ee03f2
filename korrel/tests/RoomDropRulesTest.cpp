// What the file pane does with files dragged over and dropped on it.
#include "korrel/panes/file/RoomDropRules.h"

#include "platform/ui/DragDrop.h"

#include <gtest/gtest.h>

namespace {

using korrel::DroppedFileAction;
using korrel::DroppedFileFacts;

TEST(RoomDropRules, TheEffectFollowsTheFormatTheCtrlKeyAndTheFolder)
{
    struct Case {
        bool fileList;
        bool ctrl;
        bool categorised;
        DWORD effect;
        int verdict;
    };
    const Case cases[] = {
        { true, false, false, DROPEFFECT_MOVE, 0 },
        { true, true, false, DROPEFFECT_COPY, 1 },
        { false, false, false, DROPEFFECT_NONE, -1 }, // no file list in the data
        { false, true, false, DROPEFFECT_NONE, -1 },
        { true, false, true, DROPEFFECT_NONE, -1 }, // a categorised folder takes nothing
        { true, true, true, DROPEFFECT_NONE, -1 },
    };
    for (const auto& c : cases) {
        const auto answer = korrel::RoomDragOverAnswer(c.fileList, c.ctrl, c.categorised);
        EXPECT_EQ(answer.effect, c.effect) << c.fileList << c.ctrl << c.categorised;
        EXPECT_EQ(answer.verdict, c.verdict) << c.fileList << c.ctrl << c.categorised;
    }
    EXPECT_EQ(korrel::RoomDragEnterEffect(true), DROPEFFECT_COPY);
    EXPECT_EQ(korrel::RoomDragEnterEffect(false), DROPEFFECT_MOVE);
}

TEST(RoomDropRules, EachDroppedFileIsRefusedCopiedOrMoved)
{
    struct Case {
        const char* folder;
        const char* dropped;
        DroppedFileFacts facts;
        DroppedFileAction action;
    };
    const DroppedFileFacts move { true, false, false, false };
    const DroppedFileFacts copy { false, false, false, false };
    const Case cases[] = {
        { "C:\\Docs", "C:\\Docs\\a.txt", move, DroppedFileAction::SameFolder },
        { "C:\\Docs", "c:\\docs\\a.txt", copy, DroppedFileAction::SameFolder },
        { "C:\\Docs\\Old", "C:\\Docs", move, DroppedFileAction::IntoOwnChild },
        { "C:\\Docs", "C:\\Docs2", move, DroppedFileAction::Move }, // a longer name is no parent
        { "C:\\Docs2", "C:\\Docs", move, DroppedFileAction::Move },
        { "C:\\Docs", "D:\\a.txt", move, DroppedFileAction::Move },
        { "C:\\Docs", "D:\\a.txt", copy, DroppedFileAction::Copy },
        // Into a virtual folder a move of a real file copies it, its source stays.
        { "Mine\\Letters", "D:\\a.txt", { true, true, false, false }, DroppedFileAction::Copy },
        { "Mine\\Letters", "Mine\\b.txt", { true, true, true, false }, DroppedFileAction::Move },
        // A whole drive is never moved away.
        { "C:\\Docs", "D:\\", { true, false, false, true }, DroppedFileAction::Copy },
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::ClassifyDroppedFile(c.folder, c.dropped, c.facts), c.action) << c.folder << " <- " << c.dropped;
}

TEST(RoomDropRules, APathLiesWithinItselfAndItsFoldersOnly)
{
    struct Case {
        const char* path;
        const char* ancestor;
        bool within;
    };
    const Case cases[] = {
        { "C:\\Docs\\a.txt", "C:\\Docs", true },
        { "c:\\docs\\", "C:\\Docs", true },
        { "C:\\Docs2", "C:\\Docs", false },
        { "C:\\Do", "C:\\Docs", false },
        // Nothing lies within no path, a share's path included.
        { "\\\\server\\share", "", false },
        { "\\\\server\\share", "\\", false },
        { "", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::PathIsWithin(c.path, c.ancestor), c.within) << c.path << " in " << c.ancestor;
}

} // namespace
