/*
 * Builds, drives and tears down one full-screen test display on the 3D library. SetUp runs the
 * Step sequence in order: display mode, flipping surfaces, optional z-buffer, devices, camera,
 * viewport, the box and room props, then the sprites and clock. Each result goes through Passed,
 * so a test can force any step to fail. RenderFrame advances the camera, renders onto the back
 * buffer, draws the overlays there and flips. ReleaseAll resets every owner down to the DirectDraw
 * object, and the destructor calls it.
 */
#include "pivmark/BenchmarkTestScene.h"

#include "pivmark/BenchmarkLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyModel.h"
#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyViewport.h"

#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBenchmarkStore = "Artwork_pivmark";
constexpr const char* kRoomModel = "lj1_mockup.model";
constexpr const char* kNoTexture = "FRONT.01";
constexpr float kModelScale = 0.01f;
constexpr double kCameraUpdateRate = 20.0;
constexpr int kGaugeX = 16;
constexpr int kGaugeY = 24;
constexpr int kGaugeFrames = 11;
constexpr D3DRMRENDERQUALITY kFlatLitSolid = D3DRMSHADE_FLAT | D3DRMLIGHT_ON | D3DRMFILL_SOLID;
static_assert(kFlatLitSolid == 0x88);
constexpr DWORD kFlippingCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
static_assert(kFlippingCaps == 0x2218);

} // namespace

