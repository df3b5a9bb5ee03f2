#pragma once

// A framed poster on a prop or a mesh element: landscape ("pic_l1.bmp" .. "pic_l12.bmp") or
// portrait ("pic_p1.bmp" .. "pic_p18.bmp"). Its number is drawn at random once and then kept:
// in an int the place provides, in one of the three picture settings of a file element, or in
// the element's configuration map under a key. The prop or element owns the picture.

#include "fslib/PlatformTypes.h"

#include "platform/core/CObject.h"

#include <string>

#include "zolt/world/Forward.h"

// Where a wall picture keeps its number.
enum class zoltPictureStore {
    PlaceInt = 0, // an int of the place (-1: none chosen yet)
    Slot = 1, // picture setting 0 to 2 of a file element (its third to fifth integers)
    Keyed = 2, // a file element's configuration map, under the slot as key
};

class zoltWallPicture : public CObject {
public:
    static constexpr int kLandscapeCount = 12;
    static constexpr int kPortraitCount = 18;

    // Each form gives the prop or element kind 14, makes it not collidable, hands it this
    // picture to own and shows the stored number (or a random one, then stored). Create them
    // with new; the prop or element deletes them.
    zoltWallPicture(zoltProp* prop, bool portrait, int* placeNumber);
    zoltWallPicture(zoltProp* prop, bool portrait, LONG elementKey, int slot, zoltPictureStore mode);
    zoltWallPicture(zoltPropElement* element, bool portrait, int* placeNumber);
    zoltWallPicture(zoltPropElement* element, bool portrait, LONG elementKey, int slot, zoltPictureStore mode);

    // The stored number, else a random one.
    int GetPicture() const;
    int RandomPicture() const;
    // Shows the picture of that number (when its texture is found) and stores the number.
    void SetPicture(int number);
    void StorePicture(int number);

    // "pic_l%u.bmp" or "pic_p%u.bmp" with number + 1.
    static std::string TextureName(bool portrait, int number);

    zoltProp* prop = nullptr;
    zoltPropElement* element = nullptr;
    bool portrait = false;
    zoltPictureStore storeMode = zoltPictureStore::PlaceInt;
    int* placeNumber = nullptr;
    LONG elementKey = -1;
    int slot = 0;

private:
    void Adopt();
};
