/*
 * Builds the pieces of a 3D corridor from its description records and manages what each piece
 * owns. zoltBuildSegment picks a builder by the record's kind. Each builder copies the site's
 * scene and progress callback into the segment, then adds its wall, carpet and ceiling models
 * through AddModel, which clones a master model from the resourcer, shifts and tags its elements
 * and hangs it under the segment's frame. File and branch builders add signs that the segment
 * owns, while doors and dividers go to the site's lists. SetCarpet and SetWall later restyle a
 * built segment in place.
 */
#include "zolt/building/CorridorSegment.h"

#include "zolt/building/Door.h"
#include "zolt/building/MapControl3D.h"
#include "zolt/building/Places.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/Sign.h"
#include "zolt/world/WallPicture.h"

#include <array>
#include <memory>

namespace {

// Indexed by the carpet style (0 to 4) and appended to a kind's three-character prefix in
// CarpetModelName.
constexpr std::array<const char*, 5> kCarpetSuffixes { "_tessary", "_kq2817", "_mw926c", "_hv38261", "_j248053" };
// The first style's plain, start and divider carpets are numbered one higher than the others.
constexpr std::array<const char*, 5> kPlainCarpets { "021_tessary", "020_kq2817", "020_mw926c", "020_hv38261",
    "020_j248053" };
// Start and divider carpets are full names, looked up by the same style index.
constexpr std::array<const char*, 5> kStartCarpets { "g21_tessary", "g20_kq2817", "g20_mw926c", "g20_hv38261",
    "g20_j248053" };
constexpr std::array<const char*, 5> kDividerCarpets { "h21_tessary", "h20_kq2817", "h20_mw926c", "h20_hv38261",
    "h20_j248053" };

constexpr const char* kFileDoorTexture = "wdoor2a.bmp";
constexpr int kBatchDoorStyle = 0;
constexpr int kBranchDoorStyle = 1;
// The side passage of a branch begins one and a half segments across and one along.
constexpr D3DVECTOR kDividerOffset { 7.5f, 0, 5.0f };
// Each door offset is added to the position its segment was built at: the branch door to its
// divider's, the batch door to its own.
constexpr D3DVECTOR kBranchDoorOffset { 0, 0, 5.0f };
constexpr D3DVECTOR kBatchDoorOffset { 0.25f, 0, 2.5f };

// The carpet tables have five entries, so the index returned must be 0 to 4.
std::size_t SegmentStyle(int style)
{
    return std::size_t(StyleIndex(style));
}

D3DVECTOR Offset(const D3DVECTOR& at, const D3DVECTOR& by)
{
    return { at.x + by.x, at.y + by.y, at.z + by.z };
}

std::string Numbered(const char* stem, int number)
{
    return stem + std::to_string(number);
}

// A sign on a board group of the segment, standing at the segment's position under its frame.
template<class Sign>
void Place(zoltCorridorSegment& segment, Sign& sign)
{
    sign.SetPosition(segment.position);
    segment.AddChild(&sign);
}

// Must run before any AddModel: the models' elements take the scene as owner, and AddModel calls
// the progress callback.
void SetSegmentBasics(zoltCorridorSegment& segment, const zoltSegmentSite& site, const D3DVECTOR& at)
{
    segment.scene = site.scene;
    segment.updateProgress = site.updateProgress;
    segment.position = at;
}

void AddPlainModels(zoltCorridorSegment& segment, const zoltSegmentSite& site, const D3DVECTOR& at)
{
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment.AddModel("000", wall, kPickWall, at, true);
    segment.AddModel("010", wall, kPickWall, at, true);
    segment.carpetModel = segment.AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentPlain, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment.AddModel("030", nullptr, kPickCeiling, at, true);
    // A null flag pointer means no signs. The board and poster appear only while the flag is true,
    // and a later file segment clears it.
    if (site.signs && *site.signs) {
        segment.AddModel("0j0_signs", nullptr, kPickSigns, at, true);
        // The poster's slot is the segment's index, so the index must already be set when this
        // runs.
        if (zoltPropElement* poster = FindModelElement(segment.models, "pstr_l"))
            new zoltWallPicture(poster, false, site.folderKey, segment.index, zoltPictureStore::Keyed);
    }
}

std::unique_ptr<zoltCorridorSegment> BuildFile(const zoltSegmentSite& site, const SegmentRecord& record,
    const D3DVECTOR& at)
{
    auto segment = std::make_unique<zoltFileSegment>(site.corridor);
    SetSegmentBasics(*segment, site, at);
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment->AddModel("104", wall, kPickWall, at, true);
    segment->AddModel("114", wall, kPickWall, at, true);
    segment->carpetModel = segment->AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentFile, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment->AddModel("131", nullptr, kPickCeiling, at, true);
    for (int door = 1; door <= 4; ++door) {
        // Door 1 uses slot 0. A key of -1 leaves a wall plug. The pick code counts from
        // kPickFileDoor1, so door 3 picks as kPickFileDoor1 + 2.
        const std::size_t slot = std::size_t(door - 1);
        const int key = record.Key(door);
        segment->keys[slot] = key;
        segment->previewKeys[slot] = key;
        if (key == -1) {
            // A blank piece of wall where the door would be.
            segment->AddModel(Numbered("cplug_", door), wall, kPickWall, at, true);
            continue;
        }
        segment->AddModel(Numbered("cdoor_", door), kFileDoorTexture, kPickFileDoor1 + door - 1, at, true);
        auto name = std::make_unique<zoltNameSign>();
        // The name sign gets the address of the segment's key slot, not the key, so it reads
        // whatever the slot holds later; the preview sign reads its own copy.
        name->Create(&segment->keys[slot], Numbered("1j4_sign", door), zoltFileSegment::kSignColour,
            zoltFileSegment::kSignStyle);
        Place(*segment, *name);
        // Released only after Place has hung the sign under the frame; from here the segment's
        // array owns it and the destructor deletes it.
        segment->nameSigns[slot] = name.release();
        auto preview = std::make_unique<zoltPreviewSign>();
        preview->Create(door - 1, &segment->previewKeys[slot]);
        Place(*segment, *preview);
        segment->previewSigns[slot] = preview.release();
    }
    segment->folderKey = int(site.folderKey);
    auto folder = std::make_unique<zoltNameSign>();
    folder->Create(&segment->folderKey, "1j4_sign5", zoltFileSegment::kSignColour, zoltFileSegment::kSignStyle);
    Place(*segment, *folder);
    segment->folderSign = folder.release();
    // Clearing the corridor's flag keeps the next plain segments from carrying the signs board.
    if (site.signs)
        *site.signs = false;
    return segment;
}

std::unique_ptr<zoltCorridorSegment> BuildBranch(const zoltSegmentSite& site, int index, const SegmentRecord& record,
    const D3DVECTOR& at)
{
    auto segment = std::make_unique<zoltBranchSegment>(site.corridor);
    SetSegmentBasics(*segment, site, at);
    // The divider built below copies the same index; the folder key is the sub-folder's, taken
    // from the record's first key.
    segment->index = index;
    segment->folderKey = record.key1;
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment->AddModel("400", wall, kPickWall, at, true);
    segment->AddModel("410", wall, kPickWall, at, true);
    segment->carpetModel = segment->AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentBranch, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment->AddModel("430", nullptr, kPickCeiling, at, true);
    segment->AddModel("450", wall, kPickWall, at, true);
    segment->AddModel("460", wall, kPickWall, at, true);
    segment->AddModel("4j2_misc", nullptr, kPickBranchFittings, at, true);
    // Two posters show pictures of the sub-folder stored by slot: the one on "pstr_p" in slot 0,
    // the one on "pstr_l" in slot 1.
    if (zoltPropElement* poster = FindModelElement(segment->models, "pstr_p"))
        new zoltWallPicture(poster, true, record.key1, 0, zoltPictureStore::Slot);
    if (zoltPropElement* poster = FindModelElement(segment->models, "pstr_l"))
        new zoltWallPicture(poster, false, record.key1, 1, zoltPictureStore::Slot);

    // Without a dividers list no divider is built, and without a doors list the divider gets no
    // door.
    if (site.dividers) {
        const D3DVECTOR dividerAt = Offset(at, kDividerOffset);
        auto divider = std::make_unique<zoltBranchDivider>(site.corridor);
        SetSegmentBasics(*divider, site, dividerAt);
        divider->index = index;
        divider->key = record.key1;
        // Branch and divider point at each other; the divider list, not the branch, owns the
        // divider.
        divider->branch = segment.get();
        divider->AddModel("h00", wall, kPickWall, dividerAt, true);
        divider->AddModel("h10", wall, kPickWall, dividerAt, true);
        divider->carpetModel = divider->AddModel(
            zoltCorridorSegment::CarpetModelName(kSegmentDivider, site.carpetStyle), nullptr, kPickCarpet, dividerAt,
            true);
        divider->AddModel("h30", nullptr, kPickCeiling, dividerAt, true);
        if (site.doors) {
            auto door = std::make_unique<zoltDoor>();
            door->Create(site.scene, kBranchDoorStyle, kDoorIdBranch, kPropKindDoorLeaf, nullptr);
            // A branch door carries the sub-folder's key as its datum, whereas a batch door
            // carries its segment's address.
            door->userDatum = record.key1;
            door->SetPosition(Offset(dividerAt, kBranchDoorOffset));
            divider->door = door.get();
            site.doors->AddTail(door.release());
        }
        divider->SetPosition(dividerAt);
        segment->divider = divider.get();
        site.dividers->AddTail(divider.release());
    }

    // A map control is made only when the maps model exists; a missing model leaves mapControl
    // null.
    if (zoltModel* maps = segment->AddModel("4j2_map3", nullptr, kPickSigns, at, true)) {
        // Every branch shows maps of its own folder: its board must not share the textures of
        // its parts with the other branches' boards.
        maps->MakeMeshOwn();
        auto control = std::make_unique<zoltMapControl3D>();
        // The control gets the address of the branch's folder key and matches parts by the three
        // prefixes; the branch keeps it and deletes it later.
        control->Create(site.mainObject, maps, &segment->folderKey, { "drv_", "fold_", "file_" }, segment.get());
        segment->mapControl = control.release();
    }
    auto sign = std::make_unique<zoltNameSign>();
    sign->Create(&segment->folderKey, "4j2_branchsign", zoltFileSegment::kSignColour, zoltFileSegment::kSignStyle);
    Place(*segment, *sign);
    segment->nameSign = sign.release();
    return segment;
}

std::unique_ptr<zoltCorridorSegment> BuildBatchDoor(const zoltSegmentSite& site, const D3DVECTOR& at)
{
    auto segment = std::make_unique<zoltBatchDoorSegment>(site.corridor);
    SetSegmentBasics(*segment, site, at);
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment->AddModel("202", wall, kPickWall, at, true);
    segment->AddModel("212", wall, kPickWall, at, true);
    segment->carpetModel = segment->AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentBatchDoor, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment->AddModel("231", nullptr, kPickCeiling, at, true);
    segment->AddModel("242", wall, kPickWall, at, true);
    if (site.doors) {
        auto door = std::make_unique<zoltDoor>();
        door->Create(site.scene, kBatchDoorStyle, kDoorIdBatch, kPropKindDoorLeaf, nullptr);
        door->userDatum = reinterpret_cast<std::intptr_t>(segment.get());
        door->SetPosition(Offset(at, kBatchDoorOffset));
        // The segment keeps the door's pointer, but the doors list owns the door.
        segment->door = door.get();
        site.doors->AddTail(door.release());
    }
    return segment;
}

std::unique_ptr<zoltCorridorSegment> BuildStart(const zoltSegmentSite& site, const D3DVECTOR& at)
{
    // Start and end segments are base-class segments of their own kind, with no doors or signs;
    // the end adds one more wall model.
    auto segment = std::make_unique<zoltCorridorSegment>(site.corridor, kSegmentStart);
    SetSegmentBasics(*segment, site, at);
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment->AddModel("g00", wall, kPickWall, at, true);
    segment->AddModel("g10", wall, kPickWall, at, true);
    segment->carpetModel = segment->AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentStart, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment->AddModel("g30", nullptr, kPickCeiling, at, true);
    return segment;
}

std::unique_ptr<zoltCorridorSegment> BuildEnd(const zoltSegmentSite& site, const D3DVECTOR& at)
{
    auto segment = std::make_unique<zoltCorridorSegment>(site.corridor, kSegmentEnd);
    SetSegmentBasics(*segment, site, at);
    const char* wall = zoltCorridorSegment::WallTexture(site.wallStyle);
    segment->AddModel("300", wall, kPickWall, at, true);
    segment->AddModel("310", wall, kPickWall, at, true);
    segment->carpetModel = segment->AddModel(
        zoltCorridorSegment::CarpetModelName(kSegmentEnd, site.carpetStyle), nullptr, kPickCarpet, at, true);
    segment->AddModel("330", nullptr, kPickCeiling, at, true);
    segment->AddModel("360", wall, kPickWall, at, true);
    return segment;
}

template<class Sign>
void DeleteSign(zoltCorridorSegment& segment, Sign*& sign)
{
    // A null sign is skipped, and the pointer is nulled after the delete, so a second call does
    // nothing; the sign leaves the frame before it is deleted.
    if (sign == nullptr)
        return;
    segment.DeleteChild(sign);
    delete sign;
    sign = nullptr;
}

} // namespace