BenchmarkTestScene::BenchmarkTestScene(rtzyDirectX& library)
    : m_library(library)
{
    m_clockFont.CreatePointFont(80, "Arial");
    m_captionFont.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

BenchmarkTestScene::~BenchmarkTestScene()
{
    ReleaseAll();
}

// A step fails on its real result or when FailStepForTest named it; on any failure this returns
// false at once, leaving the members already set for ReleaseAll.
bool BenchmarkTestScene::SetUp(HWND window, const TestSettings& settings)
{
    m_directDraw = m_library.CreateDirectDraw(settings.dd);
    if (!Passed(Step::DirectDraw, m_directDraw != nullptr))
        return false;
    BenchmarkLog("\r\n --> rtzyDirectDraw4 object created.");
    if (!Passed(Step::CooperativeLevel, m_directDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)))
        return false;
    BenchmarkLog("\r\n --> rtzyDirectDraw2::SetCooperativeLevel passed.");
    if (!Passed(Step::DisplayMode,
            m_directDraw->SetDisplayMode(DWORD(settings.width), DWORD(settings.height), DWORD(settings.bpp), 0, 0)))
        return false;
    BenchmarkLog("\r\n --> rtzyDirectDraw2::SetDisplayMode passed.");

    // A missing Direct3D object and a bad device index both fail the Direct3D step; info supplies
    // the hardware flag and guid used further down.
    m_direct3D = m_directDraw->CreateDirect3D3();
    const rtzyDirect3DDeviceInfo* info = m_direct3D ? m_direct3D->GetDevice(settings.d3d) : nullptr;
    if (!Passed(Step::Direct3D, info != nullptr))
        return false;
    BenchmarkLog("\r\n --> rtzyDirect3D2 object created.");
    const bool hardware = info->m_hardware;

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // This asks for a complex flipping primary with one back buffer. Hardware devices ask for
    // video memory, while software ones leave the memory choice to DirectDraw.
    desc.ddsCaps.dwCaps = kFlippingCaps | (hardware ? DDSCAPS_VIDEOMEMORY : 0);
    desc.dwBackBufferCount = 1;
    m_front = m_directDraw->CreateSurface(desc);
    if (!Passed(Step::FrontSurface, m_front != nullptr)) {
        const HRESULT result = m_directDraw->GetLastResult();
        // Out-of-memory results get their own log line, so a mode too large for the card is told
        // apart from other surface failures.
        if (result == DDERR_OUTOFMEMORY || result == DDERR_OUTOFVIDEOMEMORY)
            BenchmarkLog("\r\nThere was not enough video memory to create the rendering surfaces.");
        else
            BenchmarkLog("\r\nCreateSurface for fullscreen flipping surface failed.");
        return false;
    }
    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    m_back = m_front->GetAttachedSurface(backCaps);
    if (!Passed(Step::BackBuffer, m_back != nullptr)) {
        BenchmarkLog("\r\nGetAttachedSurface failed to get back buffer.");
        return false;
    }
    BenchmarkLog("\r\n --> Created Display Buffers okay.");
    m_front->Fill(0, nullptr);
    m_back->Fill(0, nullptr);

    m_scene = m_library.CreateScene();
    if (!Passed(Step::Scene, m_scene != nullptr)) {
        BenchmarkLog("\r\nFailed to create rtzyScene object.");
        return false;
    }

    // The z-buffer is optional: when the device lists no format, both z-buffer steps are skipped,
    // Passed is never asked about them and z-buffering stays off.
    m_direct3D->EnumZBufferFormats(info->m_guid);
    if (const rtzyZBufferFormat* format = m_direct3D->GetZBufferFormat(0)) {
        DDSURFACEDESC2 zdesc {};
        zdesc.dwSize = sizeof zdesc;
        zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zdesc.dwWidth = DWORD(settings.width);
        zdesc.dwHeight = DWORD(settings.height);
        zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
        zdesc.ddpfPixelFormat = format->m_format;
        m_zBuffer = m_directDraw->CreateSurface(zdesc);
        if (!Passed(Step::ZBuffer, m_zBuffer != nullptr)) {
            BenchmarkLog("\r\nCouldn't create Z-Buffer surface.");
            return false;
        }
        BenchmarkLog("\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object created.");
        // The z-buffer is attached to the back buffer before CreateDevice below, because Direct3D
        // picks up the depth buffer when the device is created on that surface.
        if (!Passed(Step::AttachZBuffer, m_back->AddAttachedSurface(*m_zBuffer))) {
            BenchmarkLog("\r\nFailed to attach Z-buffer.");
            return false;
        }
        BenchmarkLog("\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object attached.");
        m_scene->SetZbufferMode(D3DRMZBUFFER_ENABLE);
    }

    m_device = m_direct3D->CreateDevice(settings.d3d, *m_back);
    if (!Passed(Step::Device, m_device != nullptr)) {
        BenchmarkLog("\r\nFailed to create rtzyDirect3DDevice2 object.");
        return false;
    }
    BenchmarkLog("\r\n --> rtzyDirect3DDevice2 object created.");
    m_rmDevice = m_library.CreateDeviceFromD3D(*m_direct3D, *m_device);
    if (!Passed(Step::RetainedDevice, m_rmDevice != nullptr)) {
        BenchmarkLog("\r\nFailed to create rtzyDirect3DRMDevice2 object.");
        return false;
    }
    BenchmarkLog("\r\n --> rtzyDirect3DRMDevice2 object created.");
    if (!Passed(Step::BufferCount, m_rmDevice->SetBufferCount(2)))
        return false;
    BenchmarkLog("\r\n --> rtzyDirect3DRMDevice2::SetBufferCount passed.");
    m_rmDevice->SetQuality(kFlatLitSolid);
    m_rmDevice->SetTextureQuality(settings.bilinear ? D3DRMTEXTURE_LINEAR : D3DRMTEXTURE_NEAREST);
    m_rmDevice->SetDither(settings.dither);

    m_light = m_library.CreateLight(D3DRMLIGHT_AMBIENT, 0xFFFFFF);
    if (m_light)
        m_scene->AddLight(m_light.get());

    m_camera = std::make_unique<BenchmarkCamera>();
    // Place builds the eye frame and a 0.5-unit box and adds the camera to the scene; the eye, 0.4
    // above the camera, becomes the viewport's viewpoint below.
    if (!Passed(Step::Camera, m_camera->Place(*m_scene, 0.5f, 0.5f, 0.5f)))
        return false;
    m_camera->SetOrientation(0, 0, 1, 0, 1, 0);
    m_camera->SetPreset(2);
    m_camera->SetPosition(2.0f, 1.2f, 2.0f);

    const int deviceWidth = m_rmDevice->GetWidth();
    const int deviceHeight = m_rmDevice->GetHeight();
    // The viewport is centred on the device: an 800-wide device with a 640-wide test gives an x
    // offset of (800 - 640) / 2 = 80, and equal sizes give 0.
    m_viewport = m_library.CreateViewport(*m_rmDevice, *m_camera->EyeFrame(), (deviceWidth - settings.width) / 2,
        (deviceHeight - settings.height) / 2, settings.width, settings.height);
    if (!Passed(Step::Viewport, m_viewport != nullptr)) {
        BenchmarkLog("\r\nFATAL ERROR: zoltMain::SetViewport - Failed to create rtzyDirect3DRMViewport object.");
        return false;
    }
    constexpr float kFront = 0.2f;
    m_viewport->SetFront(kFront);
    m_viewport->SetBack(100.0f);
    // The field is the front distance times the tangent of half of 1.0471976 radians: 0.2 ×
    // tan(0.5235988) ≈ 0.2 × 0.5774 ≈ 0.1155.
    m_viewport->SetField(kFront * float(std::tan(1.0471976 / 2)));

    ZyDataStore store;
    // One store serves the box's texture and all three sprites; it is closed at the end of a
    // successful set-up.
    store.Open(kBenchmarkStore, true);

    // The box is optional, and set-up goes on without it. The prop list takes the prop and the
    // texture list takes its texture, so m_box only points into the list.
    auto box = m_library.CreateProp(nullptr);
    if (box && box->CreateBox(0.001f, 0.001f, 0.001f, 0xFFFFFFFF)) {
        box->SetOrientation(0, 0, 1, 0, 1, 0);
        box->SetPosition(0, 0, 20);
        box->SetDefaultCollisionBox();
        m_wrap = m_library.CreateWrap(D3DRMWRAP_FLAT, nullptr, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1);
        if (auto texture = m_library.CreateTextureFromDataStore(store, "cdoor1a.bmp", true)) {
            box->SetTexture(texture.get());
            m_textures.AddTail(texture.release());
        }
        if (m_wrap)
            box->ApplyWrap(*m_wrap);
        m_scene->AddChild(box.get());
        m_box = box.get();
        m_props.AddTail(box.release());
    }

    m_storeName = kBenchmarkStore;
    m_textures.SetStoreName(m_storeName);
    // The room keeps its own texture coordinates: the box's flat wrap over its walls would smear
    // each texture into streaks.
    LoadModel(kRoomModel);

    m_loadingSprite = std::make_unique<rtzySprite>();
    if (!Passed(Step::CornerSprite, m_loadingSprite->CreateFromBMP(*m_directDraw, store, "zolt-0a.bmp", 1, 0, hardware)))
        return false;
    BenchmarkLog("\r\n --> LoadingSprite::Create passed.");
    m_loadingSprite->SetPosition(10, settings.height - m_loadingSprite->GetFrameHeight() - 10);
    m_loadingSprite->m_currentFrame = 0;

    m_gauge = std::make_unique<rtzySprite>();
    if (!Passed(Step::GaugeSprite,
            m_gauge->CreateFromBMP(*m_directDraw, store, "stack.bmp", kGaugeFrames, 0xFFFFFF, hardware)))
        return false;
    m_gauge->SetPosition(kGaugeX, kGaugeY);
    m_gauge->m_currentFrame = 0;

    m_calendar = std::make_unique<rtzySprite>();
    if (!Passed(Step::CalendarSprite,
            m_calendar->CreateFromBMP(*m_directDraw, store, "calendar_bkgnd_16bit.bmp", 1, 0, hardware)))
        return false;
    // Making the clock cannot report failure, so the test hook is checked here directly, and a
    // forced failure leaves m_clock empty.
    if (!m_failingStep || *m_failingStep != Step::Clock)
        m_clock = std::make_unique<Clock>(*m_calendar);
    if (!m_clock) {
        BenchmarkLog("\r\n --> Clock creation failed!.");
        return false;
    }

    store.Close();
    PostMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return true;
}

