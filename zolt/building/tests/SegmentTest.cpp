/*
 * Tests how zoltBuildSegment builds corridor segments from records and a site. The site names the
 * scene owner, the running sign flag, the door and divider lists, and a progress callback. Each
 * built segment is queued for deletion; TearDown deletes segments, dividers and doors before the
 * scene owner, thumbnail database and database manager. Helpers list a segment's models in order,
 * find a model by name and find the one pick code its elements share. The cases cover each kind's
 * models, the batch and branch doors, file doors and plugs, which segment carries the signs,
 * carpet and wall swaps, shortcut previews and a rendered corridor.
 */
#include "BuildingSceneFixture.h"

#include "zolt/building/MapControl3D.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/Sign.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "zolt/world/WallPicture.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/gdi/Text.h"
#include "platform/shell/testing/LinkBuilder.h"

#include "testkit/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {

namespace {

// A ".lnk" file naming a local path.
std::vector<std::uint8_t> ShortcutTo(std::string_view target)
{
    // The link is built non-Unicode, with link info that names the local target path.
    shell::test::LinkBuilder link;
    link.unicode = false;
    link.linkInfo = shell::test::LocalLinkInfo(target);
    return link.Build();
}

std::vector<std::string> ModelNames(const zoltCorridorSegment& segment)
{
    std::vector<std::string> names;
    // GetNext returns the current item and moves the position on, so names come in the list's
    // order, which the tests compare exactly.
    for (POSITION position = segment.models.GetHeadPosition(); position;)
        names.push_back(static_cast<const zoltModel*>(segment.models.GetNext(position))->GetName());
    return names;
}

// The pick codes of a model's elements, when they all agree; -1 otherwise.
int PickCodeOf(const zoltModel& model)
{
    // -2 means no element has been counted yet. It is also returned when a model has no elements
    // or every element is skipped. Codes 1, 1 give 1; codes 1, 2 give -1.
    int code = -2;
    const rtzyPropElementList& elements = model.GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;) {
        const auto* element = static_cast<const zoltPropElement*>(elements.GetNext(position));
        if (element->kind == kPropKindWallPicture)
            continue; // a poster keeps a kind of its own
        if (element->kind == zoltMap3D::kItemPickCode || (element->kind >= 15 && element->kind <= 19))
            continue; // so do the 3D maps' rows and arrows
        if (code != -2 && code != element->kind)
            return -1;
        code = element->kind;
    }
    return code;
}

const zoltModel* ModelNamed(const zoltCorridorSegment& segment, const std::string& name)
{
    // Returns the first model with the name; nullptr when there is none.
    for (POSITION position = segment.models.GetHeadPosition(); position;) {
        const auto* model = static_cast<const zoltModel*>(segment.models.GetNext(position));
        if (model->GetName() == name)
            return model;
    }
    return nullptr;
}

} // namespace

class SegmentTest : public BuildingSceneFixture {
protected:
    void SetUp() override
    {
        BuildingSceneFixture::SetUp();
        // If the base setup skipped or failed fatally there is no scene to build on, so the rest
        // of the setup is left undone.
        if (IsSkipped() || HasFatalFailure())
            return;
        UseDrives("D");
        TheDatabaseManager().Init();
        // Open returning 1 is taken as a successful open of the store.
        ASSERT_EQ(TheThumbDatabase().Open(zoltThumbDatabase::kStorePath), 1);
        m_owner = std::make_unique<zoltScene>();
        // The site points at fixture members. The build reads and writes m_signs through it, and
        // progress steps are counted into m_progress.
        m_site.scene = m_owner.get();
        m_site.signs = &m_signs;
        m_site.doors = &m_doors;
        m_site.dividers = &m_dividers;
        m_site.updateProgress = [this] { ++m_progress; };
    }
    void TearDown() override
    {
        // Segments, dividers and doors are deleted before the scene that their elements name as
        // owner.
        m_segments.DeleteAll();
        m_dividers.DeleteAll();
        m_doors.DeleteAll();
        m_owner.reset();
        TheThumbDatabase().Close();
        TheDatabaseManager().Close();
        BuildingSceneFixture::TearDown();
    }

