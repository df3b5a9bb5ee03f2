#pragma once

// A prop of a place: one mesh on a frame of its own, cloned from a prop group's master. It can
// be picked (its pick code routes the pick), collide with the user (while attached and
// collidable), run an animation script, hold a sound, and carry a wall picture (kind 14).
//
// Every move or turn made through the prop recomputes its collision box from its mesh, in the
// world coordinates of that moment.

#include "rtzy/rtzyProp.h"

#include <cstdint>
#include <memory>
#include <span>

#include "zolt/world/ScriptWord.h"

#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

// Kinds that the kit itself gives meaning to; the places number the rest.
inline constexpr int kPropKindDoorLeaf = 0;
inline constexpr int kPropKindWallPicture = 14;
inline constexpr int kPropKindDefault = 26;
// Pick codes that route a pick to the prop's owner 3D control (single picks; 4 also double).
inline constexpr int kPickCodeNone = -1;
inline constexpr int kPickCodeControl = 3;
inline constexpr int kPickCodeControlDouble = 4;

class zoltProp : public rtzyProp {
public:
    // Its own parentless frame, bound to the prop.
    zoltProp();
    // Lets go of the sound, then deletes the script runner and the wall picture.
    ~zoltProp() override;

    // Relative to the parent; the box follows.
    bool SetPosition(float x, float y, float z);
    bool SetPosition(const D3DVECTOR& position) { return SetPosition(position.x, position.y, position.z); }
    // In the prop's own coordinates (combined before its transform); the box follows.
    bool Translate(float x, float y, float z) { return Translate(x, y, z, D3DRMCOMBINE_BEFORE); }
    bool Translate(float x, float y, float z, D3DRMCOMBINETYPE combine);
    // About the axis in the prop's own coordinates; the box follows.
    bool Rotate(float x, float y, float z, float angle);
    // The texture, and on success a white frame colour so that it shows untinted.
    bool SetTexture(rtzyTexture* texture);

    // A new runner bound to this prop (any earlier one is deleted).
    void CreateScript();
    // Starts the script on the runner; nothing when the prop has none.
    void RunScript(std::span<const zoltScriptWord> script);
    zoltPropScript* GetScript() const { return script.get(); }

    void SetSound(zoltSound* held) { sound = held; }
    // Hands the sound back to the sound manager and forgets it.
    void ReleaseSound();

    // The wall picture shown on this prop (deleted with it); set by the wall picture itself.
    void SetWallPicture(std::unique_ptr<CObject> picture) { wallPicture = std::move(picture); }
    CObject* GetWallPicture() const { return wallPicture.get(); }

    int pickCode = kPickCodeNone;
    int kind = kPropKindDefault;
    int attached = 0;
    int collidable = 1;
    // The value word that script operation 13 sets (pointer-sized, as a place may keep one there).
    std::intptr_t picture = 0;
    // The scene, sign, door or 3D control that placed the prop; not owned.
    CObject* owner = nullptr;

private:
    // Kind 14's wall picture. Kept apart from the value word so that a script can never turn a
    // number into something deleted.
    std::unique_ptr<CObject> wallPicture;
    std::unique_ptr<zoltPropScript> script;
    zoltSound* sound = nullptr; // the sound manager's
};
