// The foyer built from the generated artwork: its fittings' pick codes, the exit, the door
// messages, the fire and exit-sign animation, the information screen's pages and timing, and a
// picture of what a person sees first.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/Door.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/Foyer.h"
#include "zolt/building/InfoScreen.h"

#include "zolt/world/Config.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyTexture.h"

#include <string>

namespace {

using zolt::test::PlacesFixture;

class Foyer : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
        SystemTexts().cpu = [] { return CString("Test CPU"); };
        SystemTexts().memory = [] { return CString("64.00 MB"); };
        m_foyer = std::make_unique<zoltFoyer>();
        ASSERT_TRUE(m_foyer->Create(&m_owner, 22.4375f, 0, 2.5f));
        m_world->AddChild(m_foyer.get());
    }
    void TearDown() override
    {
        if (m_foyer) {
            m_world->DeleteChild(m_foyer.get());
            m_foyer.reset();
        }
        SystemTexts() = {};
        PlacesFixture::TearDown();
    }
    zoltPropElement* Element(const char* name) { return FindModelElement(m_foyer->models, name); }
    static std::string TextureOf(const rtzyPropElement* element)
    {
        return element && element->GetTexture() ? element->GetTexture()->GetName() : std::string();
    }

    std::unique_ptr<zoltFoyer> m_foyer;
};

TEST_F(Foyer, WindowsFireAndExitCarryTheirOwnPickCodes)
{
    for (const char* window : { "WINDOWS.01", "WINDOWS.03", "WINDOWS.05", "WINDOWS.07" }) {
        ASSERT_NE(Element(window), nullptr) << window;
        EXPECT_EQ(Element(window)->kind, zoltFoyer::kPickWindow) << window;
    }
    EXPECT_EQ(Element("fire_FRO10")->kind, zoltFoyer::kPickFire);
    EXPECT_EQ(Element("wall_n")->kind, zoltFoyer::kPickWall);
    EXPECT_EQ(Element("f_sign2")->kind, zoltFoyer::kPickFitting);
    // A wall style retextures the walls and leaves the windows alone.
    const std::string window = TextureOf(Element("WINDOWS.01"));
    m_foyer->SetWall(3);
    EXPECT_EQ(TextureOf(Element("wall_n")), "wall4.bmp");
    EXPECT_EQ(TextureOf(Element("WINDOWS.01")), window);
    // Every element of the exit door is the exit, in its own wood.
    const zoltModel* exit = FindModel(m_foyer->models, "f70_x_z");
    ASSERT_NE(exit, nullptr);
    for (POSITION p = exit->GetElements().GetHeadPosition(); p;) {
        auto* element = static_cast<zoltPropElement*>(exit->GetElements().GetNext(p));
        EXPECT_EQ(element->kind, zoltFoyer::kPickExit);
        EXPECT_EQ(TextureOf(element), "wdoor2a.bmp");
        EXPECT_EQ(element->value, zoltFoyer::kElementKind);
    }
}

TEST_F(Foyer, TheExitAsksToLeaveWhetherWalkedIntoOrPicked)
{
    const zoltModel* exit = FindModel(m_foyer->models, "f70_x_z");
    auto* exitElement = static_cast<zoltPropElement*>(exit->GetElements().GetHead());
    m_foyer->OnCollide(exitElement);
    EXPECT_TRUE(m_foyer->OnPick(static_cast<rtzyPropElement*>(exitElement), 0));
    ASSERT_EQ(m_owner.messages.size(), 2u);
    for (const auto& m : m_owner.messages)
        EXPECT_EQ(m.message, CMDMSG_EXIT);
    // A wall is no way out, and a pick on it is not the foyer's to take.
    m_owner.messages.clear();
    m_foyer->OnCollide(Element("wall_n"));
    EXPECT_FALSE(m_foyer->OnPick(static_cast<rtzyPropElement*>(Element("wall_n")), 0));
    EXPECT_TRUE(m_owner.messages.empty());
    // The exit's elements are in the world's list, so the user's walk reaches them.
    EXPECT_NE(TheResourcer().elements.Find(exitElement), nullptr);
}

