/*
 * Starts and tears down the full-screen shell. Start runs a fixed chain: DirectDraw, display mode,
 * Direct3D, the flipping surfaces, an optional Z-buffer, the devices, sound, resources, the user,
 * the viewport, the cursor, the control panel, the overlays and the four starting places. It
 * returns a kStart code for the first step that fails. The objects it makes live in devices, view,
 * frames and building, and several are published through TheResourcer() and zolt::Services(). The
 * destructor and Close clear those published pointers, when they still point here, before freeing
 * what they point to. OnActivateApp and OnDeactivateApp open and close the thumbnail store and
 * pause or resume rendering.
 */
#include "zolt/shell/Main.h"

#include "zolt/shell/Clock.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/shell/MainGlobals.h"
#include "zolt/shell/ShellServices.h"
#include "suite/instance/SingleInstanceGuard.h"
#include "zolt/shell/Splash.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/shell/TreeViews.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/SpritePlayer.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "zolt/world/User.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyViewport.h"

#include "platform/core/CTime.h"
#include "platform/display/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <cmath>

namespace {

void Status(const char* text)
{
    // Each status line also advances the splash progress by one step.
    TheSplash().SetStatusText(text);
    TheSplash().Increment();
}

void LogTime()
{
    DebugLog("\r\nTime is now: %s\r\n", CTime::GetCurrentTime().Format("%#c").c_str());
}

// A failed save leaves the index on disk as it was, without the thumbnails listed since it was
// opened (they are made again when next needed); the log says so.
void CloseThumbnailStore()
{
    // A nonzero return from Close is counted as a failed save.
    if (TheThumbDatabase().Close() != 0)
        DebugLog("\r\nCould not write %s.idx", zoltThumbDatabase::kIndexBase);
}

HFONT MainFont(const char* face, int height, int weight)
{
    // A width of 0 lets the font mapper choose. Italic, underline and strike-out are all off.
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, VARIABLE_PITCH, face);
}

} // namespace

