/*
 * Attaches a numbered poster texture to one prop or mesh element and remembers its number. Every
 * constructor calls Adopt, which marks the target as a wall picture, makes it not collidable,
 * hands it ownership of the picture, then shows the stored or a freshly drawn number. SetPicture
 * always writes the number back, so a drawn number is stored the first time it is shown. storeMode
 * picks the store: the place's int, a database setting by element key and slot, or a keyed entry.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/WallPicture.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// The place forms leave storeMode at PlaceInt.
zoltWallPicture::zoltWallPicture(zoltProp* prop, bool portrait, int* placeNumber)
    : prop(prop)
    , portrait(portrait)
    , placeNumber(placeNumber)
{
    Adopt();
}

zoltWallPicture::zoltWallPicture(zoltProp* prop, bool portrait, LONG elementKey, int slot, zoltPictureStore mode)
    : prop(prop)
    , portrait(portrait)
    , storeMode(mode)
    , elementKey(elementKey)
    , slot(slot)
{
    Adopt();
}

zoltWallPicture::zoltWallPicture(zoltPropElement* element, bool portrait, int* placeNumber)
    : element(element)
    , portrait(portrait)
    , placeNumber(placeNumber)
{
    Adopt();
}

zoltWallPicture::zoltWallPicture(zoltPropElement* element, bool portrait, LONG elementKey, int slot,
    zoltPictureStore mode)
    : element(element)
    , portrait(portrait)
    , storeMode(mode)
    , elementKey(elementKey)
    , slot(slot)
{
    Adopt();
}

void zoltWallPicture::Adopt()
{
    // The prop is checked first; with neither set, a number is still chosen and stored, but no
    // texture is shown.
    if (prop) {
        prop->kind = kPropKindWallPicture;
        prop->collidable = 0;
        prop->SetWallPicture(std::unique_ptr<CObject>(this));
    } else if (element) {
        element->kind = kPropKindWallPicture;
        element->collidable = false;
        element->SetWallPicture(std::unique_ptr<CObject>(this));
    }
    SetPicture(GetPicture());
}

int zoltWallPicture::GetPicture() const
{
    // A -1 in the place int and a failed database lookup both fall through to a random draw.
    int number = -1;
    switch (storeMode) {
    case zoltPictureStore::PlaceInt:
        if (placeNumber && *placeNumber != -1)
            return *placeNumber;
        break;
    case zoltPictureStore::Slot:
        // The manager counts the three picture settings from 1.
        if (TheDatabaseManager().GetPicture(elementKey, slot + 1, number))
            return number;
        break;
    case zoltPictureStore::Keyed:
        if (TheDatabaseManager().GetPictureByKey(elementKey, DWORD(slot), number))
            return number;
        break;
    }
    return RandomPicture();
}

int zoltWallPicture::RandomPicture() const
{
    // Landscape numbers run 0 to 11 and portrait 0 to 17, matching the 1-based file names once
    // TextureName adds one.
    return std::rand() % (portrait ? kPortraitCount : kLandscapeCount);
}

std::string zoltWallPicture::TextureName(bool portrait, int number)
{
    char name[32];
    // For example, portrait number 0 gives pic_p1.bmp.
    std::snprintf(name, sizeof name, portrait ? "pic_p%u.bmp" : "pic_l%u.bmp", unsigned(number + 1));
    return name;
}

void zoltWallPicture::SetPicture(int number)
{
    // When the texture isn't found, the target keeps its current texture, but the number is still
    // stored.
    if (rtzyTexture* texture = TheResourcer().textures.Find(TextureName(portrait, number), true)) {
        if (prop)
            prop->SetTexture(texture);
        else if (element)
            element->SetTexture(texture);
    }
    StorePicture(number);
}

void zoltWallPicture::StorePicture(int number)
{
    switch (storeMode) {
    case zoltPictureStore::PlaceInt:
        if (placeNumber)
            *placeNumber = number;
        break;
    case zoltPictureStore::Slot:
        TheDatabaseManager().SetPicture(elementKey, slot + 1, number);
        break;
    case zoltPictureStore::Keyed:
        TheDatabaseManager().SetPictureByKey(elementKey, DWORD(slot), number);
        break;
    }
}