TEST_F(Foyer, DoorMessagesShowAndHideTheLiftLobbyAndTheFoyer)
{
    ASSERT_EQ(m_foyer->doors.GetCount(), 1u);
    auto* door = static_cast<zoltDoor*>(m_foyer->doors.GetHead());
    EXPECT_EQ(door->id, kDoorIdFoyer);
    EXPECT_FALSE(door->attached);
    m_foyer->Show();
    EXPECT_TRUE(door->attached);
    // Its plane is the foyer's west wall, the foyer on side A.
    EXPECT_TRUE(door->GetSide({ 24.9375f, 0, 5.0f }));
    EXPECT_FALSE(door->GetSide({ 18.0f, 0, 5.0f }));
    m_foyer->DoorMessage(kDoorIdFoyer, 1, nullptr);
    m_foyer->DoorMessage(kDoorIdFoyer, 3, nullptr);
    m_foyer->DoorMessage(kDoorIdFoyer, 4, nullptr);
    ASSERT_EQ(m_owner.messages.size(), 3u);
    EXPECT_EQ(m_owner.messages[0].message, CMDMSG_SCENE_NOTIFY);
    EXPECT_EQ(m_owner.messages[0].data, CMDDATA_SHOW_LIFT_LOBBY);
    EXPECT_EQ(m_owner.messages[1].message, CMDMSG_LIFT_CLOSE);
    EXPECT_EQ(m_owner.messages[2].message, CMDMSG_SCENE_NOTIFY);
    EXPECT_EQ(m_owner.messages[2].data, CMDDATA_HIDE_LIFT_LOBBY);
    // Closed behind the user in the lift lobby: the foyer goes; opened from there: it comes back.
    m_foyer->DoorMessage(kDoorIdFoyer, 8, door);
    EXPECT_TRUE(m_foyer->hidden);
    EXPECT_TRUE(door->attached); // seen from the lift lobby
    m_foyer->HideDoors();
    EXPECT_FALSE(door->attached);
    EXPECT_FALSE(Element("wall_n")->attached);
    m_foyer->DoorMessage(kDoorIdFoyer, 5, nullptr);
    EXPECT_FALSE(m_foyer->hidden);
    EXPECT_TRUE(Element("wall_n")->attached);
    // Another door's messages are not the foyer's.
    m_owner.messages.clear();
    m_foyer->DoorMessage(18, 1, nullptr);
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(Foyer, FireTurnsEvery100MsAndTheExitSignEvery5SecondsWhileShown)
{
    m_foyer->Tick();
    EXPECT_EQ(m_foyer->fireFrame, 0); // hidden: nothing moves
    m_foyer->Show();
    Advance(100);
    m_foyer->Tick();
    EXPECT_EQ(m_foyer->fireFrame, 0); // not more than 100 ms yet
    Advance(1);
    m_foyer->Tick();
    EXPECT_EQ(m_foyer->fireFrame, 1);
    EXPECT_EQ(TextureOf(Element("fire_FRO10")), "fireplace1b.bmp");
    for (int i = 0; i < 3; ++i) {
        Advance(101);
        m_foyer->Tick();
    }
    EXPECT_EQ(m_foyer->fireFrame, 0);
    EXPECT_EQ(TextureOf(Element("fire_FRO10")), "fireplace1a.bmp");
    Advance(5000);
    m_foyer->Tick();
    EXPECT_EQ(m_foyer->exitSignFrame, 1);
    EXPECT_EQ(TextureOf(Element("f_sign2")), "mall_exit_2.bmp");
}

TEST_F(Foyer, CarpetStylesReplaceTheCarpetModel)
{
    m_foyer->Show();
    for (auto [style, name] : { std::pair { 0, "921a" }, { 2, "920d" }, { 4, "920f" }, { 9, "920f" } }) {
        m_foyer->SetCarpet(style);
        ASSERT_NE(m_foyer->carpetModel, nullptr);
        EXPECT_EQ(m_foyer->carpetModel->GetName(), name);
        EXPECT_TRUE(m_foyer->carpetModel->attached);
    }
    int carpets = 0;
    for (POSITION p = m_foyer->models.GetHeadPosition(); p;) {
        const std::string& name = static_cast<zoltModel*>(m_foyer->models.GetNext(p))->GetName();
        carpets += name.rfind("92", 0) == 0 && name != "930";
    }
    EXPECT_EQ(carpets, 1);
}

TEST_F(Foyer, PosterNumberComesFromAndGoesBackToTheConfiguration)
{
    const int number = m_foyer->posterNumber;
    EXPECT_GE(number, 0); // chosen at random when the configuration had none
    EXPECT_EQ(TextureOf(Element("pstr_p")), "pic_p" + std::to_string(number + 1) + ".bmp");
    m_world->DeleteChild(m_foyer.get());
    m_foyer.reset();
    EXPECT_EQ(zoltConfig.FoyerPicture(), number);
    // The next foyer shows the same poster.
    zoltFoyer again;
    again.Create(&m_owner, 22.4375f, 0, 2.5f);
    EXPECT_EQ(again.posterNumber, number);
}

TEST_F(Foyer, InformationScreenTurnsPagesEvery5SecondsStartingWithPageOne)
{
    zoltInfoScreen* screen = m_foyer->infoScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Text(0), CString("Test CPU"));
    EXPECT_EQ(screen->Text(1), CString("64.00 MB"));
    EXPECT_EQ(screen->Text(2), CString("640 x 480"));
    EXPECT_EQ(screen->Text(3), CString("65536"));
    EXPECT_EQ(screen->Text(4), CString("SMALL"));
    zoltPropElement* element = Element("f_vidsc");
    std::vector<int> pages;
    for (int i = 0; i < 6; ++i) {
        screen->Tick();
        pages.push_back(screen->page);
        EXPECT_EQ(element->GetTexture(), screen->texture.get());
        Advance(4999);
        screen->Tick();
        EXPECT_EQ(screen->page, pages.back()); // not yet
        Advance(1);
    }
    EXPECT_EQ(pages, (std::vector<int> { 1, 2, 3, 4, 0, 1 }));
    // Coming back to the program: the page stays 5 seconds from now.
    m_foyer->OnActivateApp();
    Advance(4999);
    screen->Tick();
    EXPECT_EQ(screen->page, 1);
    Advance(1);
    screen->Tick();
    EXPECT_EQ(screen->page, 2);
}

