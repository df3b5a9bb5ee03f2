/*
 * Places fill themselves by cloning the resourcer's master prop groups and models into their own
 * lists. Each clone is tagged with a kind, a pick code or value, and this scene as owner, then
 * placed absolutely or offset from the master's position. Attaching or detaching a model keeps the
 * attached flag of the model and of each of its elements in step. The texture preload runs in
 * phases: ClearTextureMarks resets the shared marks, and the Mark functions set them.
 * PreloadTextures then hangs one tiny box per marked texture under the user's camera, and
 * TickTexturePreload takes them down after a countdown.
 */
#include "zolt/world/Scene.h"

#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyViewport.h"

#include "platform/d3drm/Viewport.h"

#include <memory>

namespace {

// The camera the user looks through: the one of the viewport the main object deposited.
IDirect3DRMFrame3* UserCamera()
{
    // Null when no viewport was deposited, it has no inner viewport, or GetCamera returns a
    // negative result.
    rtzyViewport* viewport = TheResourcer().viewport;
    IDirect3DRMFrame3* camera = nullptr;
    if (viewport == nullptr || viewport->GetViewport() == nullptr || viewport->GetViewport()->GetCamera(&camera) < 0)
        return nullptr;
    return camera; // a reference the caller releases
}

// Counts 1 only when the texture goes from unmarked to marked, so a texture shared by many props
// is counted once; null counts 0.
int MarkTexture(rtzyTexture* texture)
{
    if (texture == nullptr || texture->IsMarked())
        return 0;
    texture->SetMarked(true);
    return 1;
}

// Entries that are not zoltPropElement are skipped.
void SetElementsAttached(zoltModel& model, bool attached)
{
    const rtzyPropElementList& elements = model.GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;)
        if (auto* element = dynamic_cast<zoltPropElement*>(elements.GetNext(position)))
            element->attached = attached;
}

}

zoltScene::zoltScene() = default;

zoltScene::~zoltScene()
{
    // The quads hang under the camera, which outlives the scene, so they are taken off it before
    // the scene goes.
    RemovePreloadQuads();
    // The textures belong to the resources' list.
    preloadTextures.RemoveAll();
}

// Each master prop is cloned against the shared texture list. The attached flag is only set when
// the clone was not already attached, so AddChild runs once per clone.
void zoltScene::AddGroup(CObList& props, std::string_view groupName, int kind, int pickCode, float x, float y, float z,
    bool relative, bool attach)
{
    zoltResourcer& resources = TheResourcer();
    zoltPropGroup* group = resources.groups.Find(groupName);
    if (group == nullptr)
        return;
    for (POSITION position = group->props.GetHeadPosition(); position;) {
        const auto* master = static_cast<const rtzyProp*>(group->props.GetNext(position));
        auto prop = std::make_unique<zoltProp>();
        prop->Clone(*master, &resources.textures);
        prop->kind = kind;
        prop->pickCode = pickCode;
        prop->owner = this;
        // Relative adds the offset to the position the clone took from its master: a master at (1,
        // 0, 2) with (3, 0, -1) lands at (4, 0, 1).
        if (relative) {
            D3DVECTOR at {};
            prop->GetPosition(&at);
            prop->SetPosition(at.x + x, at.y + y, at.z + z);
        } else {
            prop->SetPosition(x, y, z);
        }
        if (attach && !prop->attached) {
            AddChild(prop.get());
            prop->attached = 1;
        }
        props.AddTail(prop.release());
    }
}