zoltCorridorSegment::zoltCorridorSegment(zoltCorridor* owner, int segmentKind)
    : corridor(owner)
    , kind(segmentKind)
{
}

zoltCorridorSegment::~zoltCorridorSegment()
{
    // The elements list only mirrors the models' elements, so it is emptied without deleting; each
    // model is then detached from the frame and deleted.
    elements.RemoveAll();
    while (!models.IsEmpty()) {
        auto* model = static_cast<zoltModel*>(models.RemoveHead());
        DeleteChild(model);
        delete model;
    }
}

const char* zoltCorridorSegment::WallTexture(int style)
{
    return ::WallTexture(style);
}

std::string zoltCorridorSegment::CarpetModelName(int segmentKind, int style)
{
    // Example: a file segment of style 2 gives "122" followed by the third suffix. Any kind not
    // listed, such as plain, takes the plain table.
    const std::size_t s = SegmentStyle(style);
    switch (segmentKind) {
    case kSegmentFile:
        return std::string("122") + kCarpetSuffixes[s];
    case kSegmentBranch:
        return std::string("420") + kCarpetSuffixes[s];
    case kSegmentBatchDoor:
        return std::string("221") + kCarpetSuffixes[s];
    case kSegmentDivider:
        return kDividerCarpets[s];
    case kSegmentStart:
        return kStartCarpets[s];
    case kSegmentEnd:
        return std::string("320") + kCarpetSuffixes[s];
    default:
        return kPlainCarpets[s];
    }
}