    zoltCorridorSegment* Build(int index, const SegmentRecord& record, float z = 0)
    {
        // Every segment is built at x 0, y 0 and the given z, and is queued so TearDown deletes
        // it.
        zoltCorridorSegment* segment = zoltBuildSegment(m_site, index, record, { 0, 0, z });
        m_segments.AddTail(segment);
        return segment;
    }

    // A file on D:; the drive is read when first looked into, so every file is made first.
    void MakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes = { 'x' })
    {
        // Binary mode writes shortcut bytes unchanged, with no newline translation.
        std::ofstream(Host("D:\\" + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    LONG KeyOf(const std::string& name)
    {
        CFileElement* element = nullptr;
        // FindPath returns 0 when it finds the path; an element left null gives key -1.
        EXPECT_EQ(TheDatabaseManager().GetRoot()->FindPath(CString(("D:\\" + name).c_str()), element), 0);
        return element ? element->GetKey() : -1;
    }

    std::unique_ptr<zoltScene> m_owner;
    zoltSegmentSite m_site;
    bool m_signs = true;
    int m_progress = 0;
    zoltObList m_doors;
    zoltObList m_dividers;
    zoltObList m_segments;
};

TEST_F(SegmentTest, EveryKindIsBuiltOfItsModelsWithTheirPickCodes)
{
    // With signs off, no segment gains the sign models, so each kind's model list stays fixed.
    m_signs = false;
    // The third name in each list is this style's carpet, which is checked against carpetModel
    // below.
    m_site.carpetStyle = 2;
    struct Kind {
        SegmentRecord record;
        std::vector<std::string> models;
        std::vector<int> pickCodes;
    };
    // Each row gives a record, its models in build order, and the pick code each model's elements
    // share.
    const Kind kinds[] = {
        { { kSegmentPlain }, { "000", "010", "020_mw926c", "030" }, { 1, 1, 2, 3 } },
        { { kSegmentStart }, { "g00", "g10", "g20_mw926c", "g30" }, { 1, 1, 2, 3 } },
        { { kSegmentEnd }, { "300", "310", "320_mw926c", "330", "360" }, { 1, 1, 2, 3, 1 } },
        { { kSegmentBatchDoor }, { "202", "212", "221_mw926c", "231", "242" }, { 1, 1, 2, 3, 1 } },
        { { kSegmentBranch, 77 }, { "400", "410", "420_mw926c", "430", "450", "460", "4j2_misc", "4j2_map3" },
            { 1, 1, 2, 3, 1, 1, 12, 26 } },
        { { kSegmentFile, 11, 12, 13, 14 },
            { "104", "114", "122_mw926c", "131", "cdoor_1", "cdoor_2", "cdoor_3", "cdoor_4" },
            { 1, 1, 2, 3, 6, 7, 8, 9 } },
        // An unknown kind is built plain.
        { { 9 }, { "000", "010", "020_mw926c", "030" }, { 1, 1, 2, 3 } },
    };
    for (const Kind& expected : kinds) {
        SCOPED_TRACE(expected.record.kind);
        const int progressBefore = m_progress;
        // Built as index 4 at z 10; every model of the segment must sit at z 10.
        zoltCorridorSegment* segment = Build(4, expected.record, 10);
        EXPECT_EQ(segment->index, 4);
        // Kind 9 is unknown, so the segment comes back as plain.
        EXPECT_EQ(segment->kind, expected.record.kind == 9 ? kSegmentPlain : expected.record.kind);
        ASSERT_EQ(ModelNames(*segment), expected.models);
        std::vector<int> codes;
        int elementCount = 0;
        for (POSITION position = segment->models.GetHeadPosition(); position;) {
            const auto* model = static_cast<const zoltModel*>(segment->models.GetNext(position));
            codes.push_back(PickCodeOf(*model));
            elementCount += model->GetElements().GetCount();
            D3DVECTOR at {};
            // GetPosition is not const, so the const model is cast for the call.
            const_cast<zoltModel*>(model)->GetPosition(&at);
            EXPECT_FLOAT_EQ(at.z, 10.0f);
        }
        EXPECT_EQ(codes, expected.pickCodes);
        // Every element is listed for the user's collisions, with value 2 and its segment.
        EXPECT_EQ(segment->elements.GetCount(), elementCount);
        for (POSITION position = segment->elements.GetHeadPosition(); position;) {
            const auto* element = static_cast<const zoltPropElement*>(segment->elements.GetNext(position));
            EXPECT_EQ(element->value, kSegmentElementValue);
            EXPECT_EQ(element->owner, m_owner.get());
            EXPECT_EQ(element->link, reinterpret_cast<std::intptr_t>(segment));
        }
        // The carpet is always the third model built.
        EXPECT_EQ(segment->carpetModel, ModelNamed(*segment, expected.models[2]));
        // One progress step per model, the divider's models included.
        EXPECT_GE(m_progress - progressBefore, int(expected.models.size()));
    }
}

TEST_F(SegmentTest, BatchAndBranchSegmentsMakeTheirDoorsForTheCorridor)
{
    // The batch door segment sits at z 15, and its door plane at 17.5, 2.5 further on.
    auto* batch = static_cast<zoltBatchDoorSegment*>(Build(3, { kSegmentBatchDoor }, 15));
    ASSERT_EQ(m_doors.GetCount(), 1);
    zoltDoor* batchDoor = batch->door;
    ASSERT_EQ(m_doors.GetHead(), batchDoor);
    EXPECT_EQ(batchDoor->style, 0);
    EXPECT_EQ(batchDoor->id, kDoorIdBatch);
    EXPECT_EQ(batchDoor->owner, m_owner.get());
    EXPECT_EQ(batchDoor->userDatum, reinterpret_cast<std::intptr_t>(batch));
    EXPECT_EQ(batchDoor->leaves.GetCount(), 2);
    EXPECT_FALSE(batchDoor->attached);
    D3DVECTOR at {};
    batchDoor->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 0.25f);
    EXPECT_FLOAT_EQ(at.z, 17.5f);
    // The leaves fill the doorway across the corridor's width.
    EXPECT_NEAR(batchDoor->leavesBox.min.x, 0.25f, 0.01f);
    // The leaves span x 0.25 to 2.25, two units across.
    EXPECT_NEAR(batchDoor->leavesBox.max.x, 2.25f, 0.01f);
    EXPECT_NEAR(batchDoor->plane, 17.5f, 0.01f);

    // A branch at z 25 with folder key 321 makes a divider at x 7.5, z 30, and a door at z 35.
    auto* branch = static_cast<zoltBranchSegment*>(Build(5, { kSegmentBranch, 321 }, 25));
    ASSERT_EQ(m_dividers.GetCount(), 1);
    auto* divider = static_cast<zoltBranchDivider*>(m_dividers.GetHead());
    EXPECT_EQ(branch->divider, divider);
    EXPECT_EQ(divider->branch, branch);
    EXPECT_EQ(divider->key, 321);
    EXPECT_EQ(divider->kind, kSegmentDivider);
    EXPECT_EQ(divider->index, 5);
    // The divider is itself a segment with its own four models.
    EXPECT_EQ(ModelNames(*divider), (std::vector<std::string> { "h00", "h10", "h21_tessary", "h30" }));
    EXPECT_FLOAT_EQ(divider->GetPosition().x, 7.5f);
    EXPECT_FLOAT_EQ(divider->GetPosition().z, 30.0f);
    ASSERT_EQ(m_doors.GetCount(), 2);
    zoltDoor* branchDoor = divider->door;
    EXPECT_EQ(m_doors.GetTail(), branchDoor);
    EXPECT_EQ(branchDoor->style, 1);
    EXPECT_EQ(branchDoor->id, kDoorIdBranch);
    // The branch door carries the folder key as its datum, where the batch door carries its
    // segment's pointer.
    EXPECT_EQ(branchDoor->userDatum, 321);
    // The control panel reads the folder behind a picked branch door through its leaf.
    const auto* leaf = static_cast<zoltProp*>(branchDoor->leaves.GetHead());
    const auto* leafOwner = dynamic_cast<const zoltDoorLeafOwner*>(leaf->owner);
    ASSERT_NE(leafOwner, nullptr);
    EXPECT_EQ(leafOwner->GetFolderKey(), 321);
    // The leaf owner gives -1 for the floor key, and the batch door gives -1 for the folder key.
    EXPECT_EQ(leafOwner->GetFloorKey(), -1);
    EXPECT_EQ(static_cast<const zoltDoorLeafOwner&>(*batchDoor).GetFolderKey(), -1);
    branchDoor->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 7.5f);
    EXPECT_FLOAT_EQ(at.z, 35.0f);
    // The sub-folder's name sign and the branch's posters (on the sub-folder, slots 0 and 1).
    ASSERT_NE(branch->nameSign, nullptr);
    // The sign holds the address of the branch's folderKey, so it reads the key's current value.
    EXPECT_EQ(branch->nameSign->keyRef, &branch->folderKey);
    EXPECT_EQ(branch->folderKey, 321);
    // The branch's 3D maps show the sub-folder.
    ASSERT_NE(branch->mapControl, nullptr);
    EXPECT_EQ(branch->mapControl->CurrentKey(), 321);
    // The portrait poster takes slot 0 and the landscape poster slot 1, both stored by slot.
    for (auto [name, portrait, slot] : { std::tuple { "pstr_p", true, 0 }, std::tuple { "pstr_l", false, 1 } }) {
        zoltPropElement* poster = FindModelElement(branch->models, name);
        ASSERT_NE(poster, nullptr) << name;
        auto* picture = dynamic_cast<zoltWallPicture*>(poster->GetWallPicture());
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->portrait, portrait);
        EXPECT_EQ(picture->elementKey, 321);
        EXPECT_EQ(picture->slot, slot);
        EXPECT_EQ(picture->storeMode, zoltPictureStore::Slot);
    }
}

