// The 3D maps' parts: which names are map items (and their numbers) and which are scroll arrows,
// on the generated carriers and on props; the arrows' step messages and their three-tick light.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/Map3D.h"
#include "zolt/building/ScrollControl3D.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Scene.h"

#include "rtzy/rtzyTexture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using zolt::test::PlacesFixture;

// Checks name matching: the name is lower-cased but the prefix is not, an item needs the two
// characters after the prefix to start with a digit, and a name can be both an item and an arrow.
TEST(MapPartNames, ItemNumbersAndArrowsByName)
{
    struct Case {
        const char* name;
        const char* prefix;
        int item; // -1: no map item
        int arrowData; // 0: no arrow
    };
    const Case cases[] = {
        { "drv_03", "drv_", 3, 0 },
        { "drv_00", "drv_", 0, 0 },
        { "fold_13", "fold_", 13, 0 },
        { "DRV_07", "drv_", 7, 0 }, // the name is lower-cased
        { "drv_07", "DRV_", -1, 0 }, // the prefix is not
        { "file_c4r", "file_", 4, CMDDATA_SCROLL_RIGHT }, // a name that is both (items are matched first)
        { "file_c00", "file_", 0, 0 },
        { "drv_u", "drv_", -1, CMDDATA_SCROLL_UP },
        { "DRV_D", "drv_", -1, CMDDATA_SCROLL_DOWN },
        { "fold_l", "fold_", -1, CMDDATA_SCROLL_LEFT },
        { "fold_r", "fold_", -1, CMDDATA_SCROLL_RIGHT },
        { "1fi_t", "1fi_", -1, CMDDATA_SCROLL_CENTRE },
        { "drv_x", "drv_", -1, 0 },
        { "drv_3", "drv_", -1, 0 }, // the last two characters must start with a digit
        { "fold_03", "drv_", -1, 0 },
        { "map_board", "drv_", -1, 0 },
        { "drv_", "drv_", -1, 0 },
        { "dr", "drv_", -1, 0 },
        { "", "drv_", -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.prefix);
        EXPECT_EQ(zoltMapItemNumber(c.name, c.prefix), c.item);
        const auto arrow = zoltArrowOf(c.name, c.prefix);
        // A name that is not an arrow counts as arrow data 0.
        EXPECT_EQ(arrow ? arrow->data : 0, c.arrowData);
    }
    // The centre arrow ("t") has pick code 19 and is flagged as the centre; "u" uses 15 and "r"
    // uses 18.
    const auto centre = zoltArrowOf("drv_t", "drv_");
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->pickCode, 19);
    EXPECT_TRUE(centre->centre);
    EXPECT_EQ(zoltArrowOf("drv_u", "drv_")->pickCode, 15);
    EXPECT_EQ(zoltArrowOf("drv_r", "drv_")->pickCode, 18);
}

// A map whose view is a plain colour: enough to see the matching, the texture and the arrows.
class PlainMap3D : public zoltMap3D {
public:
    // Only matches the model's or the props' parts; nothing is drawn until Show is called.
    bool Create(zoltControl3D* owner, zoltModel* model, const CObList* props, std::string_view prefix)
    {
        MatchParts(owner, model, props, prefix);
        return true;
    }
    // The two vectors record, in order, each Scroll step and each picked item number, so tests can
    // see how often the map reacted.
    std::vector<int> steps;
    std::vector<int> picked;

protected:
    // The texture is 128 by 256, the same rectangle that DrawView fills.
    int TextureWidth() const override { return 128; }
    int TextureHeight() const override { return 256; }
    // Fills the whole view with one colour and frees the brush straight away, so each draw leaves
    // no GDI object behind.
    void DrawView(HDC dc) override
    {
        const RECT all { 0, 0, 128, 256 };
        HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    bool Scroll(int data) override
    {
        steps.push_back(data);
        return true;
    }
    // Every item pick is accepted and recorded; double clicks on items are refused.
    bool PickItem(int number, const std::string&) override
    {
        picked.push_back(number);
        return true;
    }
    bool PickItemDblClk(int, const std::string&) override { return false; }
};

// Stands in for a map's owner: it records each message and data pair and always reports that the
// message was handled.
class RecordingControl : public zoltControl3D {
public:
    int MessagePump(int message, int data, MsgObject) override
    {
        messages.push_back({ message, data });
        return 1;
    }
    std::vector<std::pair<int, int>> messages;
};

class MapParts : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
    }
    void TearDown() override
    {
        // The models and props are deleted before the base tear-down, after the maps that point at
        // them have gone out of scope.
        m_models.DeleteAll();
        m_props.DeleteAll();
        PlacesFixture::TearDown();
    }
    zoltModel* Carrier(const char* name)
    {
        // Adds the named generated model with value word 2; that 2 is the value the branch test
        // expects to survive matching.
        return m_scene.AddModel(m_models, name, kPropKindDefault, 2, 0, 0, 0, false, false);
    }
    zoltProp* AddProp(const char* name, int kind = kPropKindDefault)
    {
        // The prop is owned by m_props and freed by DeleteAll in TearDown.
        auto* prop = new zoltProp;
        prop->SetName(name);
        prop->kind = kind;
        m_props.AddTail(prop);
        return prop;
    }
    static zoltPropElement* Part(zoltModel* model, const char* name)
    {
        return static_cast<zoltPropElement*>(model->GetElements().Find(name));
    }
    static std::string TextureOf(const rtzyPropElement* element)
    {
        return element && element->GetTexture() ? element->GetTexture()->GetName() : std::string();
    }

    zoltScene m_scene;
    zoltObList m_models;
    zoltObList m_props;
};

