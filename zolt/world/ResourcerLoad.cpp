/*
 * Loads everything the resourcer keeps at start-up, from two data stores and the model files. Load
 * first builds the no-preview DIB from a bitmap resource. It then opens the Artwork store and
 * reads its DIBs, sprite sheets, fixed textures, the table texture, prop groups and models, and
 * sets decal transparency on five textures. After that it reopens the store as Artwork1 for that
 * store's textures and sprites. LoadSprites and LoadFixedTextures do the work for both stores, and
 * each stage reports to the splash through Status and Step. The directDraw handle must be
 * deposited before Load, or the first sprite sheet fails.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/LoadProgress.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/ResourceNames.h"
#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"

#include "platform/core/CTime.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

// The current local time, used by the log lines that time the sprite and model stages.
CString Now()
{
    return CTime::GetCurrentTime().Format("%#c");
}

// The record a sheet or texture name stands for: its name up to the first "." in lower case.
std::string RecordName(std::string_view name)
{
    // Example: "Wall_A.bmp" gives "wall_a"; a name with no "." is used whole.
    std::string key(name.substr(0, name.find('.')));
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// True only when the store yields the record; the data fetched to prove it is freed at once. A
// non-zero result from Get, or an empty key (a name starting with "."), counts as missing.
bool HasRecord(ZyDataStore& store, std::string_view name)
{
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    const std::string key = RecordName(name);
    if (key.empty() || store.Get(key, data, size) != 0)
        return false;
    store.Free(data);
    return true;
}

} // namespace

bool zoltResourcer::LoadSprites(ZyDataStore& store, std::span<const zolt::SpriteSheetName> sheets, int steps)
{
    const int count = int(sheets.size());
    // Each sheet steps at most once, so the splash gets min(steps, count) steps: with 16 steps
    // over 20 sheets, a sheet steps only when (i + 1) * 16 / 20 rises, which happens for 16 of
    // them.
    for (int i = 0; i < count; ++i) {
        const zolt::SpriteSheetName& sheet = sheets[std::size_t(i)];
        // The 3D library makes a 1 by 1 sheet of a missing record; a missing sheet is a failure here.
        auto sprite = std::make_unique<rtzySprite>();
        // The first failure ends the list with false; sheets added before it stay in the list.
        if (!directDraw || !HasRecord(store, sheet.name)
            || !sprite->CreateFromBMP(*directDraw, store, sheet.name, sheet.frames, sheet.colourKey, false)) {
            DebugLog("\r\nzoltResourcer::Load couldn't load sprite '%s'.", sheet.name);
            return false;
        }
        sprites.AddTail(sprite.release());
        // The list's steps spread evenly over its sheets.
        if ((i + 1) * steps / count > i * steps / count)
            Step();
    }
    return true;
}

// Never fails and appends one texture per name, in order; without a current library every entry is
// an empty texture carrying only its name.
void zoltResourcer::LoadFixedTextures(ZyDataStore& store, std::span<const char* const> names)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    for (const char* name : names) {
        std::unique_ptr<rtzyTexture> texture;
        if (library)
            texture = library->CreateTextureFromDataStore(store, name, true);
        // Kept even when it did not load: the places find it by name.
        if (!texture)
            texture = std::make_unique<rtzyTexture>(nullptr, nullptr, name);
        textures.AddTail(texture.release());
    }
}

bool zoltResourcer::Load()
{
    // The back surface's DC, when there is one, is lent to the bitmap load and given back straight
    // after; a bitmap that does not load is simply not listed.
    HDC dc = nullptr;
    if (backSurface)
        backSurface->GetDC(&dc);
    auto noPreview = std::make_unique<zoltDIB>();
    if (noPreview->LoadFromResource(zolt::kNoPreviewBitmap, zolt::kNoPreviewDibName, dc))
        dibs.AddTail(noPreview.release());
    if (dc)
        backSurface->ReleaseDC(dc);

    ZyDataStore store;
    // Returns before any splash step is counted.
    if (!store.Open(kArtworkStore, true)) {
        DebugLog("\r\nzoltResourcer::Load couldn't open the store '%s'.", kArtworkStore);
        return false;
    }

    const auto dibNames = zolt::ArtworkDibNames();
    DebugLog("\r\n\r\n---> There are %u DIBs to load.\r\n\r\n", unsigned(dibNames.size()));
    Status("Loading memory resident DIBs...");
    // One step for the stage, then one per DIB whether or not it loaded.
    Step();
    for (const char* name : dibNames) {
        auto dib = std::make_unique<zoltDIB>();
        if (dib->LoadFromDataStore(store, name))
            dibs.AddTail(dib.release());
        Step();
    }

    DebugLog("\r\n\r\n---> Loading memory-resident sprites.");
    DebugLog("\r\nStarting to load sprites at: %s\r\n", Now().c_str());
    Status("Loading Sprites...");
    Step();
    // A missing sheet ends the whole Load; the DIBs already listed stay until Close.
    if (!LoadSprites(store, zolt::ArtworkSprites(), kArtworkSpriteSteps))
        return false;
    DebugLog("\r\nEnd load sprites at: %s\r\n", Now().c_str());

    LoadFixedTextures(store, zolt::ArtworkTextures());
    Step();
    // The count logged is the single table texture loaded next.
    DebugLog("\r\n\r\n---> There are %u textures to load. (excluding textures only referenced in models).\r\n\r\n", 1u);
    if (rtzyDirectX* library = rtzyDirectX::Current()) {
        // Unlike the fixed textures, the table texture is listed only when it loads.
        if (auto texture = library->CreateTextureFromDataStore(store, zolt::kTableTexture, true))
            textures.AddTail(texture.release());
    }
    Step();

    const auto groupFiles = zolt::PropGroupFiles();
    Status("Loading Models...");
    Step();
    DebugLog("\r\nStarted loading models at: %s\r\n", Now().c_str());
    DebugLog("\r\n\r\n---> There are %u models to load.\r\n\r\n", unsigned(groupFiles.size()));
    for (const char* file : groupFiles) {
        auto group = std::make_unique<zoltPropGroup>();
        if (group->Load(file))
            groups.AddTail(group.release());
        Step();
    }
    DebugLog("\r\nEnded loading models at: %s\r\n", Now().c_str());

    DebugLog("\r\n-------------- loading propsets ------------------------\r\n");
    for (const char* file : zolt::ModelFiles()) {
        auto model = std::make_unique<zoltModel>();
        if (model->Load(file))
            models.AddTail(model.release());
        Step();
    }
    DebugLog("\r\n-------------- loading propsets end ---------------------\r\n");

    struct Decal {
        const char* name;
        D3DCOLOR colour;
    };
    static constexpr Decal kDecals[] = {
        { "el_door1.bmp", 0xffffff },
        { "3d_arr_off.bmp", 0x8c8484 },
        { "3d_arr_on.bmp", 0x8c8484 },
        { "3d_cen_off.bmp", 0x8c8484 },
        { "3d_cen_on.bmp", 0x8c8484 },
    };
    // A name that is not in the texture list is skipped; each one found takes its colour as the
    // see-through key.
    for (const Decal& decal : kDecals) {
        if (rtzyTexture* texture = textures.Find(decal.name, true)) {
            texture->SetDecalTransparency(true);
            texture->SetDecalTransparentColor(decal.colour);
        }
    }

    store.Close();
    // The same store object is reopened on the second store; its textures load before its sprites,
    // and those sprites are Load's last steps.
    if (!store.Open(kArtwork1Store, true)) {
        DebugLog("\r\nzoltResourcer::Load couldn't open the store '%s'.", kArtwork1Store);
        return false;
    }
    LoadFixedTextures(store, zolt::Artwork1Textures());
    if (!LoadSprites(store, zolt::Artwork1Sprites(), kArtwork1SpriteSteps))
        return false;
    store.Close();
    return true;
}