int BenchmarkTestScene::LoadModel(const char* name)
{
    BenchmarkLog("\r\nTrying to load model: %s ...", name);
    rtzyModel model;
    if (!model.Load(name)) {
        BenchmarkLog("failed.");
        return 0;
    }
    // Counting first lets the loop touch only the props this call adds: with the box already at
    // index 0, before is 1 and index 0 is skipped.
    const int before = int(m_props.GetCount());
    if (!m_props.CreateFromMeshList(model, nullptr, false)) {
        BenchmarkLog("FATAL: Couldn't create props from meshlist!.\r\n");
        return 0;
    }
    int index = 0;
    for (POSITION position = m_props.GetHeadPosition(); position; ++index) {
        auto* prop = static_cast<rtzyProp*>(m_props.GetNext(position));
        if (index < before)
            continue;
        const std::string& textureName = prop->GetTextureName();
        // Props with no texture name, with the kNoTexture name, or with a name the list cannot
        // find stay untextured.
        if (!textureName.empty() && textureName != kNoTexture)
            if (rtzyTexture* texture = m_textures.Find(textureName, true))
                prop->SetTexture(texture);
        prop->Scale(kModelScale, kModelScale, kModelScale);
        prop->SetDefaultCollisionBox();
        m_scene->AddChild(prop);
    }
    BenchmarkLog("okay.");
    return 1;
}

