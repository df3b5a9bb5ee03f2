#include "SceneFixture.h"

#include "platform/d3drm/D3DRM.h"

SceneTest::~SceneTest()
{
    m_viewport.reset();
    m_camera.reset();
    m_scene.reset();
    m_rmDevice.reset();
    m_device.reset();
    m_zbuffer.reset();
    m_back.reset();
    m_primary.reset();
    m_d3d.reset();
    d3drm::SetSimulatedDrivers({});
}

bool SceneTest::BuildChain(int deviceIndex)
{
    rtzyDirectDraw4& directDraw = DirectDraw();
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    if (!directDraw.SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
        || !directDraw.SetDisplayMode(kWidth, kHeight, 16, 0, 0)) {
        ADD_FAILURE() << "display mode";
        return false;
    }
    m_d3d = directDraw.CreateDirect3D3();
    if (!m_d3d) {
        ADD_FAILURE() << "Direct3D object";
        return false;
    }
    const rtzyDirect3DDeviceInfo* info = m_d3d->GetDevice(deviceIndex);
    if (info == nullptr)
        return false; // the program logs "no such Direct3DDevice" and stops here

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE
        | (info->m_hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    desc.dwBackBufferCount = 1;
    m_primary = directDraw.CreateSurface(desc);
    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    m_back = m_primary ? m_primary->GetAttachedSurface(backCaps) : nullptr;
    if (!m_back) {
        ADD_FAILURE() << "flipping surfaces";
        return false;
    }
    m_d3d->EnumZBufferFormats(info->m_guid);
    if (const rtzyZBufferFormat* format = m_d3d->GetZBufferFormat(0)) {
        DDSURFACEDESC2 zdesc {};
        zdesc.dwSize = sizeof zdesc;
        zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zdesc.dwWidth = kWidth;
        zdesc.dwHeight = kHeight;
        zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
        zdesc.ddpfPixelFormat = format->m_format;
        m_zbuffer = directDraw.CreateSurface(zdesc);
        if (!m_zbuffer || !m_back->AddAttachedSurface(*m_zbuffer)) {
            ADD_FAILURE() << "depth buffer";
            return false;
        }
    }
    m_device = m_d3d->CreateDevice(deviceIndex, *m_back);
    m_rmDevice = m_device ? Library().CreateDeviceFromD3D(*m_d3d, *m_device) : nullptr;
    if (!m_rmDevice) {
        ADD_FAILURE() << "devices";
        return false;
    }
    m_rmDevice->SetBufferCount(2);
    m_rmDevice->SetQuality(D3DRMRENDER_GOURAUD);
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    m_rmDevice->SetDither(false);
    m_scene = Library().CreateScene();
    m_camera = m_scene ? Library().CreateCamera(*m_scene) : nullptr;
    m_viewport = m_camera ? Library().CreateViewport(*m_rmDevice, *m_camera, 0, 0, kWidth, kHeight) : nullptr;
    if (!m_viewport) {
        ADD_FAILURE() << "scene, camera and viewport";
        return false;
    }
    if (m_zbuffer)
        m_scene->SetZbufferMode(D3DRMZBUFFER_ENABLE);
    m_viewport->SetFront(0.2f);
    m_viewport->SetBack(100.0f);
    m_viewport->SetField(0.2f * 0.8391f); // tan(40 degrees) at the front distance
    return true;
}
