#pragma once

// The base of every place of the 3D browser. A scene is a frame of its own that the main object
// hangs under the world's scene frame; the virtual operations below are the contract through
// which the main object, the user and the doors talk to a place (each default does nothing or
// answers false). The non-virtual operations are the places' toolkit: props and models cloned
// from the resources' masters, attaching and detaching models, and a texture preload that makes
// the renderer load every texture of a place before the place is first seen.

#include "zolt/common/CmdMsg.h"
#include "zolt/world/ObList.h"

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyTexture.h"

#include <string_view>

#include "platform/core/Forward.h"
#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

class zoltDoor;

class zoltScene : public rtzyFrame {
public:
    // Quads of a preload stay up for this many ticks after PreloadTextures, and go on the next.
    static constexpr int kPreloadCountdown = 5;
    static constexpr float kPreloadQuadSize = 0.0001f;
    static constexpr float kPreloadDepth = 0.25f;

    // Hidden, with empty lists and no preload.
    zoltScene();
    // Takes down a preload still running (its quads hang under the camera). The place deletes
    // its own props and models.
    ~zoltScene() override;

    // GetVisual (the owned frame) comes from the frame.
    virtual void Hide() { }
    virtual void Show() { }
    // Out: the object hit and the list that holds it.
    virtual bool CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list) { return false; }
    virtual bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) { return false; }
    virtual void DoorMessage(int doorId, int event, zoltDoor* door) { }
    virtual void Tick() { }
    virtual bool OnPick(rtzyPropElement* element, int pointerMode) { return false; }
    virtual bool OnPick(zoltProp* prop, int pointerMode) { return false; }
    virtual bool OnPickDblClk(rtzyPropElement* element) { return false; }
    virtual bool OnPickDblClk(zoltProp* prop) { return false; }
    virtual int MessagePump(int message, int data, MsgObject sender) { return 0; }
    virtual void SetCarpet(int style) { }
    virtual void SetWall(int style) { }
    virtual void OnActivateApp() { }
    virtual void Refresh() { }
    virtual void OnCollide(zoltPropElement* element) { }

    // One zoltProp per prop of the named group: kind, pick code and owner set, placed at
    // (x, y, z) or moved by it (relative), attached when asked, appended to the list. An unknown
    // group adds nothing (the lookup logs it).
    void AddGroup(CObList& props, std::string_view groupName, int kind, int pickCode, float x, float y, float z,
        bool relative, bool attach);
    // A copy of the named loaded model sharing its mesh, its elements carrying kind, value and
    // this scene as owner; placed like AddGroup's props, attached when asked, appended to the
    // list and returned. Null for an unknown model (the lookup logs it).
    zoltModel* AddModel(CObList& models, std::string_view modelName, int kind, int value, float x, float y, float z,
        bool relative, bool attach);
    zoltModel* AddModel(CObList& models, std::string_view modelName, int kind, int value, const D3DVECTOR& position,
        bool relative, bool attach)
    {
        return AddModel(models, modelName, kind, value, position.x, position.y, position.z, relative, attach);
    }
    // Under the scene frame once; the model's and its elements' attached flags follow.
    void AttachModel(zoltModel* model);
    void DetachModel(zoltModel* model);

    // Texture preload: clear the marks, mark what the place will show, then PreloadTextures; the
    // place's Tick calls TickTexturePreload.
    void ClearTextureMarks();
    // The number of textures newly marked.
    int MarkPropTextures(const CObList& props);
    int MarkModelTextures(const CObList& models);
    // Every door of the list holds its leaves in a prop list `leaves`; the sum newly marked.
    template<class Door>
    int MarkDoorTextures(const CObList& doors)
    {
        int marked = 0;
        for (POSITION position = doors.GetHeadPosition(); position;)
            marked += MarkPropTextures(static_cast<const Door*>(doors.GetNext(position))->leaves);
        return marked;
    }
    // Marks it and lists it for the preload; null is ignored.
    void AddPreloadTexture(rtzyTexture* texture);
    // One tiny textured quad per texture to load, just before the user's camera.
    void PreloadTextures();
    void TickTexturePreload();

    bool hidden = true;
    zoltObList preloadQuads; // owned while a preload runs
    rtzyTextureList preloadTextures; // not owned: the resources' list owns the textures
    bool preloadActive = false;
    int preloadCountdown = 0;

private:
    void RemovePreloadQuads();
};

// Every prop of that kind in the list takes the named texture (from the resources' list, loaded
// from the artwork store when missing); nothing changes when it cannot be found.
void SetPropsTexture(const CObList& props, int kind, std::string_view textureName);
// The same for every element of that kind of one model.
void SetModelTexture(zoltModel* model, int kind, std::string_view textureName);
// The first element of that name, searching model by model in list order; null when none has it.
zoltPropElement* FindModelElement(const CObList& models, std::string_view elementName);
