// Wall pictures in each way of keeping their number, and their texture names.

#include "fslib/PlatformTypes.h"

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/WallPicture.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyTexture.h"

#include "platform/win32/Time.h"

#include <cstdlib>
#include <fstream>

namespace {

using zolt::test::SceneKitFixture;

class WallPictures : public SceneKitFixture {
protected:
    // Builds a store on drive D with landscapes 1 to 12 and portraits 1 to 18 except 5, a square
    // wall model textured plain.bmp, and an empty D:\Letters folder whose key the slot and keyed
    // tests store pictures under.
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        UseDrives("D");
        std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> art;
        for (int i = 1; i <= 12; ++i)
            art["pic_l" + std::to_string(i) + ".bmp"] = { 0x100000u * std::uint32_t(i), 0 };
        // Portrait 5 is missing from the store.
        for (int i = 1; i <= 18; ++i) {
            if (i != 5)
                art["pic_p" + std::to_string(i) + ".bmp"] = { 0x1000u * std::uint32_t(i), 0 };
        }
        art["plain.bmp"] = { 0xffffff, 0xffffff };
        WriteArtwork(art);
        WriteModel("wall.model", SquareModel("wall", "pstr_l", "plain.bmp"));
        std::ofstream(Host("D:\\Letters")) << "";
        std::filesystem::remove(Host("D:\\Letters"));
        std::filesystem::create_directories(Host("D:\\Letters"));
        // The database is opened after the folder exists so FindPath can find it and give its key.
        TheDatabaseManager().Init();
        CFileElement* folder = nullptr;
        ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("D:\\Letters", folder), 0);
        m_folderKey = folder->GetKey();
        m_folder = folder;
    }

    void TearDown() override
    {
        // Closes the database and clears the time source before the base fixture's own teardown.
        TheDatabaseManager().Close();
        ::SetTimeSource(nullptr);
        SceneKitFixture::TearDown();
    }

    static std::string TextureOf(const zoltProp& prop)
    {
        return prop.GetTexture() ? prop.GetTexture()->GetName() : std::string {};
    }

    // The number rand() gives next after seeding.
    static int NextRandom(unsigned seed, int modulo)
    {
        std::srand(seed);
        const int value = std::rand() % modulo;
        // Seeding again means the next rand() call, made by the code under test, repeats the value
        // just returned.
        std::srand(seed);
        return value;
    }

    LONG m_folderKey = -1;
    CFileElement* m_folder = nullptr;
};

TEST_F(WallPictures, TextureNamesCountFromOne)
{
    // Picture numbers start at 0 while file names start at 1: landscape 11 is pic_l12.bmp,
    // portrait 17 is pic_p18.bmp.
    EXPECT_EQ(zoltWallPicture::TextureName(false, 0), "pic_l1.bmp");
    EXPECT_EQ(zoltWallPicture::TextureName(false, 11), "pic_l12.bmp");
    EXPECT_EQ(zoltWallPicture::TextureName(true, 17), "pic_p18.bmp");
}

TEST_F(WallPictures, PlaceIntKeepsItsNumberOrDrawsOne)
{
    // A number kept by the place is shown.
    int kept = 11;
    auto* prop = new zoltProp;
    std::unique_ptr<zoltProp> owner(prop);
    // The picture hangs itself on the prop, marks the prop as a wall picture and makes it
    // non-collidable, then shows the texture for the kept number.
    auto* picture = new zoltWallPicture(prop, false, &kept);
    EXPECT_EQ(prop->GetWallPicture(), picture);
    EXPECT_EQ(prop->kind, kPropKindWallPicture);
    EXPECT_EQ(prop->collidable, 0);
    EXPECT_EQ(TextureOf(*prop), "pic_l12.bmp");
    EXPECT_EQ(kept, 11);

    // None yet (-1): one drawn at random, shown and kept.
    int none = -1;
    const int drawn = NextRandom(7, zoltWallPicture::kPortraitCount);
    zoltProp portrait;
    new zoltWallPicture(&portrait, true, &none);
    EXPECT_EQ(none, drawn);
    EXPECT_EQ(TextureOf(portrait), zoltWallPicture::TextureName(true, drawn));

    // A picture whose texture is missing still keeps its number; the prop keeps what it had.
    int missing = 4;
    zoltProp bare;
    new zoltWallPicture(&bare, true, &missing);
    EXPECT_EQ(missing, 4);
    EXPECT_EQ(bare.GetTexture(), nullptr);
    // The picker's choice replaces the number.
    static_cast<zoltWallPicture*>(bare.GetWallPicture())->SetPicture(16);
    EXPECT_EQ(missing, 16);
    EXPECT_EQ(TextureOf(bare), "pic_p17.bmp");
}

