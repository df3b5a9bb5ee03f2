// The device chain on the back buffer, and the frame wrappers.
#include "SceneFixture.h"

#include "rtzy/rtzyDirectX.h"

#include "platform/d3drm/D3DRM.h"

#include <cstdlib>

namespace {

using DeviceChain = SceneTest;
using Frames = SceneTest;

TEST_F(DeviceChain, BuildsOnTheBackBufferWithAPlainDepthBuffer)
{
    ASSERT_TRUE(BuildChain());
    // The software device, then the accelerated one.
    EXPECT_EQ(m_d3d->GetDeviceCount(), 2);
    EXPECT_FALSE(m_d3d->GetDevice(0)->m_hardware);
    EXPECT_TRUE(m_d3d->GetDevice(1)->m_hardware);
    // The 24-bit format with stencil is passed over: 16 and 32 bits remain, 16 is used.
    ASSERT_EQ(m_d3d->GetZBufferFormatCount(), 2);
    // Format 0 is the first listed, and it is the one HeadlessChain uses for its depth buffer.
    EXPECT_EQ(m_d3d->GetZBufferFormat(0)->m_format.dwZBufferBitDepth, 16u);
    EXPECT_TRUE(m_zbuffer);
    // The retained-mode device takes the 640 x 480 size of the back buffer it was made on.
    EXPECT_EQ(m_rmDevice->GetWidth(), kWidth);
    EXPECT_EQ(m_rmDevice->GetHeight(), kHeight);
    EXPECT_TRUE(m_rmDevice->Update());
    const std::string log = m_log.Text();
    // Each search includes the leading CRLF, so a match starts a log line.
    EXPECT_NE(log.find("\r\nDetected D3DDevice3: Software rasteriser (RGB Emulation)"), std::string::npos);
    EXPECT_NE(log.find("\r\nD3DDevice3 z-buffer format enumeration completed okay.\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nAdded Z-buffer format"), std::string::npos);
    EXPECT_NE(log.find("\r\npID3DD3 is "), std::string::npos);
}

TEST_F(DeviceChain, StencilOnlyFormatsLeaveNoDepthBufferAndAHardwareDeviceIsFlagged)
{
    // The simulated drivers are switched, and BuildChain(1) picks the hardware device.
    d3drm::SetSimulatedDrivers({ .hardwareDevice = true, .stencilOnlyDepthFormats = true });
    ASSERT_TRUE(BuildChain(1));
    ASSERT_EQ(m_d3d->GetDeviceCount(), 2);
    EXPECT_FALSE(m_d3d->GetDevice(0)->m_hardware);
    EXPECT_TRUE(m_d3d->GetDevice(1)->m_hardware);
    EXPECT_NE(m_d3d->GetDevice(1)->m_desc.dcmColorModel, 0u);
    EXPECT_EQ(m_d3d->GetZBufferFormatCount(), 0);
    // With an empty format list, GetZBufferFormat(0) gives null, so the chain skips the depth
    // buffer.
    EXPECT_EQ(m_d3d->GetZBufferFormat(0), nullptr);
    EXPECT_FALSE(m_zbuffer); // renders without a depth buffer
    EXPECT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    EXPECT_TRUE(m_viewport->Render(m_scene.get()));
}

TEST_F(DeviceChain, AnOutOfRangeDeviceIndexGivesNoDeviceAndNoPlatformCall)
{
    // Index 5 is past both devices, so the chain stops at GetDevice with m_d3d already made.
    ASSERT_FALSE(BuildChain(5));
    ASSERT_TRUE(m_d3d);
    EXPECT_EQ(m_d3d->GetDevice(-1), nullptr);
    EXPECT_EQ(m_d3d->GetDevice(m_d3d->GetDeviceCount()), nullptr);
    auto surface = MakeSurface(8, 8, 16);
    ASSERT_TRUE(surface);
    EXPECT_EQ(m_d3d->CreateDevice(m_d3d->GetDeviceCount(), *surface), nullptr);
    // The log marker CreateDevice writes is absent, so the index was refused before the platform
    // was called.
    EXPECT_EQ(m_log.Text().find("pID3DD3"), std::string::npos); // CreateDevice never ran
}

TEST_F(DeviceChain, AnUnknownDeviceGuidIsLoggedWithItsErrorName)
{
    ASSERT_TRUE(BuildChain());
    GUID unknown {};
    // An all-zero GUID matches no device, and the platform error is logged by name.
    EXPECT_EQ(m_d3d->CreateDevice(unknown, *m_back), nullptr);
    EXPECT_NE(m_log.Text().find("\r\nrtzyDirect3D3::CreateDevice couldn't create IDirect3DDevice3 (DDERR_INVALIDPARAMS)"),
        std::string::npos);
}

TEST_F(DeviceChain, DirectDrawWithoutDirect3DLogsThatItCannotMakeOne)
{
    // Direct3D joins DirectDraw once a retained-mode object has been made; a fresh process in
    // which none was made shows the DirectDraw object without it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IDirectDraw4* created = nullptr;
            if (FAILED(DirectDrawCreate(nullptr, &created, nullptr)))
                std::_Exit(2);
            rtzyDirectDraw4 directDraw(created);
            const bool none = directDraw.CreateDirect3D3() == nullptr;
            const bool logged = m_log.Text().ends_with(
                "rtzyDirectDraw4::CreateDirect3D3 Couldn't create Direct3D3 Interface!");
            std::_Exit(none && logged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Frames, NullReferenceMeansTheParentAndAtTheRootTheWorld)
{
    ASSERT_TRUE(BuildChain());
    rtzyFrame parent;
    rtzyFrame child;
    ASSERT_TRUE(m_scene->AddChild(&parent));
    ASSERT_TRUE(parent.SetPosition(10, 0, 0));
    ASSERT_TRUE(parent.AddChild(&child));
    ASSERT_TRUE(child.SetPosition(1, 2, 3));
    D3DVECTOR world {};
    // There is no rotation, so the world position is the parent's (10, 0, 0) plus the child's (1,
    // 2, 3), which is (11, 2, 3).
    ASSERT_TRUE(child.GetPosition(&world, m_scene.get()));
    EXPECT_FLOAT_EQ(world.x, 11);
    EXPECT_FLOAT_EQ(world.y, 2);
    D3DVECTOR local {};
    ASSERT_TRUE(child.GetPosition(&local));
    EXPECT_FLOAT_EQ(local.x, 1);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(m_scene->GetParent(), nullptr);

    // A parent the library did not wrap leads to no wrapper.
    IDirect3DRMFrame3* bare = Library().CreateFrameInterface(nullptr);
    ASSERT_NE(bare, nullptr);
    rtzyFrame orphan;
    ASSERT_EQ(bare->AddChild(orphan.GetFrame()), D3DRM_OK);
    EXPECT_EQ(orphan.GetParent(), nullptr);
    // The child is removed before the bare parent is released.
    bare->DeleteChild(orphan.GetFrame());
    bare->Release();
}

TEST_F(Frames, ADeletedWrapperLeavesItsFrameWithTheParentButUnbound)
{
    ASSERT_TRUE(BuildChain());
    IDirect3DRMFrame3* frame = nullptr;
    // The scene frame already holds the camera as a child.
    const std::size_t before = m_scene->GetFrame()->Children().size(); // the camera
    {
        rtzyFrame child;
        ASSERT_TRUE(m_scene->AddChild(&child));
        frame = child.GetFrame();
        EXPECT_EQ(rtzyDirect3DRMObject::WrapperOf<rtzyFrame>(frame), &child);
    }
    ASSERT_EQ(m_scene->GetFrame()->Children().size(), before + 1);
    EXPECT_EQ(m_scene->GetFrame()->Children().back(), frame);
    // The frame stays a child of the scene, but its app data reads 0 once its wrapper is gone.
    EXPECT_EQ(frame->GetAppData(), 0u);
    EXPECT_EQ(m_scene->GetFrame()->DeleteChild(frame), D3DRM_OK);
}

TEST_F(Frames, TexturesLightsAndWrapsReachTheirPlatformObjects)
{
    ASSERT_TRUE(BuildChain());
    auto light = Library().CreateLight(D3DRMLIGHT_AMBIENT, 0xFF808080);
    ASSERT_TRUE(light);
    ASSERT_TRUE(m_scene->AddLight(light.get()));
    ASSERT_TRUE(light->SetColor(0xFFFFFFFF));
    // GetLight gives the platform light, which shows the new colour.
    EXPECT_EQ(light->GetLight()->GetColor(), 0xFFFFFFFFu);
    auto wrap = Library().CreateWrap(D3DRMWRAP_FLAT, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1);
    ASSERT_TRUE(wrap);
    // Apply with a null target fails.
    EXPECT_FALSE(wrap->Apply(nullptr));
    rtzyFrame frame;
    // A null texture is accepted and leaves the platform frame with none.
    EXPECT_TRUE(frame.SetTexture(nullptr));
    EXPECT_EQ(frame.GetFrame()->Texture(), nullptr);
}

}