zoltModel* zoltCorridorSegment::AddModel(std::string_view modelName, const char* textureName, int pickCode,
    const D3DVECTOR& at, bool progress)
{
    zoltResourcer& resources = TheResourcer();
    // Without a texture name the clone keeps the master's textures, as carpets and ceilings do.
    rtzyTexture* texture = textureName ? resources.textures.Find(textureName, true) : nullptr;
    const zoltModel* master = FindModel(resources.models, modelName);
    // An unknown model name returns null and adds nothing, so callers can end up with a null
    // carpetModel or maps board.
    if (master == nullptr)
        return nullptr;
    auto model = std::make_unique<zoltModel>();
    model->Clone(*master);
    const rtzyPropElementList& masters = master->GetElements();
    for (POSITION position = masters.GetHeadPosition(); position;) {
        const auto* from = static_cast<const rtzyPropElement*>(masters.GetNext(position));
        auto element = std::make_unique<zoltPropElement>();
        // Each element is cloned with the new model as parent, then tagged with the pick code,
        // value, owner scene and this segment as link.
        element->Clone(*from, model.get(), &resources.textures);
        if (texture)
            element->SetTexture(texture);
        element->kind = pickCode;
        element->value = kSegmentElementValue;
        element->owner = scene;
        element->link = reinterpret_cast<std::intptr_t>(this);
        // Element positions are shifted by the placement: an element at (1, 0, 2) placed at (0, 0,
        // 10) ends at (1, 0, 12).
        D3DVECTOR local {};
        element->GetPosition(local);
        element->SetPosition(local.x + at.x, local.y + at.y, local.z + at.z);
        element->attached = true;
        // The raw pointer goes into the elements list before the model takes ownership; the model
        // keeps the element alive for the list.
        elements.AddTail(element.get());
        model->AddElement(std::move(element));
    }
    model->SetPosition(at);
    model->attached = true;
    zoltModel* placed = model.release();
    AddChild(placed);
    models.AddTail(placed);
    // The callback runs only when asked for and set; SetCarpet passes false.
    if (progress && updateProgress)
        updateProgress();
    return placed;
}

