/*
 * Helpers for the building's models. Elements are matched by upper-cased name and given new pick
 * codes, added to or removed from a collision list, and moved together with their model. There is
 * also the centre of an element's collision box and the choice of one of five wall textures.
 */
#include "zolt/building/Places.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"

#include "rtzy/rtzyProp.h"

#include <algorithm>
#include <array>
#include <cctype>

bool NameHas(const std::string& name, std::string_view upperPart)
{
    std::string upper = name;
    // Each character passes through unsigned char so toupper never sees a negative value. Only the
    // name is upper-cased, so the part must already be upper case: "doorFrame" contains "DOOR" but
    // not "door".
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find(upperPart) != std::string::npos;
}

void RecodeElements(zoltModel* model, int from, std::string_view upperPart, int to)
{
    if (model == nullptr)
        return;
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;) {
        // The cast requires every element of the model to be a zoltPropElement.
        auto* element = static_cast<zoltPropElement*>(elements.GetNext(position));
        if (element->kind == from && NameHas(element->GetName(), upperPart))
            element->kind = to;
    }
}

void RegisterModelElements(zoltObList& list, zoltModel* model)
{
    if (model == nullptr)
        return;
    const rtzyPropElementList& elements = model->GetElements();
    // Nothing checks for duplicates, so registering the same model twice adds its elements twice.
    for (POSITION position = elements.GetHeadPosition(); position;)
        list.AddTail(elements.GetNext(position));
}

void UnregisterModelElements(zoltObList& list, zoltModel* model)
{
    if (model == nullptr)
        return;
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;)
        list.Remove(elements.GetNext(position));
}

void MoveModelBy(zoltModel* model, float dx, float dy, float dz)
{
    if (model == nullptr)
        return;
    D3DVECTOR at {};
    model->GetPosition(&at);
    // Elements first: the set's move recomputes their boxes.
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;) {
        auto* element = static_cast<rtzyPropElement*>(elements.GetNext(position));
        D3DVECTOR kept {};
        element->GetPosition(kept);
        element->SetPosition(kept.x + dx, kept.y + dy, kept.z + dz);
    }
    model->SetPosition(at.x + dx, at.y + dy, at.z + dz);
}

bool ElementCentre(const zoltPropElement* element, D3DVECTOR& centre)
{
    rtzyBox box {};
    if (element == nullptr || !element->GetCollisionBox(box))
        return false;
    // The centre is the midpoint on each axis: a box from (0, 0, 0) to (2, 4, 6) gives (1, 2, 3).
    centre = { (box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2 };
    return true;
}

int StyleIndex(int style)
{
    // Out-of-range styles are clamped: -3 gives 0 and 7 gives 4.
    return std::clamp(style, 0, 4);
}

const char* WallTexture(int style)
{
    static constexpr std::array<const char*, 5> kWalls { "wall1.bmp", "wall2.bmp", "wall3.bmp", "wall4.bmp",
        "wall5.bmp" };
    // The index counts from 0 while the file names count from 1, so style 2 gives "wall3.bmp".
    return kWalls[std::size_t(StyleIndex(style))];
}