zoltModel* zoltScene::AddModel(CObList& models, std::string_view modelName, int kind, int value, float x, float y,
    float z, bool relative, bool attach)
{
    zoltResourcer& resources = TheResourcer();
    const zoltModel* master = FindModel(resources.models, modelName);
    if (master == nullptr)
        return nullptr;
    auto model = std::make_unique<zoltModel>();
    model->Clone(*master);
    // Every element is cloned and offset by itself, and the model is offset after them with the
    // same (x, y, z).
    const rtzyPropElementList& masters = master->GetElements();
    for (POSITION position = masters.GetHeadPosition(); position;) {
        const auto* from = static_cast<const rtzyPropElement*>(masters.GetNext(position));
        auto element = std::make_unique<zoltPropElement>();
        element->Clone(*from, model.get(), &resources.textures);
        element->kind = kind;
        element->value = value;
        element->owner = this;
        if (relative) {
            D3DVECTOR at {};
            element->GetPosition(at);
            element->SetPosition(at.x + x, at.y + y, at.z + z);
        } else {
            element->SetPosition(x, y, z);
        }
        model->AddElement(std::move(element));
    }
    if (relative) {
        D3DVECTOR at {};
        model->GetPosition(&at);
        model->SetPosition(at.x + x, at.y + y, at.z + z);
    } else {
        model->SetPosition(x, y, z);
    }
    // Attached before it is appended; the list takes ownership of the clone.
    zoltModel* placed = model.release();
    if (attach)
        AttachModel(placed);
    models.AddTail(placed);
    return placed;
}

// Null or an already attached model changes nothing, so repeated calls add the child once.
void zoltScene::AttachModel(zoltModel* model)
{
    if (model == nullptr || model->attached)
        return;
    AddChild(model);
    model->attached = true;
    SetElementsAttached(*model, true);
}

void zoltScene::DetachModel(zoltModel* model)
{
    if (model == nullptr || !model->attached)
        return;
    DeleteChild(model);
    model->attached = false;
    SetElementsAttached(*model, false);
}

// Clears every mark of the shared list and forgets the preload list without deleting its textures,
// so marks from an earlier place cannot add quads.
void zoltScene::ClearTextureMarks()
{
    TheResourcer().textures.ClearMarks();
    preloadTextures.RemoveAll();
}

// Entries that are not rtzyProp are skipped.
int zoltScene::MarkPropTextures(const CObList& props)
{
    int marked = 0;
    for (POSITION position = props.GetHeadPosition(); position;)
        if (const auto* prop = dynamic_cast<const rtzyProp*>(props.GetNext(position)))
            marked += MarkTexture(prop->GetTexture());
    return marked;
}

int zoltScene::MarkModelTextures(const CObList& models)
{
    int marked = 0;
    for (POSITION position = models.GetHeadPosition(); position;) {
        // Entries that are not rtzyPropSet are skipped; their elements are taken as
        // rtzyPropElement unchecked.
        const auto* model = dynamic_cast<const rtzyPropSet*>(models.GetNext(position));
        if (model == nullptr)
            continue;
        const rtzyPropElementList& elements = model->GetElements();
        for (POSITION at = elements.GetHeadPosition(); at;)
            marked += MarkTexture(static_cast<const rtzyPropElement*>(elements.GetNext(at))->GetTexture());
    }
    return marked;
}

void zoltScene::AddPreloadTexture(rtzyTexture* texture)
{
    if (texture == nullptr)
        return;
    texture->SetMarked(true);
    preloadTextures.AddTail(texture);
}

