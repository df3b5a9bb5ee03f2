// A lit, textured scene from a model file written by the model writer and textures from a store
// built by the store builder: rendered into the back buffer, saved as a picture, and picked.
#include "ArtworkStoreFixture.h"
#include "SceneFixture.h"

#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyPropSet.h"
#include "rtzy/rtzyTexture.h"
#include "rtzy/ZyModelDescription.h"

#include <cmath>
#include <cstring>

// Bitmap specs name only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Three unit squares facing the camera at depth 3: "left" and "right" side by side, "lower"
// below them, each with its own texture.
constexpr const char* kPanel = R"(model panel
mesh left
texture red.bmp
translate -1.5 0 3
v 0 0 0
vt 0 1
v 0 1 0
vt 0 0
v 1 1 0
vt 1 0
v 1 0 0
vt 1 1
quad 0 1 2 3
mesh right
texture green.bmp
translate 0.5 0 3
v 0 0 0
vt 0 1
v 0 1 0
vt 0 0
v 1 1 0
vt 1 0
v 1 0 0
vt 1 1
quad 0 1 2 3
mesh lower
texture blue.bmp
translate -0.5 -1.5 3
v 0 0 0
vt 0 1
v 0 1 0
vt 0 0
v 1 1 0
vt 1 0
v 1 0 0
vt 1 1
quad 0 1 2 3
)";

// An 8 by 8 checkerboard of the colour and white.
std::vector<std::uint8_t> Checker(std::uint32_t rgb)
{
    return testkit::BmpFile(testkit::PackedDib({ .width = 8, .height = 8, .bitCount = 24, .pixel = [rgb](int x, int y) { return ((x / 2 + y / 2) % 2) ? 0xFFFFFFu : rgb; } }));
}

class Viewports : public SceneTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BuildChain());
        std::string error;
        WriteFileBytes(m_files / "panel.txt", { kPanel, kPanel + std::strlen(kPanel) });
        ASSERT_TRUE(WriteModelFromDescription(m_files / "panel.txt", m_files / "panel.model", error)) << error;
    }

    // The device pixel a world point lands on.
    POINT PixelOf(float x, float y, float z)
    {
        D3DRMVECTOR4D screen {};
        D3DVECTOR world { x, y, z };
        EXPECT_EQ(m_viewport->GetViewport()->Transform(&screen, &world), D3DRM_OK);
        return { LONG(std::lround(screen.x / screen.w)), LONG(std::lround(screen.y / screen.w)) };
    }

    rtzyPropElement* PickAt(POINT p) { return m_viewport->Pick(unsigned(p.x), unsigned(p.y)); }

    TempFolder m_files;
};