void zoltCorridorSegment::SetPosition(const D3DVECTOR& at)
{
    position = at;
    // Each model is moved to the new position; the segment's own position is kept for SetCarpet.
    for (POSITION p = models.GetHeadPosition(); p;)
        static_cast<zoltModel*>(models.GetNext(p))->SetPosition(at);
}

void zoltCorridorSegment::SetCarpet(int style)
{
    if (carpetModel) {
        // The old carpet's elements are taken off the elements list while the model still exists,
        // so the list keeps no pointer to a deleted element.
        const rtzyPropElementList& old = carpetModel->GetElements();
        for (POSITION p = old.GetHeadPosition(); p;)
            elements.Remove(old.GetNext(p));
        DeleteChild(carpetModel);
        models.Remove(carpetModel);
        delete carpetModel;
        carpetModel = nullptr;
    }
    // The new carpet follows the segment's kind, so a divider gets a divider carpet; a missing
    // model leaves carpetModel null.
    carpetModel = AddModel(CarpetModelName(kind, style), nullptr, kPickCarpet, position, false);
    if (carpetModel)
        carpetModel->SetPosition(position);
}

void zoltCorridorSegment::SetWall(int style)
{
    rtzyTexture* texture = TheResourcer().textures.Find(WallTexture(style), true);
    if (texture == nullptr)
        return;
    for (POSITION p = models.GetHeadPosition(); p;) {
        const rtzyPropElementList& list = static_cast<zoltModel*>(models.GetNext(p))->GetElements();
        for (POSITION at = list.GetHeadPosition(); at;) {
            auto* element = static_cast<zoltPropElement*>(list.GetNext(at));
            // Only wall-coded elements change, including the plugs of empty file doors; carpet,
            // ceiling and sign elements keep their textures.
            if (element->kind == kPickWall)
                element->SetTexture(texture);
        }
    }
}