TEST_F(SegmentTest, AFileSegmentHasADoorAndSignsPerFileAndABlankWallForEachMissingOne)
{
    struct Row {
        SegmentRecord record;
        std::vector<std::string> pieces; // the models after the ceiling
    };
    // Rows with four, three and one files: each -1 key gives a plug in place of a door.
    const Row rows[] = {
        { { kSegmentFile, 21, 22, 23, 24 }, { "cdoor_1", "cdoor_2", "cdoor_3", "cdoor_4" } },
        { { kSegmentFile, 21, 22, 23, -1 }, { "cdoor_1", "cdoor_2", "cdoor_3", "cplug_4" } },
        { { kSegmentFile, 21, -1, -1, -1 }, { "cdoor_1", "cplug_2", "cplug_3", "cplug_4" } },
    };
    // Key 20 is the folder the folder sign must show.
    m_site.folderKey = 20;
    for (const Row& row : rows) {
        // Set again for each row, because every file segment clears it.
        m_signs = true;
        auto* segment = static_cast<zoltFileSegment*>(Build(1, row.record));
        std::vector<std::string> names = ModelNames(*segment);
        // Four corridor models come first, then four door or plug pieces.
        ASSERT_EQ(names.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()), row.pieces);
        EXPECT_FALSE(m_signs); // a file segment ends the signs of its batch
        for (int door = 1; door <= 4; ++door) {
            const std::size_t slot = std::size_t(door - 1);
            // Key takes doors numbered 1 to 4, while the segment's arrays are indexed 0 to 3.
            const int key = row.record.Key(door);
            EXPECT_EQ(segment->keys[slot], key);
            if (key == -1) {
                EXPECT_EQ(segment->nameSigns[slot], nullptr);
                EXPECT_EQ(segment->previewSigns[slot], nullptr);
                // A plug's elements are picked as wall.
                EXPECT_EQ(PickCodeOf(*ModelNamed(*segment, "cplug_" + std::to_string(door))), kPickWall);
                continue;
            }
            // DoorOf maps a key back to its door number, 1 to 4, and gives 0 for -1 or a key it
            // does not hold.
            EXPECT_EQ(segment->DoorOf(key), door);
            ASSERT_NE(segment->nameSigns[slot], nullptr);
            // The name sign points at the key in its slot, not at a copy.
            EXPECT_EQ(segment->nameSigns[slot]->keyRef, &segment->keys[slot]);
            EXPECT_EQ(segment->nameSigns[slot]->textColour, zoltFileSegment::kSignColour);
            // Each name sign has one prop.
            EXPECT_EQ(segment->nameSigns[slot]->props.GetCount(), 1);
            ASSERT_NE(segment->previewSigns[slot], nullptr);
            // The preview sign reads the same key through its pointer.
            EXPECT_EQ(*segment->previewSigns[slot]->keyRef, key);
        }
        ASSERT_NE(segment->folderSign, nullptr);
        EXPECT_EQ(*segment->folderSign->keyRef, 20);
        EXPECT_EQ(segment->DoorOf(-1), 0);
        EXPECT_EQ(segment->DoorOf(99), 0);
    }
}

