/*
 * Probes the PC for DirectX and its video drivers. ProbeDirectX asks a fixed series of questions
 * over DirectXAnswers and raises the level one step for each answer passed. PlatformDirectX
 * answers from the loaded libraries and DirectDraw, and keeps the DirectDraw object and primary
 * surface it creates so that later questions can use them. GetDirectXVersion pairs the two,
 * DirectXVersionText turns a version into the row's text, and GetVideoDrivers appends every
 * DirectDraw driver found by enumeration.
 */
#include "feedback/DirectXProbe.h"

#include "feedback/ProbeLibrary.h"

#include "platform/ddraw/DDraw.h"
#include "platform/win32/DebugOutput.h"

namespace feedback {

namespace {

using DirectDrawCreateFunction = HRESULT (*)(GUID*, IDirectDraw4**, IUnknown*);
using DirectDrawEnumerateFunction = HRESULT (*)(LPDDENUMCALLBACKA, void*);

// Only whether the interface is granted matters: the reference obtained is released at once, so
// nothing is held.
bool AnswersInterface(IUnknown* object, const IID& iid)
{
    void* granted = nullptr;
    if (FAILED(object->QueryInterface(iid, &granted)) || granted == nullptr)
        return false;
    static_cast<IUnknown*>(granted)->Release();
    return true;
}

// The platform's answers: what the kernel's libraries and DirectDraw offer. Everything made is
// released and the libraries unloaded when the answers go.
class PlatformDirectX final : public DirectXAnswers {
public:
    // The body runs before the members are destroyed, so the surface and DirectDraw object are
    // released while m_ddraw still holds the library they came from.
    ~PlatformDirectX() override
    {
        if (m_surface != nullptr)
            m_surface->Release();
        if (m_directDraw != nullptr)
            m_directDraw->Release();
    }

    bool Version(OSVERSIONINFO& info) override
    {
        // GetVersionEx reads the structure's size to learn which form it was given, so the size
        // must be set first.
        info.dwOSVersionInfoSize = sizeof info;
        return GetVersionEx(&info) != FALSE;
    }

    DirectInputOpening OpenDirectInput() override
    {
        ProbeLibrary directInput("DINPUT.DLL");
        if (!directInput.Loaded())
            return DirectInputOpening::LibraryMissing;
        return directInput.Export<FARPROC>("DirectInputCreateA") != nullptr ? DirectInputOpening::Present
                                                                            : DirectInputOpening::CreateMissing;
    }

    DirectDrawOpening OpenDirectDraw() override
    {
        if (!m_ddraw.Loaded())
            return DirectDrawOpening::LibraryMissing;
        const auto create = m_ddraw.Export<DirectDrawCreateFunction>("DirectDrawCreate");
        if (create == nullptr)
            return DirectDrawOpening::CreateMissing;
        // A null GUID asks for the default display device; the object kept in m_directDraw is what
        // the later questions use and what the destructor releases.
        if (FAILED(create(nullptr, &m_directDraw, nullptr)) || m_directDraw == nullptr)
            return DirectDrawOpening::CreateFailed;
        return DirectDrawOpening::Created;
    }

    bool HasDirectDraw2() override { return AnswersInterface(m_directDraw, IID_IDirectDraw2); }