void BenchmarkTestScene::RenderFrame(double turnStep, const FrameOverlays& overlays)
{
    // This does nothing unless a set-up got at least as far as the viewport, and nothing after
    // ReleaseAll.
    if (!m_viewport || !m_camera || !m_front || !m_back)
        return;
    // With no input set, Update only eases the camera toward rest and clears the input; the
    // benchmark's turn is the rotation added next.
    m_camera->Update(kCameraUpdateRate);
    m_camera->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, float(turnStep));
    // The 3D image is cleared and rendered first and the overlays go on top of it in the back
    // buffer. Then the device is updated and the chain flipped, waiting until the flip is
    // accepted.
    m_scene->Move(1.0f);
    m_viewport->Clear(D3DRMCLEAR_ALL);
    m_viewport->Render(m_scene.get());
    DrawOverlays(overlays);
    m_rmDevice->Update();
    m_front->Flip(nullptr, DDFLIP_WAIT);
}

// Centres text horizontally: 300 pixels of text in a 640-wide mode start at x = (640 - 300) / 2 =
// 170.
void BenchmarkTestScene::DrawCaption(HDC dc, const char* text, int y, int width)
{
    SIZE size {};
    const int length = int(std::strlen(text));
    GetTextExtentPoint32A(dc, text, length, &size);
    TextOutA(dc, (width - size.cx) / 2, y, text, length);
}

void BenchmarkTestScene::DrawOverlays(const FrameOverlays& overlays)
{
    if (m_clock)
        m_clock->Draw(m_clockFont, *m_back);
    if (m_gauge) {
        m_gauge->m_currentFrame = overlays.gaugeFrame;
        m_gauge->Draw(*m_back, true);
    }
    HDC dc = nullptr;
    if (m_back->GetDC(&dc)) {
        HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(m_captionFont));
        SetBkMode(dc, TRANSPARENT);
        char text[160];
        // A sample of 42 prints as "42.0 fps" at (kGaugeX - 10, kGaugeY - 16) = (6, 8), above the
        // gauge.
        std::snprintf(text, sizeof text, "%3.1f fps", overlays.sample);
        SetTextColor(dc, RGB(225, 217, 31));
        TextOutA(dc, kGaugeX - 10, kGaugeY - 16, text, int(std::strlen(text)));
        std::snprintf(text, sizeof text, "Testing %dx%d %dbit, Bilinear Filtering %s", overlays.width, overlays.height,
            overlays.bpp, overlays.bilinear ? "On" : "Off");
        SetTextColor(dc, RGB(15, 154, 255));
        DrawCaption(dc, text, 0, overlays.width);
        if (overlays.singleMode)
            DrawCaption(dc, "Please press a key to stop this test", 12, overlays.width);
        SelectObject(dc, previous);
        m_back->ReleaseDC(dc);
    }
    if (m_loadingSprite) {
        m_loadingSprite->m_currentFrame = 0;
        m_loadingSprite->Draw(*m_back, false);
    }
}

void BenchmarkTestScene::RestoreDisplay()
{
    if (m_directDraw)
        m_directDraw->RestoreDisplayMode();
}

// This can run repeatedly and after a partial set-up, since a reset on an empty holder does
// nothing. Dependants go first: the clock before the calendar it was built from, and devices and
// surfaces before the Direct3D and DirectDraw objects.
void BenchmarkTestScene::ReleaseAll()
{
    m_loadingSprite.reset();
    m_clock.reset();
    m_calendar.reset();
    m_textures.DeleteAll();
    // m_box is cleared before the list is emptied, because the list owns the prop it points to.
    m_box = nullptr;
    m_props.DeleteAll();
    m_wrap.reset();
    m_camera.reset();
    m_light.reset();
    m_scene.reset();
    m_gauge.reset();
    m_viewport.reset();
    m_rmDevice.reset();
    m_zBuffer.reset();
    m_device.reset();
    m_front.reset();
    m_back.reset();
    m_direct3D.reset();
    m_directDraw.reset();
}

bool BenchmarkTestScene::HoldsObjects() const
{
    return m_loadingSprite || m_clock || m_calendar || !m_textures.IsEmpty() || !m_props.IsEmpty() || m_camera
        || m_scene || m_gauge || m_viewport || m_rmDevice || m_zBuffer || m_device || m_front || m_back || m_direct3D
        || m_directDraw;
}