TEST_F(SegmentTest, OnlyAPlainSegmentBuiltBeforeTheBatchsFirstFileSegmentCarriesTheSigns)
{
    m_site.folderKey = 40;
    // Only the first plain segment is built while m_signs is still set; the file segment clears it
    // before the second plain segment.
    zoltCorridorSegment* before = Build(1, { kSegmentPlain });
    Build(2, { kSegmentFile, 41, -1, -1, -1 });
    zoltCorridorSegment* after = Build(3, { kSegmentPlain });
    // The sign model is added last.
    EXPECT_EQ(ModelNames(*before).back(), "0j0_signs");
    EXPECT_EQ(PickCodeOf(*ModelNamed(*before, "0j0_signs")), kPickSigns);
    zoltPropElement* poster = FindModelElement(before->models, "pstr_l");
    ASSERT_NE(poster, nullptr);
    auto* picture = dynamic_cast<zoltWallPicture*>(poster->GetWallPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->portrait);
    EXPECT_EQ(picture->elementKey, 40);
    EXPECT_EQ(picture->slot, 1); // the segment's index
    // Keyed storage by the folder, where the branch's posters are stored by slot.
    EXPECT_EQ(picture->storeMode, zoltPictureStore::Keyed);
    EXPECT_EQ(ModelNames(*after), (std::vector<std::string> { "000", "010", "021_tessary", "030" }));
    // The plain segment built after the batch's file segment has no poster.
    EXPECT_EQ(FindModelElement(after->models, "pstr_l"), nullptr);
}

