/*
 * Implements zoltProp's moves and turns, each followed by a fresh default collision box, along
 * with its texture setting, its script runner and its held sound.
 */
#include "zolt/world/Prop.h"

#include "zolt/world/PropScript.h"
#include "zolt/world/PropSound.h"

#include "rtzy/rtzyTexture.h"

zoltProp::zoltProp() = default;

zoltProp::~zoltProp()
{
    // Every prop lets go of what it holds, whatever its kind.
    ReleaseSound();
    script.reset();
    wallPicture.reset();
}

bool zoltProp::SetPosition(float x, float y, float z)
{
    const bool placed = rtzyDirect3DRMFrame3::SetPosition(x, y, z);
    // The box is recomputed even when the move fails.
    SetDefaultCollisionBox();
    return placed;
}

bool zoltProp::Translate(float x, float y, float z, D3DRMCOMBINETYPE combine)
{
    const bool moved = AddTranslation(combine, x, y, z);
    SetDefaultCollisionBox();
    return moved;
}

bool zoltProp::Rotate(float x, float y, float z, float angle)
{
    const bool turned = AddRotation(D3DRMCOMBINE_BEFORE, x, y, z, angle);
    SetDefaultCollisionBox();
    return turned;
}

bool zoltProp::SetTexture(rtzyTexture* texture)
{
    if (!rtzyProp::SetTexture(texture))
        return false;
    SetColor(0xFFFFFFFF);
    return true;
}

void zoltProp::CreateScript()
{
    script = std::make_unique<zoltPropScript>();
    // Attach points the runner at this prop; without it, ProcessScript stops at its first call.
    script->Attach(this);
}

void zoltProp::RunScript(std::span<const zoltScriptWord> words)
{
    if (script)
        script->Start(words);
}

void zoltProp::ReleaseSound()
{
    if (sound == nullptr)
        return;
    ReturnPropSound(sound);
    // Clearing the pointer makes a second release, such as the destructor's, do nothing.
    sound = nullptr;
}
