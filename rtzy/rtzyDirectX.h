#pragma once

// The library object: enumerates the display and sound devices, creates the DirectDraw and
// DirectSound objects of a chosen device, owns the retained-mode interface, and writes the
// library log "rtZy.log" (through rtzyLog, whose folder tests point elsewhere).
//
// The programs use the one global object `theDirectX`, constructed during static
// initialisation and destroyed by the exit handlers, when it writes the log's closing line.

#include "rtzy/rtzyDeviceInfo.h"
#include "rtzy/rtzyObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3drm/D3DRMTypes.h"

#include "platform/d3drm/Forward.h"
#include "platform/ddraw/Forward.h"
#include "rtzy/Forward.h"

class rtzyDirectX : public rtzyObject {
public:
    rtzyDirectX();
    ~rtzyDirectX() override;
    rtzyDirectX(const rtzyDirectX&) = delete;
    rtzyDirectX& operator=(const rtzyDirectX&) = delete;

    // Starts the log, enumerates the DirectDraw and DirectSound devices and creates the
    // retained-mode interface. False after logging the step that failed; earlier steps stay done.
    bool Initialise();

    const rtzyDirectDrawDeviceInfo* GetDirectDrawDevice(int index) const;
    const rtzyDirectSoundDeviceInfo* GetDirectSoundDevice(int index) const;
    void AddDirectDrawDevice(std::unique_ptr<rtzyDirectDrawDeviceInfo> device);
    void AddDirectSoundDevice(std::unique_ptr<rtzyDirectSoundDeviceInfo> device);
    int GetDirectDrawDeviceCount() const { return m_ddDeviceCount; }
    // Negative until the sound devices have been enumerated.
    int GetDirectSoundDeviceCount() const { return m_dsDeviceCount; }

    std::unique_ptr<rtzyDirectDraw4> CreateDirectDraw(int deviceIndex);
    std::unique_ptr<rtzyDirectSound> CreateDirectSound(int deviceIndex);

    // A new owning surface, or null after logging.
    std::unique_ptr<rtzySurface> CreateSurface(rtzyDirectDraw4& directDraw, DDSURFACEDESC2& desc);
    // A bare frame (the caller owns the reference), or null after logging.
    IDirect3DRMFrame3* CreateFrameInterface(IDirect3DRMFrame3* parent);

    // Retained-mode factory: each product is a new wrapper the caller owns, or null after
    // logging the error name of the failing call (kept as the last result).
    std::unique_ptr<rtzyDirect3DRMDevice3> CreateDeviceFromD3D(rtzyDirect3D3& direct3D, rtzyDirect3DDevice3& device);
    std::unique_ptr<rtzyDirect3DRMLight> CreateLight(D3DRMLIGHTTYPE type, D3DCOLOR color);
    std::unique_ptr<rtzyDirect3DRMMesh> CreateMesh();
    std::unique_ptr<rtzyDirect3DRMMeshBuilder3> CreateMeshBuilder();
    // A bare texture reading the image's pixels (the caller owns the reference; the image must
    // outlive the texture).
    IDirect3DRMTexture3* CreateTextureInterface(rtzyD3DRMIMAGE& image);
    std::unique_ptr<rtzyDirect3DRMWrap> CreateWrap(D3DRMWRAPTYPE type, rtzyDirect3DRMFrame3* reference, float ox,
        float oy, float oz, float dx, float dy, float dz, float ux, float uy, float uz, float ou, float ov, float su,
        float sv);
    // A prop on a new frame, child of the parent's frame (or parentless), owned by the prop.
    std::unique_ptr<rtzyProp> CreateProp(rtzyDirect3DRMFrame3* parent);
    std::unique_ptr<rtzyScene> CreateScene();
    std::unique_ptr<rtzyCamera> CreateCamera(rtzyDirect3DRMFrame3& parent);
    std::unique_ptr<rtzyTexture> CreateTextureFromFile(std::string_view path, bool imageBased);
    std::unique_ptr<rtzyTexture> CreateTextureFromDataStore(ZyDataStore& store, std::string_view name,
        bool imageBased);
    std::unique_ptr<rtzyViewport> CreateViewport(rtzyDirect3DRMDevice3& device, rtzyDirect3DRMFrame3& camera,
        int x, int y, int width, int height);

    // The library object the wrappers make their objects through: the one initialised last that
    // still lives (the program's global object; a test's own).
    static rtzyDirectX* Current();

    IDirect3DRM3* GetRetainedMode() const { return m_pD3DRM; }
    const GUID& GetClientGuid() const { return m_clientGuid; }
    std::uint32_t GetClientId() const { return m_clientId; }

    // The log flag is switched on by Initialise (and by the destructor); the verbose flag by the
    // program. Log writes while the log flag is on; LogVerbose while the verbose flag is on.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogVerbose(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetLogOn(bool on);
    void SetVerboseLogOn(bool on);
    bool IsLogOn() const;
    bool IsVerboseLogOn() const;

    // The name of a result code, kept in the object until the next call.
    const char* GetErrorString(HRESULT code);

private:
    static BOOL DirectDrawCallback(GUID* guid, char* description, char* driverName, void* context);
    static BOOL DirectSoundCallback(GUID* guid, const char* description, const char* module, void* context);

    IDirect3DRM3* m_pD3DRM { nullptr };
    GUID m_clientGuid {};
    std::uint32_t m_clientId { 0 };
    int m_ddDeviceCount { 0 };
    std::vector<std::unique_ptr<rtzyDirectDrawDeviceInfo>> m_ddDevices;
    int m_dsDeviceCount { -1 };
    std::vector<std::unique_ptr<rtzyDirectSoundDeviceInfo>> m_dsDevices;
    std::string m_errorText;
};

extern rtzyDirectX theDirectX;

// The local time as asctime writes it, without its line feed (24 characters).
std::string RtzyTimeText();
// The name of a result code, for a log line.
std::string RtzyErrorName(HRESULT code);