TEST_F(SegmentTest, CarpetAndWallChangesTouchOnlyCarpetsAndWalls)
{
    Build(0, { kSegmentStart });
    Build(1, { kSegmentFile, 51, 52, -1, -1 });
    Build(2, { kSegmentPlain });
    // The branch also makes a divider, which is appended after the six segments, so seven carpets
    // are checked in the order the list names them.
    Build(3, { kSegmentBranch, 53 });
    Build(4, { kSegmentBatchDoor });
    Build(5, { kSegmentEnd });
    std::vector<zoltCorridorSegment*> all;
    for (POSITION position = m_segments.GetHeadPosition(); position;)
        all.push_back(static_cast<zoltCorridorSegment*>(m_segments.GetNext(position)));
    all.push_back(static_cast<zoltCorridorSegment*>(m_dividers.GetHead()));
    // The door count is kept to show that carpet changes add no doors.
    const int doors = m_doors.GetCount();

    const std::vector<std::string> carpets { "g20_hv38261", "122_hv38261", "020_hv38261", "420_hv38261", "221_hv38261",
        "320_hv38261", "h20_hv38261" };
    for (std::size_t i = 0; i < all.size(); ++i) {
        zoltCorridorSegment* segment = all[i];
        SCOPED_TRACE(segment->kind);
        std::vector<std::string> names = ModelNames(*segment);
        const std::string oldCarpet = segment->carpetModel->GetName();
        const int elementsBefore = segment->elements.GetCount();
        const int carpetElements = segment->carpetModel->GetElements().GetCount();
        segment->SetCarpet(3);
        std::vector<std::string> after = ModelNames(*segment);
        // Exactly the carpet went, and the new one came at the end.
        std::erase(names, oldCarpet);
        names.push_back(carpets[i]);
        EXPECT_EQ(after, names);
        EXPECT_EQ(segment->carpetModel->GetName(), carpets[i]);
        // The old carpet's elements leave the list and the new carpet's join it: 20 elements, 2
        // old and 3 new, give 21.
        EXPECT_EQ(segment->elements.GetCount(),
            elementsBefore - carpetElements + segment->carpetModel->GetElements().GetCount());
        EXPECT_EQ(PickCodeOf(*segment->carpetModel), kPickCarpet);
        D3DVECTOR at {};
        segment->carpetModel->GetPosition(&at);
        // The new carpet is placed at the segment's own x and z.
        EXPECT_FLOAT_EQ(at.z, segment->GetPosition().z);
        EXPECT_FLOAT_EQ(at.x, segment->GetPosition().x);
    }
    EXPECT_EQ(m_doors.GetCount(), doors);

    rtzyTexture* wall4 = TheResourcer().textures.Find("wall4.bmp", true);
    ASSERT_NE(wall4, nullptr);
    rtzyTexture* door = TheResourcer().textures.Find("wdoor2a.bmp", true);
    for (zoltCorridorSegment* segment : all) {
        // SetWall must give wall4 to wall-picked elements only; any other element keeps a
        // different texture, and file doors keep the door texture.
        segment->SetWall(3);
        int walls = 0;
        for (POSITION position = segment->models.GetHeadPosition(); position;) {
            const rtzyPropElementList& elements = static_cast<zoltModel*>(segment->models.GetNext(position))->GetElements();
            for (POSITION at = elements.GetHeadPosition(); at;) {
                const auto* element = static_cast<const zoltPropElement*>(elements.GetNext(at));
                if (element->kind == kPickWall) {
                    EXPECT_EQ(element->GetTexture(), wall4);
                    ++walls;
                } else {
                    EXPECT_NE(element->GetTexture(), wall4);
                }
                if (element->kind >= kPickFileDoor1 && element->kind <= kPickFileDoor1 + 3) {
                    EXPECT_EQ(element->GetTexture(), door);
                }
            }
        }
        // Every segment here has at least two wall elements.
        EXPECT_GE(walls, 2);
    }
}