void zoltScene::PreloadTextures()
{
    rtzyDirectX* library = rtzyDirectX::Current();
    IDirect3DRMFrame3* camera = UserCamera();
    // Without a library or a camera nothing is hung and the preload state stays as it was; the
    // camera reference is released on both paths.
    if (library == nullptr || camera == nullptr) {
        DebugLog("\r\nzoltScene::PreloadTextures has no camera to preload before.");
        if (camera)
            camera->Release();
        return;
    }
    // A preload still up is taken down first, so every quad is counted down by one preload.
    RemovePreloadQuads();
    // One flat wrap is shared by every quad; if it is not made, the quads go unwrapped.
    auto wrap = library->CreateWrap(D3DRMWRAP_FLAT, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1);
    // Quads start 0.25 before the camera and step along x by their own size: the third sits at x =
    // 0.0002.
    D3DVECTOR at { 0, 0, kPreloadDepth };
    auto addQuad = [&](rtzyTexture* texture) {
        auto quad = library->CreateProp(nullptr);
        if (!quad)
            return;
        camera->AddChild(quad->GetFrame());
        quad->CreateBox(kPreloadQuadSize, kPreloadQuadSize, kPreloadQuadSize, 0xFFFFFFFF);
        quad->SetPosition(at.x, at.y, at.z);
        quad->SetTexture(texture);
        if (wrap)
            quad->ApplyWrap(*wrap);
        preloadQuads.AddTail(quad.release());
        at.x += kPreloadQuadSize;
    };
    // Listed preload textures come first, and only while still marked; every marked texture of the
    // shared list follows.
    for (POSITION position = preloadTextures.GetHeadPosition(); position;) {
        auto* texture = static_cast<rtzyTexture*>(preloadTextures.GetNext(position));
        if (texture->IsMarked())
            addQuad(texture);
    }
    const rtzyTextureList& textures = TheResourcer().textures;
    for (POSITION position = textures.GetHeadPosition(); position;)
        if (rtzyTexture* texture = textures.GetNextMarked(position))
            addQuad(texture);
    wrap.reset();
    camera->Release();
    preloadActive = true;
    preloadCountdown = kPreloadCountdown;
}

void zoltScene::TickTexturePreload()
{
    if (!preloadActive)
        return;
    // The decrement happens after the test: from 5, the ticks that see 5 through 0 return, and the
    // seventh tick sees -1 and takes the quads down.
    if (preloadCountdown-- >= 0)
        return;
    RemovePreloadQuads();
    preloadActive = false;
}

void zoltScene::RemovePreloadQuads()
{
    while (!preloadQuads.IsEmpty()) {
        // Each quad is taken from whatever frame holds it, and the parent reference from GetParent
        // is released. A quad with no parent is only deleted.
        auto* quad = static_cast<rtzyProp*>(preloadQuads.RemoveHead());
        // Taken from whatever frame holds it: the camera may have gone since.
        IDirect3DRMFrame3* parent = nullptr;
        if (quad->GetFrame() && quad->GetFrame()->GetParent(&parent) >= 0 && parent) {
            parent->DeleteChild(quad->GetFrame());
            parent->Release();
        }
        delete quad;
    }
}

void SetPropsTexture(const CObList& props, int kind, std::string_view textureName)
{
    // The texture is looked up once, and every zoltProp of that kind gets the same pointer;
    // entries of other types are skipped.
    rtzyTexture* texture = TheResourcer().textures.Find(textureName, true);
    if (texture == nullptr)
        return;
    for (POSITION position = props.GetHeadPosition(); position;)
        if (auto* prop = dynamic_cast<zoltProp*>(props.GetNext(position)); prop && prop->kind == kind)
            prop->SetTexture(texture);
}

void SetModelTexture(zoltModel* model, int kind, std::string_view textureName)
{
    // A null model or an unknown texture leaves the elements as they are.
    if (model == nullptr)
        return;
    rtzyTexture* texture = TheResourcer().textures.Find(textureName, true);
    if (texture == nullptr)
        return;
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;)
        if (auto* element = dynamic_cast<zoltPropElement*>(elements.GetNext(position)); element && element->kind == kind)
            element->SetTexture(texture);
}

zoltPropElement* FindModelElement(const CObList& models, std::string_view elementName)
{
    for (POSITION position = models.GetHeadPosition(); position;) {
        const auto* model = dynamic_cast<const rtzyPropSet*>(models.GetNext(position));
        if (model == nullptr)
            continue;
        const rtzyPropElementList& elements = model->GetElements();
        for (POSITION at = elements.GetHeadPosition(); at;) {
            auto* element = static_cast<rtzyPropElement*>(elements.GetNext(at));
            // The name must match exactly, and the first match ends the search: when that element
            // is not a zoltPropElement, the result is null even if a later model has one of that
            // name.
            if (element->GetName() == elementName)
                return dynamic_cast<zoltPropElement*>(element);
        }
    }
    return nullptr;
}