bool zoltMainHost::FreeDiskBytes(std::uint64_t& bytes)
{
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    // A null root asks about the drive of the current directory.
    if (!GetDiskFreeSpace(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return false;
    // Multiplied in 64 bits, so a large free count cannot overflow a DWORD.
    bytes = std::uint64_t(freeClusters) * sectorsPerCluster * bytesPerSector;
    return true;
}

bool zoltMainHost::KeyDown(int virtualKey)
{
    // The high bit is set while the key is held at the moment of the call.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool zoltMainHost::KeyPressed(int virtualKey)
{
    // Also true when the low bit reports a press since the previous query.
    return (GetAsyncKeyState(virtualKey) & 0x8001) != 0;
}

void zoltMainHost::PostClose(HWND window)
{
    if (window)
        PostMessage(window, WM_CLOSE, 0, 0);
}

zoltMain::zoltMain(zoltPlaceFactory& placeFactory, zoltMainHost& mainHost)
    : places(placeFactory)
    , host(mainHost)
    , m_treeViews(std::make_unique<zoltTreeViews>())
{
    // Listening to the tree from the start.
    m_treeViews->TreeChanged(TheDatabaseManager().GetRoot());
}

void zoltMain::RefreshViewsOnTreeChange()
{
    // Views are refreshed only when the tree views report that the root's tree changed.
    if (m_treeViews->TreeChanged(TheDatabaseManager().GetRoot()))
        MessagePump(CMDMSG_REFRESH, 0, nullptr);
}

zoltMain::~zoltMain()
{
    // Owned objects go before the devices they draw with. Published pointers are cleared only when
    // they still point at this object's own.
    m_doomed.DeleteAll();
    m_doomedScenes.DeleteAll();
    devices.suspendCache.reset();
    spritePlayer.reset();
    controls.DeleteAll();
    controlPanel = nullptr;
    overlayState.toolTip = nullptr;
    overlayState.walkThrough = nullptr;
    overlayState.clock = nullptr;
    pointer.reset();
    scenes.DeleteAll();
    building.foyer = nullptr;
    building.lobby = nullptr;
    building.lift = nullptr;
    building.liftLobby = nullptr;
    building.browser = nullptr;
    if (TheUser() == user.get())
        TheUser() = nullptr;
    user.reset();
    devices.ambientLight.reset();
    view.sceneFrame.reset();
    frames.frameCounter.reset();
    zoltResourcer& resources = TheResourcer();
    // The device objects are freed in the reverse order of their creation in Start: viewport,
    // devices, surfaces, Direct3D, then DirectDraw.
    if (resources.viewport == devices.viewport.get())
        resources.viewport = nullptr;
    devices.viewport.reset();
    devices.retainedDevice.reset();
    devices.zBuffer.reset();
    devices.device.reset();
    if (resources.frontSurface == devices.primarySurface.get())
        resources.frontSurface = nullptr;
    if (resources.backSurface == devices.backBuffer.get())
        resources.backSurface = nullptr;
    devices.primarySurface.reset();
    devices.backBuffer.reset();
    devices.direct3D.reset();
    if (resources.directDraw == devices.directDraw.get())
        resources.directDraw = nullptr;
    devices.directDraw.reset();
    // Each font is deleted once and nulled, then the resourcer's copies are cleared so nothing
    // keeps a deleted handle.
    for (HFONT* font : { &fonts.boldFont, &fonts.largeFont, &fonts.symbolFont }) {
        if (*font)
            DeleteObject(*font);
        *font = nullptr;
    }
    resources.boldFont = nullptr;
    resources.largeFont = nullptr;
    resources.symbolFont = nullptr;
}

int zoltMain::Start(HWND mainWindow)
{
    zoltResourcer& resources = TheResourcer();
    window = mainWindow;
    DebugLog("\r\n --> DirectDraw Device:%d, Direct3DDevice:%d", resources.directDrawDevice, resources.direct3DDevice);
    DebugLog("\r\n --> Display Width:%d, Height:%d, Bit depth:%d", resources.displayWidth, resources.displayHeight,
        resources.displayBitDepth);
    DebugLog("\r\n --> BiLinear Filtering:%d", resources.bilinearFiltering != 0 ? 1 : 0);

    // The library object the program handed over, else one a test made and initialised, else the
    // program's global object.
    if (library == nullptr)
        library = rtzyDirectX::Current() != nullptr ? rtzyDirectX::Current() : &theDirectX;
    // Nothing has been created yet, so this failure leaves nothing for the destructor.
    if (!library->Initialise())
        return kStartLibrary;

    // A device number the machine does not have (a damaged or foreign "zolt.ini") means the first
    // device, as a fresh file says.
    if (library->GetDirectDrawDevice(resources.directDrawDevice) == nullptr && library->GetDirectDrawDeviceCount() > 0) {
        DebugLog("\r\n --> No DirectDraw Device %d: using device 0.", resources.directDrawDevice);
        resources.directDrawDevice = 0;
    }
    devices.directDraw = library->CreateDirectDraw(resources.directDrawDevice);
    if (!devices.directDraw)
        return kStartDirectDraw;
    DebugLog("\r\n --> rtzyDirectDraw4 object created.");

    // Exclusive full-screen access must be granted before the display mode can be changed.
    if (!devices.directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        return kStartCooperativeLevel;
    DebugLog("\r\n --> rtzyDirectDraw4::SetCooperativeLevel passed.");

    if (!devices.directDraw->SetDisplayMode(resources.displayWidth, resources.displayHeight, resources.displayBitDepth, 0, 0)) {
        // A size or depth the display cannot take (a damaged or hand-edited "zolt.ini") means the
        // mode a fresh file names, as an unknown device means the first one.
        DebugLog("\r\n --> No display mode %dx%dx%d: using %dx%dx%d.", resources.displayWidth, resources.displayHeight,
            resources.displayBitDepth, kFallbackWidth, kFallbackHeight, kFallbackBitDepth);
        resources.displayWidth = kFallbackWidth;
        resources.displayHeight = kFallbackHeight;
        resources.displayBitDepth = kFallbackBitDepth;
        if (!devices.directDraw->SetDisplayMode(kFallbackWidth, kFallbackHeight, kFallbackBitDepth, 0, 0))
            return kStartDisplayMode;
    }
    // Tells Close that the display mode must be restored.
    devices.modeSet = 1;
    DebugLog("\r\n --> rtzyDirectDraw4::SetDisplayMode passed.");

    devices.direct3D = devices.directDraw->CreateDirect3D3();
    if (!devices.direct3D)
        return kStartDirect3D;
    DebugLog("\r\n --> rtzyDirect3D3 object created.");

    const rtzyDirect3DDeviceInfo* deviceInfo = devices.direct3D->GetDevice(resources.direct3DDevice);
    // The same fallback as for DirectDraw: an unknown Direct3D device number means device 0 when
    // any device exists.
    if (deviceInfo == nullptr && devices.direct3D->GetDeviceCount() > 0) {
        DebugLog("\r\n --> No Direct3DDevice %d: using device 0.", resources.direct3DDevice);
        resources.direct3DDevice = 0;
        deviceInfo = devices.direct3D->GetDevice(0);
    }
    if (deviceInfo == nullptr) {
        DebugLog("\r\n --> ERROR: no such Direct3DDevice.");
        return kStartDevice;
    }
    // A hardware device puts the flip chain and the Z-buffer in video memory. Otherwise the
    // Z-buffer goes to system memory.
    const bool hardware = deviceInfo->m_hardware;

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // A complex flip chain with one back buffer. DDSCAPS_3DDEVICE lets Direct3D render into it.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE
        | (hardware ? DDSCAPS_VIDEOMEMORY : 0);
    desc.dwBackBufferCount = 1;
    devices.primarySurface = devices.directDraw->CreateSurface(desc);
    if (!devices.primarySurface) {
        const HRESULT result = devices.directDraw->GetLastResult();
        // The two causes differ only in the log. Both return kStartSurfaces.
        if (result == E_OUTOFMEMORY || result == DDERR_OUTOFVIDEOMEMORY)
            DebugLog("\r\nThere was not enough video memory to create the rendering surfaces.");
        else
            DebugLog("\r\nCreateSurface for fullscreen flipping surface failed.");
        return kStartSurfaces;
    }
    DDSCAPS2 backCaps {};
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    devices.backBuffer = devices.primarySurface->GetAttachedSurface(backCaps);
    if (!devices.backBuffer) {
        DebugLog("\r\nGetAttachedSurface failed to get back buffer.");
        return kStartSurfaces;
    }
    DebugLog("\r\n --> Created Display Buffers okay.");

    // Both buffers start black, so the first flip shows no leftover memory.
    devices.primarySurface->Fill(0, nullptr);
    devices.backBuffer->Fill(0, nullptr);
    view.sceneFrame = library->CreateScene();
    devices.direct3D->EnumZBufferFormats(deviceInfo->m_guid);
    // A Z-buffer is made only when the device lists a format, and the first one is used. Without
    // one, start-up goes on without depth testing.
    if (const rtzyZBufferFormat* format = devices.direct3D->GetZBufferFormat(0)) {
        DDSURFACEDESC2 zdesc {};
        zdesc.dwSize = sizeof zdesc;
        zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zdesc.dwWidth = DWORD(resources.displayWidth);
        zdesc.dwHeight = DWORD(resources.displayHeight);
        zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
        zdesc.ddpfPixelFormat = format->m_format;
        devices.softwareZBuffer = !hardware;
        devices.zBuffer = devices.directDraw->CreateSurface(zdesc);
        if (!devices.zBuffer) {
            DebugLog("\r\nCouldn't create Z-Buffer surface.");
            return kStartZBuffer;
        }
        DebugLog("\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object created.");
        // The Z-buffer is attached before the device is created on the back buffer at 815.
        if (!devices.backBuffer->AddAttachedSurface(*devices.zBuffer)) {
            DebugLog("\r\nFailed to attach Z-buffer.");
            return kStartZBuffer;
        }
        DebugLog("\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object attached.");
        if (view.sceneFrame)
            view.sceneFrame->SetZbufferMode(D3DRMZBUFFER_ENABLE);
        DebugLog("\r\nSet ZBuffer Mode OK");
    }

    devices.device = devices.direct3D->CreateDevice(resources.direct3DDevice, *devices.backBuffer);
    if (!devices.device) {
        DebugLog("\r\nFailed to create rtzyDirect3DDevice3 object.");
        return kStartDevice;
    }
    DebugLog("\r\n --> rtzyDirect3DDevice3 object created.");

    devices.retainedDevice = library->CreateDeviceFromD3D(*devices.direct3D, *devices.device);
    if (!devices.retainedDevice) {
        DebugLog("\r\nFailed to create rtzyDirect3DRMDevice3 object.");
        return kStartRetainedDevice;
    }
    DebugLog("\r\n --> rtzyDirect3DRMDevice3 object created.");

    // Two buffers match the one primary and one back buffer of the flip chain.
    if (!devices.retainedDevice->SetBufferCount(2))
        return kStartBufferCount;
    DebugLog("\r\n --> rtzyDirect3DRMDevice3::SetBufferCount passed.");

    // A nonzero Shading gives Gouraud shading. Zero gives lit, solid flat fill.
    devices.retainedDevice->SetQuality(resources.shading != 0 ? D3DRMRENDER_GOURAUD : D3DRMLIGHT_ON | D3DRMFILL_SOLID);
    devices.retainedDevice->SetTextureQuality(resources.bilinearFiltering != 0 ? D3DRMTEXTURE_LINEAR : D3DRMTEXTURE_NEAREST);
    devices.retainedDevice->SetDither(resources.dithering != 0);

    // Published only now that every device exists. The destructor and Close unpublish them.
    resources.backSurface = devices.backBuffer.get();
    resources.frontSurface = devices.primarySurface.get();
    resources.directDraw = devices.directDraw.get();
    zolt::Services().screenWidth = resources.displayWidth;
    zolt::Services().screenHeight = resources.displayHeight;
    zolt::Services().fontSmall = resources.fontSmall;
    zolt::Services().fontBold = resources.fontBold;
    zolt::Services().fontTiny = HFONT(resources.fontTiny.GetSafeHandle());
    zolt::Services().pickerScrollRate = resources.pickerScrollRate;
    // The splash draws with DirectDraw, so it can only start once the surfaces exist.
    TheSplash().Create(devices.directDraw.get());
    TheSplash().SetTotal(kSplashSteps);
    Status("Loading Sounds...");

    zoltSoundManager& sounds = TheSoundManager();
    sounds.soundSetting = resources.sound != 0;
    // Each step of sound loading advances the splash.
    sounds.progressStep = [] { TheSplash().Increment(); };
    if (!sounds.Initialize(window))
        return kStartSound;
    DebugLog("\r\n --> theResourcer::about to Load.");

    // The splash is hooked up only for the length of Load.
    resources.SetProgress(&TheSplash());
    const bool loaded = resources.Load();
    resources.SetProgress(nullptr);
    if (!loaded)
        return kStartResources;
    DebugLog("\r\n --> theResourcer::Load passed.");

    Status("Creating Scene...");
    // Held to the range the Brighter and Darker buttons keep: a level far below it (a negative
    // Brightness) would leave the building black with no way back by the buttons.
    view.ambientLevel = std::clamp(float(resources.brightness), kAmbientStep, kBrightestAmbient);
    if (view.ambientLevel != float(resources.brightness))
        DebugLog("\r\nzolt.ini: Brightness=%d is out of range (%g to %g); %g is used", resources.brightness,
            double(kAmbientStep), double(kBrightestAmbient), double(view.ambientLevel));
    // The light is added only when both it and the scene frame exist. A missing light does not
    // stop start-up.
    devices.ambientLight = library->CreateLight(D3DRMLIGHT_AMBIENT, AmbientColour(view.ambientLevel));
    if (devices.ambientLight && view.sceneFrame)
        view.sceneFrame->AddLight(devices.ambientLight.get());

    Status("Creating User...");
    // Without a scene frame there is no user, so SetViewport finds no camera and Start returns
    // kStartViewport.
    if (view.sceneFrame) {
        zoltUserSettings settings;
        settings.userAltitude = resources.userAltitude;
        settings.cameraAltitude = resources.cameraAltitude;
        settings.speed = resources.speed;
        settings.accel = resources.accel;
        settings.moveTo = resources.moveTo;
        settings.friction = resources.friction;
        user = std::make_unique<zoltUser>();
        user->Create(*view.sceneFrame, 0.6f, 0.6f, 0.6f, settings);
        user->SetSpeedMode(2);
        user->SetElements(&resources.elements);
        // The destructor clears TheUser() only while it still points at this user.
        TheUser() = user.get();
    }
    DebugLog("\r\n --> SceneInit passed.");

    if (!SetViewport(0)) {
        DebugLog("\r\nFailed to create rtzyDirect3DRMViewport object.");
        return kStartViewport;
    }
    DebugLog("\r\n --> rtzyDirect3DRMViewport object created.");

    Status("Creating Frame Counter...");
    {
        ZyDataStore store;
        if (!store.Open(zoltResourcer::kArtworkStore, true))
            return kStartArtwork;
        frames.frameCounter = std::make_unique<rtzySprite>();
        const bool made = frames.frameCounter->CreateFromBMP(*devices.directDraw, store, "stack.bmp", 11, 0xFFFFFF, false);
        // The store is closed before the result is checked, so a failed load does not leave it
        // open.
        store.Close();
        if (!made)
            return kStartArtwork;
        frames.frameCounter->SetPosition(16, 24);
        frames.frameCounter->m_currentFrame = 0;
    }

    pointer = std::make_unique<zoltCursor>();
    if (!pointer->Init(this, resources.sprites, resources.displayWidth, resources.displayHeight))
        return kStartCursor;
    // The Windows cursor is hidden and held to the screen, and zoltCursor draws the pointer
    // instead.
    SetCursor(nullptr);
    ShowCursor(FALSE);
    view.screenRect = RECT { 0, 0, resources.displayWidth - 1, resources.displayHeight - 1 };
    ClipCursor(&view.screenRect);
    DebugLog("\r\n --> Cursor initialized.");
    LogTime();

    Status("Creating Control Panel...");
    {
        auto panel = std::make_unique<zoltControlPanel>();
        panel->Create(this, pointer.get(), panelChildren, zoltPanelSounds::Manager(), [] { TheSplash().Increment(); });
        panel->hooks.browser = [this] { return building.browser; };
        panel->hooks.escapePressed = [this] { return m_escapePressed; };
        panel->hooks.launch = [this](const CString& program, const CString& parameters, bool close) {
            // True when LaunchFile returns nonzero. The second argument is always empty.
            return bool(host.LaunchFile(program, "", parameters, close));
        };
        controlPanel = panel.get();
        // The controls list owns the panel. controlPanel is a non-owning pointer that teardown
        // nulls.
        AddControl(panel.release());
    }
    DebugLog("\r\n --> Control panel initialized.");
    LogTime();

    spritePlayer = std::make_unique<zoltSpritePlayer>();
    spritePlayer->SetScreenSize(resources.displayWidth, resources.displayHeight);
    spritePlayer->LoadFrames(resources.sprites);
    // The sprite player is made after the panel, so it is handed over through the hook here.
    controlPanel->hooks.spritePlayer = spritePlayer.get();

    Status("Creating Help System...");
    // A missing factory skips the overlay. A factory that returns null stops start-up with
    // kStartArtwork.
    if (overlays.toolTip) {
        overlayState.toolTip = overlays.toolTip(*this);
        if (overlayState.toolTip == nullptr) {
            DebugLog("\r\n --> ToolTip creation failed!.");
            return kStartArtwork;
        }
        AddControl(overlayState.toolTip);
    }
    DebugLog("\r\n --> ToolTip object created okay.");
    if (overlays.walkThrough) {
        overlayState.walkThrough = overlays.walkThrough(*this);
        if (overlayState.walkThrough == nullptr) {
            DebugLog("\r\n --> WalkThrough creation failed!.");
            return kStartArtwork;
        }
        AddControl(overlayState.walkThrough);
    }
    TheSplash().Increment();
    DebugLog("\r\n --> WalkThrough object created okay.");
    {
        // If Create fails, the unique_ptr frees the clock.
        auto made = std::make_unique<zoltClock>();
        if (!made->Create()) {
            DebugLog("\r\n --> Clock creation failed!.");
            return kStartArtwork;
        }
        overlayState.clock = made.get();
        AddControl(made.release());
    }
    DebugLog("\r\n --> Clock object created okay.");

    // Heights are in pixels. Weight 700 is bold and 400 is normal. Main owns the handles and the
    // resourcer gets copies.
    fonts.boldFont = MainFont("Arial", 14, 700);
    fonts.largeFont = MainFont("Arial", 32, 400);
    fonts.symbolFont = MainFont("Symbol", 14, 400);
    resources.boldFont = fonts.boldFont;
    resources.largeFont = fonts.largeFont;
    resources.symbolFont = fonts.symbolFont;
    DebugLog("\r\n --> *** Main initialisation completed okay *** <-- \r\n");
    LogTime();

    if (user)
        user->SetPosition(24.9375f, 0.0f, 5.0f);
    Status("Creating 3D world...");
    // Any place that fails to build ends start-up. The places already added stay in scenes for the
    // destructor.
    if (!BuildWorld(true))
        return kStartArtwork;
    DebugLog("\r\n --> *** Built initial geometry okay *** <-- \r\n");
    LogTime();

    // Rendering and movement are switched on only after everything is built. The timers start from
    // now.
    devices.suspended = false;
    frames.rendering = 1;
    frames.lastTick = frames.lastMinute = timeGetTime();
    walking.movement = true;
    places.ResetOpenDoorCount();

    DDSCAPS2 textureCaps {};
    textureCaps.dwCaps = DDSCAPS_TEXTURE;
    DWORD total = 0;
    DWORD available = 0;
    // The texture memory total is recorded only when the query succeeds.
    if (devices.directDraw->GetAvailableVidMem(&textureCaps, &total, &available)) {
        devices.textureMemory = total;
        DebugLog("\r\nTexture mem total: %u bytes", unsigned(total));
    }

    // The skill-mode dialog is due on a first run or when no user drive is found (-1).
    overlayState.skillModeDialogPending = zoltConfig.FirstRun() || TheDatabaseManager().FindUserDrive() == -1;

    // Tutorial 0 is marked shown only when it was actually created.
    if (!zoltConfig.TutorialShown(0) && zoltConfig.SkillMode() == 1 && overlays.tutorial) {
        if (zoltControl* tutorial = overlays.tutorial(*this, 0, 1)) {
            AddControl(tutorial);
            zoltConfig.SetTutorialShown(0, true);
        }
    }

    // A software Z-buffer means the 320×240 viewport (size 2) and a corridor batch of 1.
    if (devices.softwareZBuffer) {
        SetViewport(2);
        zoltConfig.SetCorridorBatchSize(1);
    }

    Status("Preparing to display...");
    DebugLog("\r\nAbout to render...");
    return kStartOk;
}

bool zoltMain::BuildWorld(bool showProgress)
{
    // The splash advances only when progress is shown. The log line and the time are written
    // either way.
    const auto built = [showProgress](const char* line) {
        if (showProgress)
            TheSplash().Increment();
        DebugLog("%s", line);
        LogTime();
    };

    TheFloorKeys().Reset();
    // The same ground key goes to the database and to the elevator anteroom at 1071.
    const LONG floorKey = TheFloorKeys().ground;
    TheDatabaseManager().SetGroundFloorKey(floorKey);

    {
        std::unique_ptr<zoltFoyerPlace> made = places.NewFoyer();
        if (!made || !made->Create(this, 22.4375f, 0.0f, 2.5f))
            return false;
        built("\r\n---> Built Foyer");
        // Only the foyer is shown. The other three places are built hidden.
        made->Show();
        building.foyer = made.get();
        // scenes takes ownership, and building keeps non-owning pointers.
        AddScene(made.release());
        DebugLog("\r\n---> Showing Foyer");
    }
    {
        std::unique_ptr<zoltLobbyPlace> made = places.NewLobby();
        if (!made)
            return false;
        made->Init(this, this);
        made->Hide();
        building.lobby = made.get();
        AddScene(made.release());
        built("\r\n---> Built Lobby");
    }
    {
        std::unique_ptr<zoltElevatorPlace> made = places.NewElevator();
        if (!made)
            return false;
        // The elevator needs the lobby and the anteroom needs the elevator, which fixes the order
        // these places are built in.
        made->Create(this, building.lobby, 17.4625, 0.0, 1.8875);
        made->Hide();
        building.lift = made.get();
        AddScene(made.release());
        built("\r\n---> Built Elevator");
    }
    {
        std::unique_ptr<zoltElevatorAnteroomPlace> made = places.NewElevatorAnteroom();
        if (!made || !made->Init(this, building.lift, 16.2125f, 0.0f, 5.0f))
            return false;
        made->SetFloor(floorKey);
        made->Hide();
        building.liftLobby = made.get();
        AddScene(made.release());
        built("\r\n---> Built Elevator Anteroom");
    }
    return true;
}

void zoltMain::AddScene(zoltScene* scene)
{
    if (scene == nullptr)
        return;
    // Without a scene frame the scene is still kept in the list, but it is not part of the
    // rendered scene.
    if (view.sceneFrame)
        view.sceneFrame->AddChild(scene);
    scenes.AddTail(scene);
}

bool zoltMain::SetViewport(int size)
{
    DebugLog("\r\nSetViewport size:%u", unsigned(size));
    zoltResourcer& resources = TheResourcer();
    // The old viewport is unpublished and freed first, so after a failure the resourcer has none.
    if (resources.viewport == devices.viewport.get())
        resources.viewport = nullptr;
    devices.viewport.reset();
    if (!devices.retainedDevice)
        return false;

    const int deviceWidth = devices.retainedDevice->GetWidth();
    const int deviceHeight = devices.retainedDevice->GetHeight();
    int width = deviceWidth;
    int height = deviceHeight;
    // Sizes 1 to 3 centre a smaller view, for example size 2 on a 640×480 device gives 320×240 at
    // (160, 120). Size 0 or any other value uses the whole device.
    switch (size) {
    case 1:
        width = 480;
        height = 360;
        break;
    case 2:
        width = 320;
        height = 240;
        break;
    case 3:
        width = 160;
        height = 120;
        break;
    default:
        break;
    }

    rtzyDirectX* maker = library ? library : rtzyDirectX::Current();
    rtzyDirect3DRMFrame3* camera = user ? user->GetCamera() : nullptr;
    // With no library object or no user camera, no viewport is made and false is returned.
    if (maker && camera)
        devices.viewport
            = maker->CreateViewport(*devices.retainedDevice, *camera, (deviceWidth - width) / 2, (deviceHeight - height) / 2, width, height);
    if (!devices.viewport) {
        DebugLog("\r\nFATAL ERROR: zoltMain::SetViewport - Failed to create rtzyDirect3DRMViewport object.");
        return false;
    }

    // The user's box keeps every wall at least kUserBoxHalf from the eye, but the corners of the
    // front clipping rectangle lie farther from the eye than the front distance (1.72 times as far
    // with an 80-degree field in a 4:3 view). At 0.2 the front plane cut away the wall the user
    // stood against at a slant and the void behind it showed. Nearer, so that the whole rectangle
    // stays inside the box; the field scales with it, so the picture is the same.
    const double slope = std::tan(resources.fieldOfView * 0.01745329252 / 2.0);
    const double aspect = double(width) / double(height);
    // At 80 degrees and 4:3 the root is about 1.72 (tan 40° ≈ 0.84; 1 + 0.70 × 2.78 ≈ 2.96), so
    // front is 0.9 × kUserBoxHalf / 1.72, held to at most 0.2.
    const float front = std::min(0.2f, float(0.9 * kUserBoxHalf / std::sqrt(1.0 + slope * slope * (1.0 + aspect * aspect))));
    view.backClip = resources.backClip;
    // A settings file without a usable BackClip would put the back plane before the front one
    // and nothing would ever be drawn: the settings program's own value stands in.
    if (!(view.backClip > front)) {
        DebugLog("\r\nBackClip %g is not beyond the front plane: %g is used", double(view.backClip), double(kDefaultBackClip));
        view.backClip = kDefaultBackClip;
    }
    devices.viewport->SetFront(front);
    devices.viewport->SetBack(view.backClip);
    // The field is the half-width at the front plane, slope × front, so the viewing angle stays
    // the same whatever front is.
    devices.viewport->SetField(float(slope * front));

    // The size is recorded only once the viewport exists.
    view.viewportSize = size;
    view.viewportWidth = width;
    view.viewportHeight = height;
    resources.viewport = devices.viewport.get();
    return true;
}

void zoltMain::AddControl(zoltControl* control)
{
    if (control)
        controls.AddTail(control);
}

zoltDialog* zoltMain::AddDialog(int replyMessage, int kind, const char* line1, const char* line2, const char* line3,
    const char* line4)
{
    auto dialog = std::make_unique<zoltDialog>();
    // A dialog without its picture still answers at its first tick, so it is kept either way.
    dialog->Create(this, replyMessage, kind, -1, -1, line1, line2, line3, line4);
    zoltDialog* added = dialog.get();
    AddControl(dialog.release());
    return added;
}

void zoltMain::HideAllScenes()
{
    for (POSITION position = scenes.GetHeadPosition(); position;)
        if (auto* scene = static_cast<zoltScene*>(scenes.GetNext(position)))
            scene->Hide();
}

void zoltMain::OnActivateApp()
{
    // The preview generator writes the thumbnail store; it must be gone before the store opens.
    // A bounded wait: a generator that does not close in time is left running.
    const DWORD started = timeGetTime();
    // WM_CLOSE is posted every 50 ms until the previewer's window is gone or 15 seconds have
    // passed.
    while (HWND previewer = FindInstanceWindow(kPixmillInstanceName)) {
        PostMessage(previewer, WM_CLOSE, 0, 0);
        if (timeGetTime() - started >= 15000) {
            DebugLog("\r\nPixmill did not close in time");
            break;
        }
        Sleep(50);
    }
    TheThumbDatabase().Open(zoltThumbDatabase::kStorePath);

    ClipCursor(&view.screenRect);
    if (pointer)
        pointer->CentreOnScreen();
    Restore();
    // lastTick is reset so the time spent inactive is not counted as one long frame.
    frames.lastTick = timeGetTime();

    // With no browser open, a database-update notice is shown. The pointer moves 90 pixels down,
    // and the notice's address is passed on through the deferred post.
    if (building.browser == nullptr) {
        SettleNotice();
        zoltDialog* notice = AddDialog(CMDMSG_DLG_DBUPDATE, 22);
        if (pointer) {
            const POINT at = pointer->GetPosition();
            pointer->SetPosition(at.x, at.y + 90);
        }
        deferred.Post(kStateUpdateDatabase, reinterpret_cast<std::intptr_t>(notice), 2);
    }
    for (POSITION position = scenes.GetHeadPosition(); position;)
        if (auto* scene = static_cast<zoltScene*>(scenes.GetNext(position)))
            scene->OnActivateApp();
    // Rendering resumes only after the store, surfaces and scenes are ready.
    frames.rendering = 1;
}

void zoltMain::OnDeactivateApp()
{
    frames.rendering = 0;
    // Rendering stops and the store is saved while the program is not active.
    CloseThumbnailStore();
}

void zoltMain::Restore()
{
    // Only the primary is restored. Restoring a complex flip chain's primary also restores its
    // attached back buffer.
    if (devices.backBuffer && devices.backBuffer->IsLost()) {
        DebugLog("\r\n--->> Restoring Surface...");
        if (devices.primarySurface)
            devices.primarySurface->Restore();
    }
}

void zoltMain::Close()
{
    // The display mode is put back first, and only when Start had changed it.
    if (devices.modeSet && devices.directDraw)
        devices.directDraw->RestoreDisplayMode();
    // The places and controls still hold clones of the shared resources and sprites of its
    // lists; they go first so nothing is left pointing into what the resourcer frees.
    m_doomed.DeleteAll();
    m_doomedScenes.DeleteAll();
    controls.DeleteAll();
    controlPanel = nullptr;
    overlayState.toolTip = nullptr;
    overlayState.walkThrough = nullptr;
    overlayState.clock = nullptr;
    scenes.DeleteAll();
    building.foyer = nullptr;
    building.lobby = nullptr;
    building.lift = nullptr;
    building.liftLobby = nullptr;
    building.browser = nullptr;
    // The sprite player and pointer are freed after the controls that used them.
    spritePlayer.reset();
    pointer.reset();
    // Logs its own closing lines as it frees each list.
    TheResourcer().Close();
    TheSoundManager().Close();
    // Closed here, while the log is still written, rather than as the program's statics go.
    CloseThumbnailStore();
}
