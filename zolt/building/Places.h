#pragma once

// Small things every place of the building does with its models: name tests on elements, the
// world's list of collidable elements, moving a placed model, and the five wall styles.

#include "zolt/world/Forward.h"
#include "zolt/world/ObList.h"

#include "rtzy/rtzyDirect3DRMObject.h"

#include <string>
#include <string_view>

// Whether the name contains the part, compared in upper case.
bool NameHas(const std::string& name, std::string_view upperPart);
// Elements of the model with pick code `from` whose names contain the part get pick code `to`.
void RecodeElements(zoltModel* model, int from, std::string_view upperPart, int to);
// The model's elements into, or out of, a list (the world's collidable elements); null is ignored.
void RegisterModelElements(zoltObList& list, zoltModel* model);
void UnregisterModelElements(zoltObList& list, zoltModel* model);
// Moves the model and the positions its elements keep.
void MoveModelBy(zoltModel* model, float dx, float dy, float dz);
// The middle of the element's collision box; false (and the position untouched) without one.
bool ElementCentre(const zoltPropElement* element, D3DVECTOR& centre);
// The height of a lobby's level: 0 for the ground level, 3.3 for the upper.
inline float LevelY(int level)
{
    return float(level) * 3.3f;
}
// A style 0 to 4 (others are clamped into it) and its wall texture "wall1.bmp" to "wall5.bmp".
int StyleIndex(int style);
const char* WallTexture(int style);
