#pragma once

// The 3D browser's shelf of shared things: the settings of "zolt.ini", the fonts, and everything
// loaded once at start-up from the artwork stores and the model files (DIBs, sprite sheets,
// textures, prop groups, models), the world's collidable elements, and the handles the main
// object deposits for every part to use.

#include "fslib/PlatformTypes.h"

#include "zolt/world/Dib.h"
#include "zolt/world/ObList.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/ResourceNames.h"

#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Cdc.h"

#include <array>
#include <span>

#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

class zoltResourcer : public CObject {
public:
    static constexpr const char* kProfileName = "zolt.ini";
    static constexpr const char* kArtworkStore = "Artwork";
    static constexpr const char* kArtwork1Store = "Artwork1";
    static constexpr float kFieldOfView = 80.0f;
    static constexpr int kBrightnessLimit = 255;
    static constexpr double kSpeedLimit = 12.0;
    static constexpr double kAccelLimit = 70.0;
    // Below these the user can hardly move.
    static constexpr double kSlowestSpeed = 0.1;
    static constexpr double kGentlestAccel = 1.0;
    // Steps a successful Load gives the splash.
    static constexpr int kLoadSteps = 207;
    // Steps spread over the two sprite lists.
    static constexpr int kArtworkSpriteSteps = 16;
    static constexpr int kArtwork1SpriteSteps = 2;

    zoltResourcer();
    ~zoltResourcer() override;
    zoltResourcer(const zoltResourcer&) = delete;
    zoltResourcer& operator=(const zoltResourcer&) = delete;

    // Every key of the profile in the order [Debug], [Render], [Browser], the seven fonts, and
    // the texture list's store. Always true.
    bool ReadSettings();
    // Everything of the two stores and the model files, with the splash's steps and the log's
    // lines. False when a store does not open or a sprite sheet does not load; what loaded
    // before stays until Close.
    bool Load();
    // Deletes models, prop groups, DIBs, sprites and textures, in that order. True.
    bool Close();

    // Where Load reports its steps (none: no splash).
    void SetProgress(zoltLoadProgress* progress) { m_progress = progress; }

    GroupList groups;
    rtzyTextureList textures;
    DIBList dibs;
    rtzySpriteList sprites;
    // The master zoltModels that the places clone; owned.
    zoltObList models;
    // The collidable elements of every built place; never owning.
    zoltObList elements;

    // [Debug]
    int brightness = 255;
    int filmControlScrollSpeed = 20;
    int clipCameraScrollSpeed = 10;
    int clipCameraOffset = 100;
    int travellingPreviewRes = 64;
    int pickerScrollRate = 4;
    float userAltitude = 0;
    float cameraAltitude = 0;
    // [Render]
    int directDrawDevice = 1;
    int direct3DDevice = 2;
    int displayWidth = 640;
    int displayHeight = 480;
    int displayBitDepth = 16;
    int shading = 1;
    int bilinearFiltering = 1;
    int dithering = 1;
    int sound = 1;
    float backClip = 0;
    // [Browser]: the user's five speed modes.
    std::array<double, 5> speed {};
    std::array<double, 5> accel {};
    double moveTo = 0;
    double friction = 0;

    float fieldOfView = kFieldOfView;

    HFONT fontSmall = nullptr; // Arial 12 px
    HFONT fontBold = nullptr; // Arial 14 px bold
    HFONT fontNormal = nullptr; // Arial 14 px
    CFont fontHuge; // Arial 28 pt
    CFont fontTiny; // Arial 8 pt
    CFont fontMedium; // Arial 12 pt
    CFont fontMini; // Arial 7 pt

    // Deposited by the main object's set-up; none of them owned here. The viewport is replaced
    // whenever it is made again; its camera is the user's.
    rtzyDirectDraw4* directDraw = nullptr;
    rtzyViewport* viewport = nullptr;
    rtzyDirectDrawSurface4* backSurface = nullptr;
    rtzyDirectDrawSurface4* frontSurface = nullptr;
    HFONT boldFont = nullptr; // Arial 14 px bold
    HFONT largeFont = nullptr; // Arial 32 px, the name boards' lettering
    HFONT symbolFont = nullptr; // Symbol 14 px

private:
    void DeleteFonts();
    bool LoadSprites(ZyDataStore& store, std::span<const zolt::SpriteSheetName> sheets, int steps);
    void LoadFixedTextures(ZyDataStore& store, std::span<const char* const> names);
    void Status(const char* text);
    void Step();

    zoltLoadProgress* m_progress = nullptr;
};

// The program's one resourcer, made at its first use and never destroyed (exit handlers may
// still use it).
zoltResourcer& TheResourcer();