TEST_F(MapParts, TheBranchCarrierGivesEachMapItsRowsAndArrows)
{
    // On this carrier the drive and folder maps each get five arrows, and the corridor map, which
    // has no left or right arrows, gets three.
    zoltModel* carrier = Carrier("4j2_map3");
    ASSERT_NE(carrier, nullptr);
    struct Expect {
        const char* prefix;
        int items;
        int arrows;
    };
    PlainMap3D drive, folder, corridor;
    drive.Create(nullptr, carrier, nullptr, "drv_");
    folder.Create(nullptr, carrier, nullptr, "fold_");
    corridor.Create(nullptr, carrier, nullptr, "file_");
    EXPECT_EQ(drive.MatchedElements().size(), 9u);
    EXPECT_EQ(folder.MatchedElements().size(), 14u);
    EXPECT_EQ(corridor.MatchedElements().size(), 12u);
    EXPECT_EQ(drive.Arrows().ArrowCount(), 5);
    EXPECT_EQ(folder.Arrows().ArrowCount(), 5);
    EXPECT_EQ(corridor.Arrows().ArrowCount(), 3); // no left or right arrows

    zoltPropElement* row = Part(carrier, "fold_13");
    EXPECT_EQ(row->kind, zoltMap3D::kItemPickCode);
    // Matching changes the row's pick kind but leaves its value word at the 2 it was created with.
    EXPECT_EQ(row->value, 2); // the place's value word stays
    EXPECT_EQ(folder.ItemOf(row), 13);
    EXPECT_EQ(drive.ItemOf(row), -1); // another map's item
    // The right-hand cell of row 0 is an item, not a right arrow.
    zoltPropElement* cell = Part(carrier, "file_c0r");
    EXPECT_EQ(corridor.ItemOf(cell), 0);
    EXPECT_EQ(cell->kind, zoltMap3D::kItemPickCode);
    zoltPropElement* up = Part(carrier, "drv_u");
    EXPECT_EQ(up->kind, 15);
    EXPECT_EQ(TextureOf(up), zoltScrollControl3D::kArrowOff);
    EXPECT_EQ(TextureOf(Part(carrier, "drv_t")), zoltScrollControl3D::kCentreOff);
    // The board is neither.
    EXPECT_EQ(Part(carrier, "map_board")->kind, kPropKindDefault);
}

