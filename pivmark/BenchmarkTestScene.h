#pragma once

// The benchmark's scene on the 3D library: a full-screen display of the test's configuration,
// the small hotel room of "Artwork_pivmark" and "lj1_mockup.model" round a camera at its middle,
// and over it the frame-rate gauge, the captions, the clock and the corner logo.

#include "pivmark/BenchmarkCamera.h"
#include "pivmark/BenchmarkScene.h"
#include "pivmark/Clock.h"

#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Cdc.h"

#include <memory>
#include <optional>
#include <string>

#include "rtzy/Forward.h"

class BenchmarkTestScene final : public BenchmarkScene {
public:
    // The steps of a set-up, in order; a test makes one of them fail.
    enum class Step {
        DirectDraw,
        CooperativeLevel,
        DisplayMode,
        Direct3D,
        FrontSurface,
        BackBuffer,
        Scene,
        ZBuffer,
        AttachZBuffer,
        Device,
        RetainedDevice,
        BufferCount,
        Camera,
        Viewport,
        CornerSprite,
        GaugeSprite,
        CalendarSprite,
        Clock,
    };

    explicit BenchmarkTestScene(rtzyDirectX& library);
    ~BenchmarkTestScene() override;

    bool SetUp(HWND window, const TestSettings& settings) override;
    void RenderFrame(double turnStep, const FrameOverlays& overlays) override;
    void RestoreDisplay() override;
    void ReleaseAll() override;

    void FailStepForTest(std::optional<Step> step) { m_failingStep = step; }
    // True while any object of a test is held.
    bool HoldsObjects() const;
    rtzyDirectDrawSurface4* FrontSurface() const { return m_front.get(); }
    rtzyDirectDrawSurface4* BackBuffer() const { return m_back.get(); }
    rtzyDirectDrawSurface4* ZBuffer() const { return m_zBuffer.get(); }
    BenchmarkCamera* Camera() const { return m_camera.get(); }
    const rtzyPropList& Props() const { return m_props; }
    const Clock* TheClock() const { return m_clock.get(); }

private:
    bool Passed(Step step, bool ok) const { return ok && m_failingStep != step; }
    // The room's props and their textures; 0 when the model cannot be read or made.
    int LoadModel(const char* name);
    void DrawOverlays(const FrameOverlays& overlays);
    void DrawCaption(HDC dc, const char* text, int y, int width);

    rtzyDirectX& m_library;
    std::optional<Step> m_failingStep;
    CFont m_clockFont; // 8-point Arial
    CFont m_captionFont; // 14-pixel bold Arial

    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyDirect3D3> m_direct3D;
    std::unique_ptr<rtzyDirectDrawSurface4> m_front;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<rtzyDirectDrawSurface4> m_zBuffer;
    std::unique_ptr<rtzyDirect3DDevice3> m_device;
    std::unique_ptr<rtzyDirect3DRMDevice3> m_rmDevice;
    std::unique_ptr<rtzyViewport> m_viewport;
    std::unique_ptr<rtzySprite> m_loadingSprite;
    std::unique_ptr<BenchmarkCamera> m_camera;
    std::unique_ptr<rtzyScene> m_scene;
    std::unique_ptr<rtzyDirect3DRMLight> m_light;
    std::unique_ptr<rtzyDirect3DRMWrap> m_wrap;
    rtzyProp* m_box { nullptr }; // the prop list owns it
    rtzyPropList m_props;
    rtzyTextureList m_textures;
    std::string m_storeName;
    std::unique_ptr<rtzySprite> m_gauge;
    std::unique_ptr<rtzySprite> m_calendar;
    std::unique_ptr<Clock> m_clock;
};