TEST_F(SegmentTest, APreviewSignShowingAShortcutsTargetLeavesTheDoorOnTheShortcut)
{
    MakeFile("notes.txt");
    // Both files are made before any lookup, because the drive is read when it is first looked
    // into.
    MakeFile("notes.lnk", ShortcutTo("D:\\notes.txt"));
    const LONG notes = KeyOf("notes.txt");
    const LONG link = KeyOf("notes.lnk");
    ASSERT_NE(link, -1);
    // The shortcut goes in door 2, which is array slot 1.
    auto* segment = static_cast<zoltFileSegment*>(Build(1, { kSegmentFile, notes, link, -1, -1 }));
    ASSERT_NE(segment->previewSigns[1], nullptr);
    // Showing the preview fills previewKeys with the shortcut's target.
    ASSERT_TRUE(segment->previewSigns[1]->Show());
    // The sign shows the target...
    EXPECT_EQ(segment->previewKeys[1], notes);
    // ... while the door, its name sign and the clip camera still mean the shortcut.
    EXPECT_EQ(segment->keys[1], link);
    EXPECT_EQ(segment->DoorOf(link), 2);
    EXPECT_EQ(*segment->nameSigns[1]->keyRef, link);
}

#ifdef ZOLT_ARTWORK_DIR
TEST_F(SegmentTest, ARoomSegmentAndAHalfOpenBatchDoorAsTheUserSeesThem)
{
    ASSERT_TRUE(BuildView());
    zoltAddWorldResources(ZOLT_ARTWORK_DIR);
    // A 32-pixel Arial font serves as the resourcer's large font; it is cleared from the resourcer
    // before it is deleted at the end.
    HFONT font = CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, VARIABLE_PITCH, "Arial");
    TheResourcer().largeFont = font;
    for (const char* name : { "Letter to Anna.txt", "Holiday.bmp", "Budget 1999.xls" })
        MakeFile(name);
    // The corridor's folder is the root of floor 1, drive D:.
    m_site.folderKey = TheDatabaseManager().GetDriveKey(1);
    // Segments sit 5 apart from z -5 to 15, so their slices join end to end.
    Build(0, { kSegmentStart }, -5);
    auto* rooms = static_cast<zoltFileSegment*>(
        Build(1, { kSegmentFile, KeyOf("Letter to Anna.txt"), KeyOf("Holiday.bmp"), KeyOf("Budget 1999.xls"), -1 }, 0));
    auto* batch = static_cast<zoltBatchDoorSegment*>(Build(2, { kSegmentBatchDoor }, 5));
    Build(3, { kSegmentPlain }, 10);
    Build(4, { kSegmentEnd }, 15);
    for (POSITION position = m_segments.GetHeadPosition(); position;)
        ASSERT_TRUE(m_owner->AddChild(static_cast<zoltCorridorSegment*>(m_segments.GetNext(position))));
    for (zoltNameSign* sign : rooms->nameSigns) {
        if (sign) {
            EXPECT_TRUE(sign->Show());
        }
    }
    for (zoltPreviewSign* sign : rooms->previewSigns)
        if (sign)
            sign->Show();
    EXPECT_TRUE(rooms->folderSign->Show());
    ASSERT_TRUE(m_world->AddChild(m_owner.get()));
    batch->door->Attach();
    // RequestOpen gives 1 here, and eight ticks leave the door part of the way open.
    ASSERT_EQ(batch->door->RequestOpen(true), 1);
    for (int i = 0; i < 8; ++i)
        batch->door->Tick();

    auto ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFFA0A0A0);
    auto sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF606060);
    ASSERT_TRUE(ambient && sun);
    rtzyFrame sunFrame;
    ASSERT_TRUE(m_world->AddChild(&sunFrame));
    ASSERT_TRUE(sunFrame.SetOrientation(0.3f, -0.8f, 1, 0, 1, 0));
    ASSERT_TRUE(m_world->AddLight(ambient.get()));
    ASSERT_TRUE(sunFrame.AddLight(sun.get()));
    // The background is black, so any background pixel reads as 0.
    m_world->GetFrame()->SetSceneBackground(0xFF000000);
    // x 1.25 is the middle of the 0.25 to 2.25 span that the batch door's leaves fill.
    ASSERT_TRUE(m_camera->SetPosition(1.25f, 1.5f, -3.0f));
    ASSERT_TRUE(m_camera->SetOrientation(0.0f, -0.05f, 1, 0, 1, 0));
    ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    ASSERT_TRUE(m_viewport->Render(m_world.get()));
    ASSERT_TRUE(m_rmDevice->Update());
    testkit::TempFolder pictures("zoltsegment");
    // When ZOLT_PICTURES is set, the picture is written there and kept; otherwise it goes to a
    // temporary folder.
    const char* keep = std::getenv("ZOLT_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    EXPECT_TRUE(SavePng(folder / "zolt_segments.png"));
    // The slices join into one corridor: hardly any background shows.
    int background = 0;
    // Every fourth pixel in each direction is sampled. At 320 by 240, that is 80 × 60 = 4800
    // samples, so fewer than 480 may be black.
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4)
            background += ColorAt(x, y) == 0 ? 1 : 0;
    EXPECT_LT(background, (kWidth / 4) * (kHeight / 4) / 10);

    // Everything is removed in reverse order: frames from the world, segments from the scene, the
    // door detached, then the font released.
    m_world->DeleteChild(&sunFrame);
    m_world->DeleteChild(m_owner.get());
    for (POSITION position = m_segments.GetHeadPosition(); position;)
        m_owner->DeleteChild(static_cast<zoltCorridorSegment*>(m_segments.GetNext(position)));
    batch->door->Detach();
    TheResourcer().largeFont = nullptr;
    DeleteObject(font);
}
#endif

} // namespace zolt::test
