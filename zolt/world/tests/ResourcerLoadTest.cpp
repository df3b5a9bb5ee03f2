// The resourcer's start-up load over small stores and model files made here: every step of the
// splash, the log's lines, and each missing piece refused or dropped as the load says.

#include "fslib/PlatformTypes.h"

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/LoadProgress.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/ResourceNames.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "rtzy/ZyStoreBuilder.h"

#include "testkit/Bitmap.h"
#include "testkit/Png.h"

#include "platform/ui/Resources.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <set>
#include <string>
#include <vector>

namespace {

using zolt::test::SceneKitFixture;

class CountingProgress : public zoltLoadProgress {
public:
    void SetStatusText(const char* text) override { statuses.emplace_back(text); }
    void Increment() override { ++steps; }

    std::vector<std::string> statuses;
    int steps = 0;
};

std::string BaseName(std::string_view name)
{
    return std::string(name.substr(0, name.find('.')));
}

class ResourcerLoad : public SceneKitFixture {
protected:
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        // BuildView has to succeed first, because it creates the m_directDraw and m_back objects
        // that are handed to the resourcer next.
        ASSERT_TRUE(BuildView());
        zoltResourcer& resources = TheResourcer();
        resources.directDraw = m_directDraw.get();
        resources.backSurface = m_back.get();
        // From here on, Load reports its status texts and step increments to m_progress, which the
        // tests compare with kLoadSteps and the expected splash lines.
        resources.SetProgress(&m_progress);
    }

    void TearDown() override
    {
        zoltResourcer& resources = TheResourcer();
        // Close empties every list while the draw objects are still set. The pointers are cleared
        // afterwards because the surfaces they point to go with this fixture.
        resources.Close();
        resources.SetProgress(nullptr);
        resources.directDraw = nullptr;
        resources.backSurface = nullptr;
        ui::ClearResources();
        SceneKitFixture::TearDown();
    }

    // A store of the pictures (name: frames), each 8 wide and 8 high per frame; `skip` leaves
    // one out.
    void WriteStore(const char* store, const std::vector<std::pair<std::string, int>>& pictures,
        const std::string& skip = {})
    {
        // Each store's source folder is rebuilt from empty, so no picture from an earlier row of
        // the table test gets into this build.
        const std::filesystem::path folder = m_temp / ("src_" + std::string(store));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& [name, frames] : pictures) {
            if (name == skip)
                continue;
            // The frames are stacked downward. For example, a sheet of 18 frames is 8 wide and 144
            // high, so its buffer holds 8*144*4 = 4608 bytes, all 0x80.
            const int height = 8 * frames;
            std::vector<std::uint8_t> rgba(std::size_t(8 * height * 4), 0x80);
            // The picture is written under the base name with ".png", so "Buttons.bmp" becomes
            // "Buttons.png" in the source folder.
            ASSERT_TRUE(testkit::WritePng(folder / (BaseName(name) + ".png"), rgba, 8, height));
        }
        // The store is built into the program's folder under the store's own name. A failed ASSERT
        // here returns only from this helper, not from the test.
        const ZyStoreBuildResult built = BuildZyStore(folder.string(), (ProgramFolder() / store).string());
        ASSERT_TRUE(built.ok) << built.error;
    }

    // Every store and model file the load reads, less the ones named.
    void WriteEverything(const std::set<std::string>& skip = {})
    {
        // The "Artwork" store takes the DIBs and fixed textures at one frame each, the sprite
        // sheets at their frame counts, and the table texture.
        std::vector<std::pair<std::string, int>> artwork;
        for (const char* name : zolt::ArtworkDibNames())
            artwork.emplace_back(name, 1);
        for (const auto& sheet : zolt::ArtworkSprites())
            artwork.emplace_back(sheet.name, sheet.frames);
        for (const char* name : zolt::ArtworkTextures())
            artwork.emplace_back(name, 1);
        artwork.emplace_back(zolt::kTableTexture, 1);
        // At most one name is skipped per store. If several skipped names belong to the same
        // store, the last one in list order wins.
        std::string skipped;
        for (const auto& [name, frames] : artwork) {
            if (skip.count(name))
                skipped = name;
        }
        // Naming the store itself writes no store at all, so Load finds it missing.
        if (!skip.count("Artwork"))
            WriteStore("Artwork", artwork, skipped);

        std::vector<std::pair<std::string, int>> artwork1;
        for (const char* name : zolt::Artwork1Textures())
            artwork1.emplace_back(name, 1);
        for (const auto& sheet : zolt::Artwork1Sprites())
            artwork1.emplace_back(sheet.name, sheet.frames);
        // Cleared so that a name skipped from "Artwork" is not looked for again in "Artwork1".
        skipped.clear();
        for (const auto& [name, frames] : artwork1) {
            if (skip.count(name))
                skipped = name;
        }
        if (!skip.count("Artwork1"))
            WriteStore("Artwork1", artwork1, skipped);

        // Each model file is a square model named after its base name, with one part textured
        // "el_door1.bmp". A skipped file is simply not written.
        for (const char* file : zolt::ModelFiles()) {
            if (skip.count(file))
                continue;
            const std::string base = BaseName(file);
            WriteModel(file, SquareModel(base, base + "_part", "el_door1.bmp"));
        }
        // The program's no-preview bitmap resource.
        ui::AddBitmap(zolt::kNoPreviewBitmap, testkit::Bmp24File(16, 16, [](int, int) { return 0x909090u; }));
    }

    CountingProgress m_progress;
};