TEST_F(Foyer, InformationScreenReadsTheDisplay)
{
    struct Case {
        zoltScreenFacts facts;
        const char* size;
        const char* colours;
        const char* font;
    };
    for (const Case& c : { Case { { 800, 600, 16, 120 }, "800 x 600", "65536", "LARGE" },
             Case { { 1024, 768, 8, 96 }, "1024 x 768", "256", "SMALL" },
             Case { { 640, 480, 24, 96 }, "640 x 480", "16777216", "SMALL" } }) {
        zoltInfoScreen screen;
        screen.Create(m_foyer.get(), nullptr, c.facts);
        EXPECT_EQ(screen.Text(2), CString(c.size));
        EXPECT_EQ(screen.Text(3), CString(c.colours));
        EXPECT_EQ(screen.Text(4), CString(c.font));
    }
}

TEST_F(Foyer, TheFirstThingAPersonSees)
{
    m_foyer->Show();
    // A few ticks so the fire and the screen have moved on, and the preload is gone.
    for (int i = 0; i < 8; ++i) {
        Advance(120);
        m_foyer->Tick();
    }
    const std::filesystem::path out = ZOLT_PICTURES_DIR;
    // From the start position, at the eye's height, looking along +z; then towards the exit.
    ASSERT_TRUE(Render({ 24.9375f, 1.5f, 5.0f }, { 24.9375f, 1.5f, 10.0f }, out / "foyer_start.png"));
    // The fireplace lies ahead: the middle of the picture is lit, not background black.
    const std::uint32_t centre = ColorAt(kWidth / 2, kHeight / 2);
    EXPECT_NE(centre, 0u);
    ASSERT_TRUE(Render({ 24.9375f, 1.5f, 5.0f }, { 30.5f, 1.5f, 6.25f }, out / "foyer_exit.png"));
    ASSERT_TRUE(Render({ 27.0f, 1.5f, 5.0f }, { 21.8f, 1.5f, 6.25f }, out / "foyer_west.png"));
}

} // namespace