TEST_F(MapParts, PropsAreMatchedByNameAndOnlyDefaultPickCodesBecomeArrows)
{
    zoltProp* item = AddProp("Drv_02");
    zoltProp* arrow = AddProp("drv_d");
    // A prop that already has a non-default pick code is left as it is, even when its name spells
    // an arrow.
    zoltProp* notAnArrow = AddProp("drv_u", 10); // a sign's pick code
    zoltProp* otherLetter = AddProp("drv_q");
    zoltProp* otherMap = AddProp("fold_02");
    PlainMap3D map;
    // No model is given, so only the props are searched; "drv_q" is no arrow letter, and "fold_02"
    // belongs to another prefix.
    map.Create(nullptr, nullptr, &m_props, "drv_");
    EXPECT_EQ(map.ItemOf(item), 2);
    EXPECT_EQ(item->pickCode, zoltMap3D::kItemKind);
    EXPECT_EQ(item->kind, zoltMap3D::kItemPickCode);
    EXPECT_EQ(item->owner, &map);
    EXPECT_EQ(arrow->kind, 16);
    EXPECT_EQ(arrow->pickCode, zoltScrollControl3D::kArrowKind);
    EXPECT_EQ(arrow->owner, &map.Arrows());
    EXPECT_EQ(notAnArrow->kind, 10);
    EXPECT_EQ(notAnArrow->owner, nullptr);
    EXPECT_EQ(otherLetter->kind, kPropKindDefault);
    EXPECT_EQ(map.ItemOf(otherMap), -1);
    EXPECT_EQ(map.Arrows().ArrowCount(), 1);
    EXPECT_TRUE(map.OnPick(item, 0));
    EXPECT_EQ(map.picked, std::vector<int> { 2 });
    EXPECT_FALSE(map.OnPick(otherLetter, 0));
}

TEST_F(MapParts, AnArrowPickedTwiceWithinItsLitTicksScrollsOnce)
{
    zoltModel* carrier = Carrier("9j3_map3");
    ASSERT_NE(carrier, nullptr);
    PlainMap3D map;
    map.Create(nullptr, carrier, nullptr, "drv_");
    zoltPropElement* down = Part(carrier, "drv_d");
    // A double click: the pick of its first click, then another within three ticks.
    EXPECT_TRUE(map.OnPick(down, 0));
    EXPECT_FALSE(map.OnPickDblClk(down));
    map.Tick();
    EXPECT_FALSE(map.OnPick(down, 0));
    EXPECT_EQ(map.steps, std::vector<int> { CMDDATA_SCROLL_DOWN });
    EXPECT_EQ(TextureOf(down), zoltScrollControl3D::kArrowOn);
    map.Tick();
    // The lit countdown drops by one each tick, and at 0 the arrow's off texture comes back, after
    // which a pick scrolls again.
    EXPECT_EQ(map.Arrows().CountdownOf(down), 1);
    map.Tick();
    EXPECT_EQ(map.Arrows().CountdownOf(down), 0);
    EXPECT_EQ(TextureOf(down), zoltScrollControl3D::kArrowOff);
    EXPECT_TRUE(map.OnPick(down, 0));
    EXPECT_EQ(map.steps, (std::vector<int> { CMDDATA_SCROLL_DOWN, CMDDATA_SCROLL_DOWN }));
    // The centre arrow has textures of its own and also tells the map's owner.
    RecordingControl owner;
    PlainMap3D centred;
    centred.Create(&owner, carrier, nullptr, "fold_");
    zoltPropElement* centre = Part(carrier, "fold_t");
    EXPECT_TRUE(centred.OnPick(centre, 0));
    EXPECT_EQ(TextureOf(centre), zoltScrollControl3D::kCentreOn);
    EXPECT_EQ(owner.messages, (std::vector<std::pair<int, int>> { { CMDMSG_MAPCONTROL3D, CMDDATA_SCROLL_CENTRE } }));
}

TEST_F(MapParts, TheTextureExistsOnlyBetweenShowAndHide)
{
    zoltModel* carrier = Carrier("4j2_map3");
    ASSERT_NE(carrier, nullptr);
    PlainMap3D map;
    map.Create(nullptr, carrier, nullptr, "drv_");
    zoltPropElement* row = Part(carrier, "drv_04");
    // The texture is created by Show and released by Hide, and each time the rows point at it or
    // drop it along with the map.
    EXPECT_EQ(map.GetTexture(), nullptr);
    map.Show();
    ASSERT_NE(map.GetTexture(), nullptr);
    EXPECT_EQ(row->GetTexture(), map.GetTexture());
    EXPECT_TRUE(map.IsRendered());
    map.Hide();
    EXPECT_EQ(map.GetTexture(), nullptr);
    EXPECT_EQ(row->GetTexture(), nullptr);
    EXPECT_FALSE(map.IsRendered());
    // A second Hide on an already hidden map changes nothing, and a later Show hands the new
    // texture to the rows again.
    map.Hide(); // twice is harmless
    map.Show();
    EXPECT_EQ(row->GetTexture(), map.GetTexture());
}

} // namespace