TEST_F(ResourcerLoad, EverythingLoadsInItsSteps)
{
    WriteEverything();
    zoltResourcer& resources = TheResourcer();
    ASSERT_TRUE(resources.Load());

    EXPECT_EQ(m_progress.steps, zoltResourcer::kLoadSteps);
    EXPECT_EQ(m_progress.statuses,
        (std::vector<std::string> { "Loading memory resident DIBs...", "Loading Sprites...", "Loading Models..." }));
    // The 16 DIBs from the store plus the no-preview bitmap resource make 17, matching the log's
    // "There are 16 DIBs to load".
    EXPECT_EQ(resources.dibs.GetCount(), 1 + 16);
    zoltDIB* noPreview = resources.dibs.Find("IDB_MISC_NO_PREVIEW");
    ASSERT_NE(noPreview, nullptr);
    EXPECT_EQ(noPreview->GetWidth(), 16);
    EXPECT_NE(resources.dibs.Find("Foyvid_3.bmp"), nullptr);
    // The sprites of both stores together. Buttons' 144-pixel sheet splits into 18 frames of 8.
    EXPECT_EQ(resources.sprites.GetCount(), 96);
    rtzySprite* buttons = resources.sprites.Find("Buttons.bmp");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetFrameCount(), 18);
    EXPECT_EQ(buttons->GetFrameHeight(), 8);
    EXPECT_NE(resources.sprites.Find("Pilot1.bmp"), nullptr);
    EXPECT_EQ(resources.textures.GetCount(), 13);
    EXPECT_NE(resources.textures.Find("prevpack_quib.bmp", false), nullptr);
    EXPECT_NE(resources.textures.Find("nopreview1.bmp", false), nullptr);
    EXPECT_EQ(resources.groups.GetCount(), 19);
    EXPECT_NE(resources.groups.Find("lift_br0_door"), nullptr);
    EXPECT_EQ(resources.models.GetCount(), 149);
    EXPECT_NE(FindModel(resources.models, "el_caps"), nullptr);

    const std::string log = LogText();
    // Each line is looked for anywhere in the log, with its "\r\n" line ends. Their order is not
    // checked.
    for (const char* line : { "\r\n\r\n---> There are 16 DIBs to load.\r\n\r\n", "\r\n\r\n---> Loading memory-resident sprites.",
             "\r\nStarting to load sprites at: ", "\r\nEnd load sprites at: ",
             "\r\n\r\n---> There are 1 textures to load. (excluding textures only referenced in models).\r\n\r\n",
             "\r\nStarted loading models at: ", "\r\n\r\n---> There are 19 models to load.\r\n\r\n",
             "\r\nEnded loading models at: ", "\r\n-------------- loading propsets ------------------------\r\n",
             "\r\n-------------- loading propsets end ---------------------\r\n" })
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // After Close every list is empty. The log positions below show Props, DIBs, Sprites and
    // Textures deleted in that order after the closing line.
    resources.Close();
    EXPECT_TRUE(resources.models.IsEmpty());
    EXPECT_TRUE(resources.groups.IsEmpty());
    EXPECT_TRUE(resources.dibs.IsEmpty());
    EXPECT_TRUE(resources.sprites.IsEmpty());
    EXPECT_TRUE(resources.textures.IsEmpty());
    const std::string closed = LogText();
    const auto at = [&](const char* text) { return closed.find(text); };
    EXPECT_LT(at("\r\n--->>>Closing Resourcer."), at("\r\n--->>>Deleting Props."));
    EXPECT_LT(at("\r\n--->>>Deleting Props."), at("\r\n--->>>Deleting DIBs."));
    EXPECT_LT(at("\r\n--->>>Deleting DIBs."), at("\r\n--->>>Deleting Sprites."));
    EXPECT_LT(at("\r\n--->>>Deleting Sprites."), at("\r\n--->>>Deleting Textures."));
}

