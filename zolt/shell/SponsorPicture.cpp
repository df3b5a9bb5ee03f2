/*
 * Shows a sponsor's picture as a hover overlay. Create takes the picture from the shared sprite
 * list, or else reads it from the artwork store into that list. It then has the overlay placed for
 * the picture's size and lifetime. Draw paints frame 0 at the placed position once the overlay is
 * built.
 */
#include "zolt/shell/SponsorPicture.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

// The 3D library makes a 1 by 1 sheet of a record the store lacks; a missing picture must fail.
bool SponsorStoreHolds(ZyDataStore& store, std::string_view name)
{
    // The record key is the name before its first dot in lower case: "sponsor3.bmp" is looked up
    // as "sponsor3". An empty key counts as absent.
    std::string key(name.substr(0, name.find('.')));
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (key.empty() || store.Get(key, data, size) != 0)
        return false;
    // Only presence matters, so the data read is freed at once.
    store.Free(data);
    return true;
}

}

zoltSponsorPicture::zoltSponsorPicture()
    : zoltHoverOverlay(CMDMSG_CLOSE_SPONSOR, CMDDATA_SPONSOR_DONE)
{
}

bool zoltSponsorPicture::Create(zoltMessageTarget* owner, int index)
{
    Begin(owner);
    if (index < 0 || index >= int(kPictures.size()))
        return false;
    auto& resources = TheResourcer();
    const char* name = kPictures[std::size_t(index)];
    m_picture = resources.sprites.Find(name);
    if (m_picture == nullptr) {
        if (resources.directDraw == nullptr)
            return false;
        ZyDataStore store;
        if (store.Open(zoltResourcer::kArtworkStore, true) != 1)
            return false;
        auto sprite = std::make_unique<rtzySprite>();
        const bool loaded
            = SponsorStoreHolds(store, name) && sprite->CreateFromBMP(*resources.directDraw, store, name, 1, 0x000000, false);
        store.Close();
        if (!loaded) {
            DebugLog("\r\nzoltSponsorPicture::Create couldn't load '%s'", name);
            return false;
        }
        m_picture = sprite.get();
        // The list takes the sprite over, and m_picture stays a borrowed pointer.
        resources.sprites.AddTail(sprite.release());
    }
    Place(m_picture->GetFrameWidth(), m_picture->GetFrameHeight(), kLifetime);
    return true;
}

void zoltSponsorPicture::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr || !Built())
        return;
    m_picture->m_currentFrame = 0;
    m_picture->SetPosition(m_x, m_y);
    m_picture->Draw(*surface, false);
}