    bool SetNormalCooperativeLevel() override
    {
        return SUCCEEDED(m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    }

    bool CreatePrimarySurface() override
    {
        DDSURFACEDESC desc {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        return SUCCEEDED(m_directDraw->CreateSurface(&desc, &m_surface, nullptr)) && m_surface != nullptr;
    }

    bool SurfaceHasVersion3() override { return AnswersInterface(m_surface, IID_IDirectDrawSurface3); }
    bool SurfaceHasVersion4() override { return AnswersInterface(m_surface, IID_IDirectDrawSurface4); }

private:
    ProbeLibrary m_ddraw { "DDRAW.DLL" };
    IDirectDraw4* m_directDraw { nullptr };
    IDirectDrawSurface4* m_surface { nullptr };
};

struct VideoDriverList {
    CString* text;
};

// The entry without a GUID is written with no leading line break, and each other entry on its own
// line with a trailing blank; returning TRUE keeps the enumeration going.
BOOL AppendVideoDriver(GUID* guid, char* description, char* name, void* context)
{
    CString& text = *static_cast<VideoDriverList*>(context)->text;
    if (guid == nullptr)
        text.AppendFormat("%s(%s)", description, name);
    else
        text.AppendFormat("\n%s(%s) ", description, name);
    return TRUE;
}

} // namespace

DirectXLevel ProbeDirectX(DirectXAnswers& answers)
{
    DirectXLevel level;
    OSVERSIONINFO info {};
    if (!answers.Version(info))
        return level;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        level.platform = kDirectXPlatformNT;
        // NT before version 4 reports nothing at all, not even the platform.
        if (info.dwMajorVersion < 4)
            return DirectXLevel {};
        // NT 4 stops here and asks only DirectInput, giving 3 when it is present and 2 otherwise;
        // later NT versions go on to the DirectDraw steps, as the other platform does.
        if (info.dwMajorVersion == 4) {
            level.version = answers.OpenDirectInput() == DirectInputOpening::Present ? kDirectX3 : kDirectX2;
            return level;
        }
    } else {
        level.platform = kDirectXPlatformWindows;
    }
    // Any failure to get a DirectDraw object discards the whole level, platform included.
    switch (answers.OpenDirectDraw()) {
    case DirectDrawOpening::LibraryMissing:
        return DirectXLevel {};
    case DirectDrawOpening::CreateMissing:
        OutputDebugString("Couldn't LoadLibrary DDraw\r\n");
        return DirectXLevel {};
    case DirectDrawOpening::CreateFailed:
        OutputDebugString("Couldn't create DDraw\r\n");
        return DirectXLevel {};
    case DirectDrawOpening::Created:
        break;
    }
    // From here each step passed raises the version: DirectDraw alone gives 1, its second
    // interface 2, DirectInput 3.
    level.version = kDirectX1;
    if (!answers.HasDirectDraw2()) {
        OutputDebugString("Couldn't QI DDraw2\r\n");
        return level;
    }
    level.version = kDirectX2;
    switch (answers.OpenDirectInput()) {
    case DirectInputOpening::LibraryMissing:
        OutputDebugString("Couldn't LoadLibrary DInput\r\n");
        return level;
    case DirectInputOpening::CreateMissing:
        OutputDebugString("Couldn't GetProcAddress DInputCreate\r\n");
        return level;
    case DirectInputOpening::Present:
        break;
    }
    level.version = kDirectX3;
    // Failing the cooperative level or the primary surface drops the version to none but keeps the
    // platform.
    if (!answers.SetNormalCooperativeLevel()) {
        OutputDebugString("Couldn't Set coop level\r\n");
        level.version = kDirectXNone;
        return level;
    }
    if (!answers.CreatePrimarySurface()) {
        OutputDebugString("Couldn't CreateSurface\r\n");
        level.version = kDirectXNone;
        return level;
    }
    if (!answers.SurfaceHasVersion3())
        return level;
    // A surface without the third interface stays at 3; with it, the fourth interface decides
    // between 6 and 5.
    level.version = answers.SurfaceHasVersion4() ? kDirectX6 : kDirectX5;
    return level;
}

DirectXLevel GetDirectXVersion()
{
    PlatformDirectX answers;
    return ProbeDirectX(answers);
}

// Each branch catches versions below the next step, so a version reads as the highest step it
// reaches; for example, a value between kDirectX5 and kDirectX6 gives "DirectX 5".
CString DirectXVersionText(DWORD version)
{
    if (version < kDirectX1)
        return "Not Installed";
    if (version < kDirectX2)
        return "DirectX 1";
    if (version < kDirectX3)
        return "DirectX 2";
    if (version < 0x400)
        return "DirectX 3";
    if (version < kDirectX5)
        return "DirectX 4";
    if (version < kDirectX6)
        return "DirectX 5";
    return "At least DirectX 6";
}

void GetVideoDrivers(CString& text)
{
    ProbeLibrary ddraw("DDRAW.DLL");
    const auto enumerate = ddraw.Export<DirectDrawEnumerateFunction>("DirectDrawEnumerateA");
    if (enumerate == nullptr)
        return;
    // The entries go into a copy so that a failed enumeration leaves the text as it was.
    CString drivers = text;
    VideoDriverList list { &drivers };
    if (SUCCEEDED(enumerate(&AppendVideoDriver, &list)))
        text = drivers;
}

} // namespace feedback