TEST_F(ResourcerLoad, MissingPiecesAreRefusedOrDropped)
{
    struct Row {
        const char* missing;
        bool loads;
        int steps; // splash steps taken before the load ended
        int sprites;
        int models;
    };
    // Each row names one skipped piece, whether Load succeeds, and the step, sprite and model
    // counts it reaches.
    const Row rows[] = {
        { "Artwork", false, 0, 0, 0 },
        // The first store is loaded whole before the second is found missing.
        { "Artwork1", false, 205, 78, 149 },
        // A sprite sheet missing from the store ends the load at that sheet.
        { "Hov_0.bmp", false, 17 + 1 + 1, 9, 0 },
        { "Wrk_3.bmp", false, 205 + 1, 78 + 14, 149 },
        // A model, a DIB or a fixed texture that does not load is dropped and the load goes on.
        { "g30.model", true, 207, 96, 148 },
        { "Foyvid_2.bmp", true, 207, 96, 149 },
        { "cdoor1a.bmp", true, 207, 96, 149 },
    };
    for (const Row& row : rows) {
        // Failures inside the loop are labelled with the missing piece.
        SCOPED_TRACE(row.missing);
        // The program's folder is the current folder: only its files go.
        for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder()))
            std::filesystem::remove_all(entry.path());
        WriteEverything({ row.missing });
        // Clears both the step count and the status texts from the previous row.
        m_progress = {};
        zoltResourcer& resources = TheResourcer();
        EXPECT_EQ(resources.Load(), row.loads);
        EXPECT_EQ(m_progress.steps, row.steps);
        EXPECT_EQ(resources.sprites.GetCount(), row.sprites);
        EXPECT_EQ(resources.models.GetCount(), row.models);
        // A DIB that does not load is taken out of the list entirely, unlike the texture below.
        if (std::string(row.missing) == "Foyvid_2.bmp") {
            EXPECT_EQ(resources.dibs.Find("Foyvid_2.bmp"), nullptr);
        }
        if (std::string(row.missing) == "cdoor1a.bmp") {
            // Kept by name, empty.
            rtzyTexture* texture = resources.textures.Find("cdoor1a.bmp", false);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->GetTexture(), nullptr);
        }
        // Whatever loaded goes with Close.
        resources.Close();
        // A refused load leaves nothing behind either, once Close has run.
        EXPECT_TRUE(resources.sprites.IsEmpty());
        EXPECT_TRUE(resources.models.IsEmpty());
        EXPECT_TRUE(resources.textures.IsEmpty());
    }
}

TEST_F(ResourcerLoad, GeneratedArtworkLoadsWhole)
{
#ifndef ZOLT_ARTWORK_DIR
    // Without the generator's folder there is no full artwork, so the test reports itself skipped.
    GTEST_SKIP() << "built without the artwork generator";
#else
    const std::string art = ZOLT_ARTWORK_DIR;
    ASSERT_TRUE(std::filesystem::exists(art + "/Artwork.zybf")) << art;
    // The generated program folder as drive E:, and the current folder.
    win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
        win32::DriveInfo { 'E', art, DRIVE_FIXED, "ART", 0x5678 } });
    // Relative file names used by the load now resolve inside the generated folder.
    ASSERT_TRUE(::SetCurrentDirectory("E:\\"));
    zoltAddWorldResources(art);

    zoltResourcer& resources = TheResourcer();
    ASSERT_TRUE(resources.Load());
    EXPECT_EQ(m_progress.steps, zoltResourcer::kLoadSteps);
    // 16 DIBs from the store plus the no-preview bitmap.
    EXPECT_EQ(resources.dibs.GetCount(), 17);
    EXPECT_EQ(resources.sprites.GetCount(), 96);
    EXPECT_EQ(resources.groups.GetCount(), 19);
    EXPECT_EQ(resources.models.GetCount(), 149);
    // Every fixed texture has its picture, and every sheet divides into its frames.
    for (const char* name : zolt::ArtworkTextures()) {
        rtzyTexture* texture = resources.textures.Find(name, false);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_NE(texture->GetTexture(), nullptr) << name;
    }
    // GetNext returns the current sprite and advances the position, which becomes null after the
    // last one.
    for (POSITION position = resources.sprites.GetHeadPosition(); position;) {
        auto* sprite = static_cast<rtzySprite*>(resources.sprites.GetNext(position));
        EXPECT_GT(sprite->GetFrameHeight(), 1) << sprite->GetName();
        // The sheet's height divides evenly by its frame count, so all frames are the same height,
        // and each frame is taller than 1 pixel.
        EXPECT_EQ(sprite->GetSurface()->GetHeight() % sprite->GetFrameCount(), 0) << sprite->GetName();
    }
    const std::string log = LogText();
    // A load with nothing missing writes none of the failure phrases to the log.
    EXPECT_EQ(log.find("failed."), std::string::npos);
    EXPECT_EQ(log.find("couldn't"), std::string::npos);
    EXPECT_EQ(log.find("error --"), std::string::npos);
#endif
}

} // namespace