TEST_F(WallPictures, FileElementSlotsAndKeysAreRememberedAcrossVisits)
{
    struct Row {
        zoltPictureStore mode;
        int slot;
    };
    const Row rows[] = { { zoltPictureStore::Slot, 0 }, { zoltPictureStore::Slot, 2 }, { zoltPictureStore::Keyed, 7 } };
    // Slot mode keeps the number in one of the folder configuration's fixed integers, Keyed mode
    // under the given key in its lookup; each row draws with a fresh seed.
    unsigned seed = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        const int drawn = NextRandom(++seed, zoltWallPicture::kLandscapeCount);
        {
            zoltProp first;
            // No number is stored yet for this slot or key, so the picture draws one with rand()
            // and writes it into the folder's configuration.
            new zoltWallPicture(&first, false, m_folderKey, row.slot, row.mode);
            EXPECT_EQ(TextureOf(first), zoltWallPicture::TextureName(false, drawn));
        }
        const CFileElementConfig& config = m_folder->GetConfig();
        if (row.mode == zoltPictureStore::Slot) {
            // Slots 0 to 2 are the configuration's third to fifth integers.
            const int stored[] = { config.GetSlot3(), config.GetSlot4(), config.GetSlot5() };
            EXPECT_EQ(stored[row.slot], drawn);
        } else {
            DWORD stored = 0;
            ASSERT_TRUE(config.Lookup(DWORD(row.slot), stored));
            EXPECT_EQ(int(stored), drawn);
        }
        // The next visit shows the same picture whatever the generator says.
        std::srand(seed + 100);
        zoltProp again;
        new zoltWallPicture(&again, false, m_folderKey, row.slot, row.mode);
        EXPECT_EQ(TextureOf(again), zoltWallPicture::TextureName(false, drawn));
    }
}

TEST_F(WallPictures, OnAMeshElement)
{
    // A place's copy of the master model, whose elements are the place's.
    auto master = std::make_unique<zoltModel>();
    ASSERT_TRUE(master->CreateMesh());
    ASSERT_TRUE(master->Load("wall.model"));
    // The master goes to the resourcer and AddModel builds the place's copy from it; release()
    // hands the resourcer the object.
    TheResourcer().models.AddTail(master.release());
    zoltScene scene;
    zoltObList models;
    zoltModel* model = scene.AddModel(models, "wall", 26, -1, 0, 0, 0, false, false);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetElements().GetCount(), 1);
    auto* element = dynamic_cast<zoltPropElement*>(model->GetElements().GetHead());
    ASSERT_NE(element, nullptr);
    int kept = 3;
    // The same constructor works on a mesh element: kept number 3 shows pic_l4.bmp and the element
    // stops being collidable.
    auto* picture = new zoltWallPicture(element, false, &kept);
    EXPECT_EQ(element->GetWallPicture(), picture);
    EXPECT_EQ(element->kind, kPropKindWallPicture);
    EXPECT_FALSE(element->collidable);
    ASSERT_NE(element->GetTexture(), nullptr);
    EXPECT_EQ(element->GetTexture()->GetName(), "pic_l4.bmp");
    // DeleteAll frees the copies the scene added to models.
    models.DeleteAll();
}

} // namespace