TEST_F(Viewports, RendersALitTexturedSceneAndPicksItsElements)
{
    ArtworkStore art({ { "red.bmp", Checker(0xE02020) }, { "green.bmp", Checker(0x20C020) },
        { "blue.bmp", Checker(0x2040E0) } });
    ASSERT_TRUE(art.Built()) << art.Error();
    rtzyTextureList textures;
    textures.SetStoreName(art.Base());

    rtzyModel model;
    ASSERT_EQ(model.Load((m_files / "panel.model").c_str()), 1);
    rtzyPropSet panel;
    panel.SetName(std::string(model.m_name));
    ASSERT_TRUE(panel.CreateMesh());
    ASSERT_TRUE(panel.CreateFromMeshList(model, &textures, true));
    ASSERT_TRUE(m_scene->AddChild(&panel));
    EXPECT_EQ(textures.GetCount(), 3);

    // A plain yellow box in front of the right-hand element's lower left corner.
    auto blocker = Library().CreateProp(m_scene.get());
    ASSERT_TRUE(blocker);
    ASSERT_TRUE(blocker->CreateBox(0.4f, 0.4f, 0.4f, 0xFFFFD020));
    blocker->SetName("blocker");
    ASSERT_TRUE(blocker->SetPosition(0.45f, 0.2f, 1.8f));

    auto ambient = Library().CreateLight(D3DRMLIGHT_AMBIENT, 0xFF505050);
    auto sun = Library().CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFFB0B0B0);
    ASSERT_TRUE(ambient && sun);
    rtzyFrame sunFrame;
    ASSERT_TRUE(m_scene->AddChild(&sunFrame));
    ASSERT_TRUE(sunFrame.SetOrientation(0.3f, -0.4f, 1, 0, 1, 0));
    ASSERT_TRUE(m_scene->AddLight(ambient.get()));
    ASSERT_TRUE(sunFrame.AddLight(sun.get()));
    m_scene->GetFrame()->SetSceneBackground(0xFF182040);

    ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    ASSERT_TRUE(m_viewport->Render(m_scene.get()));
    ASSERT_TRUE(m_rmDevice->Update());

    TempFolder pictures;
    const std::string folder = PictureFolder().empty() ? pictures.Path() : PictureFolder();
    EXPECT_TRUE(SaveSurfacePng(*m_back, folder + "/rtzy_scene.png"));

    const POINT left = PixelOf(-1.0f, 0.5f, 3);
    const POINT lower = PixelOf(0.0f, -1.0f, 3);
    const POINT rightOpen = PixelOf(1.25f, 0.75f, 3); // upper right: the box does not reach it
    const POINT box = PixelOf(0.45f, 0.2f, 1.6f);
    const auto red = [](std::uint32_t c) { return (c >> 16) & 255; };
    const auto green = [](std::uint32_t c) { return (c >> 8) & 255; };
    const auto blue = [](std::uint32_t c) { return c & 255; };
    // Each element shows its texture's colour (or white squares of it), lit; the box is yellow.
    std::uint32_t c = SurfaceColorAt(*m_back, left.x + 3, left.y + 3);
    EXPECT_GT(red(c), 100u);
    EXPECT_GE(red(c), green(c));
    c = SurfaceColorAt(*m_back, lower.x + 3, lower.y + 3);
    EXPECT_GE(blue(c), red(c));
    c = SurfaceColorAt(*m_back, box.x, box.y);
    EXPECT_GT(red(c), 100u);
    EXPECT_GT(green(c), 80u);
    EXPECT_LT(blue(c), 80u);
    c = SurfaceColorAt(*m_back, 2, 2);
    EXPECT_EQ(c & 0xE0E0E0, 0x182040u & 0xE0E0E0);

    struct Case {
        POINT point;
        const char* element; // null: nothing
    };
    const Case cases[] = {
        { left, "left" },
        { lower, "lower" },
        { rightOpen, "right" },
        { box, nullptr }, // a plain prop in front hides the set
        { { 2, 2 }, nullptr }, // background
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.element ? test.element : "none");
        rtzyPropElement* picked = PickAt(test.point);
        if (test.element == nullptr) {
            EXPECT_EQ(picked, nullptr);
        } else {
            ASSERT_NE(picked, nullptr);
            EXPECT_EQ(picked->GetName(), test.element);
            EXPECT_EQ(picked->GetSet(), &panel);
        }
    }
    const std::string log = m_log.Text();
    EXPECT_NE(log.find("\r\nrtzyViewport::Pick -- element found 'left' in propset 'panel'"), std::string::npos);
    EXPECT_NE(log.find("\r\nrtzyViewport::Pick -- group idx:1, face idx:"), std::string::npos);

    // A group no element is bound to picks nothing and logs the id.
    rtzyPropElement* lowerElement = panel.GetElements().Find("lower");
    ASSERT_TRUE(panel.GetElements().Remove(lowerElement));
    delete lowerElement;
    EXPECT_EQ(PickAt(lower), nullptr);
    EXPECT_NE(m_log.Text().find("\r\nrtzyPropElementList::Find error -- couldn't find prop element with id 5"),
        std::string::npos);
}

TEST_F(Viewports, AFrameWhoseWrapperIsGoneLeadsToNothing)
{
    rtzyMeshList meshes;
    rtzyModel model;
    ASSERT_EQ(model.Load((m_files / "panel.model").c_str()), 1);
    POINT point {};
    {
        rtzyPropSet panel;
        ASSERT_TRUE(panel.CreateMesh());
        ASSERT_TRUE(panel.CreateFromMeshList(model, nullptr, false));
        ASSERT_TRUE(m_scene->AddChild(&panel));
        ASSERT_TRUE(m_viewport->Render(m_scene.get()));
        point = PixelOf(-1.0f, 0.5f, 3);
        ASSERT_NE(PickAt(point), nullptr);
    }
    // The scene still holds the frame and its mesh; the pick finds no wrapper behind them.
    EXPECT_EQ(PickAt(point), nullptr);
}

}
