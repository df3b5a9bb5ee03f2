#pragma once

// A mesh element of a placed model (floors, walls, ceilings, doors' frames). It follows its
// model's attached state; only attached, collidable elements collide with the user. Its value
// word 6 makes a collision call the owner scene's OnCollide.

#include "rtzy/rtzyPropSet.h"

#include "zolt/world/Prop.h"

#include <cstdint>
#include <memory>

#include "zolt/world/Forward.h"

inline constexpr int kElementValueNone = -1;
inline constexpr int kElementValueCollide = 6;
inline constexpr int kElementValueDoor = 9;

class zoltPropElement : public rtzyPropElement {
public:
    zoltPropElement() = default;
    zoltPropElement(rtzyPropSet* set, D3DRMGROUPINDEX group)
        : rtzyPropElement(set, group)
    {
    }
    // Deletes the wall picture with the element.
    ~zoltPropElement() override = default;

    // The wall picture shown on this element (deleted with it); set by the wall picture itself.
    void SetWallPicture(std::unique_ptr<CObject> picture) { wallPicture = std::move(picture); }
    CObject* GetWallPicture() const { return wallPicture.get(); }

    int value = kElementValueNone;
    int kind = kPropKindDefault;
    bool attached = false;
    bool collidable = true;
    // A word the place keeps here: a door keeps its leaf prop, a screen script its value. Never
    // owned (the wall picture has a field of its own).
    std::intptr_t link = 0;
    zoltScene* owner = nullptr;

private:
    std::unique_ptr<CObject> wallPicture;
};