zoltFileSegment::zoltFileSegment(zoltCorridor* owner)
    : zoltCorridorSegment(owner, kSegmentFile)
{
}

zoltFileSegment::~zoltFileSegment()
{
    // Runs before the base destructor, so the signs leave the frame and are deleted while the
    // frame and its models still exist.
    for (zoltNameSign*& sign : nameSigns)
        DeleteSign(*this, sign);
    for (zoltPreviewSign*& sign : previewSigns)
        DeleteSign(*this, sign);
    DeleteSign(*this, folderSign);
}

int zoltFileSegment::DoorOf(LONG key) const
{
    // A -1 key never matches, even though empty slots hold -1. Example: keys {7, -1, 9, -1} and
    // key 9 give door 3.
    if (key == -1)
        return 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            return int(i) + 1;
    }
    return 0;
}

zoltBranchSegment::zoltBranchSegment(zoltCorridor* owner)
    : zoltCorridorSegment(owner, kSegmentBranch)
{
}

zoltBranchSegment::~zoltBranchSegment()
{
    DeleteSign(*this, nameSign);
    // DeleteSign serves the map control too.
    DeleteSign(*this, mapControl);
}

zoltBatchDoorSegment::zoltBatchDoorSegment(zoltCorridor* owner)
    : zoltCorridorSegment(owner, kSegmentBatchDoor)
{
}

zoltBranchDivider::zoltBranchDivider(zoltCorridor* owner)
    : zoltCorridorSegment(owner, kSegmentDivider)
{
}

zoltCorridorSegment* zoltBuildSegment(const zoltSegmentSite& site, int index, const SegmentRecord& record,
    const D3DVECTOR& at)
{
    std::unique_ptr<zoltCorridorSegment> segment;
    // A divider record has no case here and builds a plain segment; dividers come only from
    // BuildBranch.
    switch (record.kind) {
    case kSegmentFile:
        segment = BuildFile(site, record, at);
        break;
    case kSegmentBranch:
        segment = BuildBranch(site, index, record, at);
        break;
    case kSegmentBatchDoor:
        segment = BuildBatchDoor(site, at);
        break;
    case kSegmentStart:
        segment = BuildStart(site, at);
        break;
    case kSegmentEnd:
        segment = BuildEnd(site, at);
        break;
    default:
        segment = std::make_unique<zoltCorridorSegment>(site.corridor, kSegmentPlain);
        SetSegmentBasics(*segment, site, at);
        // The poster's slot is the segment's index: set before the models.
        segment->index = index;
        AddPlainModels(*segment, site, at);
        break;
    }
    // Set for every kind, including those whose builders leave it unset; then every model is moved
    // to the position. The caller owns the returned segment.
    segment->index = index;
    segment->SetPosition(at);
    return segment.release();
}
